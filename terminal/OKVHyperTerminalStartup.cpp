// TForm1: construction, the start-up and shut-down sequences, the focus rule, closing.
#include "terminal/OKVHyperTerminal.h"
#include "terminal/TerminalSurface.h"
#include "terminal/VantelWindows.h"

#include "platform/TimeFormats.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QUrl>

#include <cstring>

namespace terminal {

namespace {
// InfoBackground is the terminal screen's background colour, handed to screen_ in the constructor.
const QColor InfoBackground(255, 255, 225); // clInfoBk
}

// The session gets the port list, the write time-out and a way to show its messages in a box.
// Member initialisers run in declaration order, so services_ must be declared before session_ and
// workCharLog_, which read from it.
TForm1::TForm1(VantelServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)),
      session_(*services_.ports, services_.writeTimeoutMs, this, [this](const QString& text) { showMessage(text); }),
      screen_(InfoBackground), workCharLog_(services_.workCharWriter) {
    setObjectName(QStringLiteral("Form1"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The widgets must exist before the title, the connections and the byte sink below refer to
    // them.
    buildWindow();
    // FormCreate appends the version text to this title, so the title has to be set here first.
    setWindowTitle(captionPrefix() + services_.maker.name + QStringLiteral(" (") + services_.maker.webAddress +
                   QStringLiteral(")   "));
    connectControls();
    subscribeScreen();
    // Every byte the screen prints is copied to the ASCII view and to the work-character log, in
    // that order.
    screen_.setByteSink([this](const std::uint8_t* bytes, std::size_t count) {
        asciiLines_.addBytes(bytes, count);
        // A log that cannot be written never hides anything from the screen.
        reportWorkCharLogFailure(workCharLog_.append(bytes, count));
        keepWorkCharLogFlushing();
        return true;
    });
}

TForm1::~TForm1() {
    // Harmless after a close: FormDestroy does its work once, guarded by closing_.
    FormDestroy();
}

QString TForm1::captionPrefix() const {
    return QStringLiteral("Vantel    ");
}

// Returns false, with a message box, when the log file cannot be created. In that case the receive
// mode, the port scan, the reconnect choice and the cursor timer are not set up.
bool TForm1::FormCreate() {
    setWindowTitle(windowTitle() + VersionText);

    // The start directory was recorded when the services were made, before anything changed it.
    const QString stamp = platform::fileStamp(services_.now());
    // The log name carries a time stamp, so each start writes its own file under Logs/WorkChar.
    workCharLogPath_ =
        services_.startDirectory.resolve(QStringLiteral("Logs/WorkChar/WorkCharLog_") + stamp + QStringLiteral(".atl"));
    // The error is an errno-style code, which is why strerror turns it into text.
    if (int error = workCharLog_.create(workCharLogPath_); error != 0) {
        showMessage(QStringLiteral("Ошибка ввода/вывода %1: %2\n%3")
                        .arg(error)
                        .arg(QString::fromLocal8Bit(std::strerror(error)), workCharLogPath_));
        return false;
    }

    session_.setMode(ReceiveMode::Terminal);
    ClearScreen();
    ScanPorts();
    restoreReconnectChoice();

    screen_.resetBlink();
    // The cursor blinks every 300 ms, and each tick asks for a repaint.
    Timer_Cursor->setInterval(300);
    Timer_Cursor->start();

    // Panel 3 shows the current tab's name. noticeTimer_ restores the same text after a notice.
    StatusPanels[3]->setText(QStringLiteral("Процесс: ") + PageControl1->tabText(PageControl1->currentIndex()));
    return true;
}

// The log is closed before the session shuts down. closing_ makes a second call, from closeEvent
// and then the destructor, do nothing.
void TForm1::FormDestroy() {
    if (closing_)
        return;
    closing_ = true;
    workCharLog_.close();
    session_.shutDown();
}

// Slot of logFlushTimer_: a failed flush is reported, and the timer is re-armed only while bytes
// are still queued.
void TForm1::flushWorkCharLog() {
    reportWorkCharLogFailure(workCharLog_.flush());
    keepWorkCharLogFlushing();
}

void TForm1::keepWorkCharLogFlushing() {
    // Bytes reach the disk within a flush interval; with nothing held the window is not woken.
    if (workCharLog_.queued() > 0 && !logFlushTimer_->isActive())
        logFlushTimer_->start();
}

void TForm1::reportWorkCharLogFailure(int error) {
    // Once per episode: the log retries on every flush and goes on when the disk takes data again.
    if (error == 0)
        return;
    showMessage(QStringLiteral("Ошибка ввода/вывода %1: %2\n%3")
                    .arg(error)
                    .arg(QString::fromLocal8Bit(std::strerror(error)), workCharLog_.path()));
}

void TForm1::showMessage(const QString& text) {
    services_.boxes->show(this, QStringLiteral("Vantel"), text);
}

void TForm1::clearActiveControl() {
    focusTerminal(*this);
}

// The window itself serves as both the console and the dialog parent of each part.
PartContext TForm1::partContext() {
    return PartContext{session_, *this, services_.startDirectory, *services_.boxes, *this, services_.now};
}

// Tells each part which of this window's widgets it fills: the command tab, the transfer tabs and
// the test counters.
MainWindowPlaces TForm1::places() const {
    MainWindowPlaces p;
    p.commands = {TabSheet1, SpeedButton_Start, SpeedButton_Reset, SpeedButton_Stop, Gauge1};
    p.transfer = {TabSheet2, ComboBox7, ComboBox8, TabSheet3, PageControl1};
    p.test = {TabSheet4, Edit13, Edit14};
    return p;
}

// Only buttons that exist at the time of the call are changed; buttons created later keep their
// own focus policy.
void TForm1::keepFocusOffButtons() {
    // A clicked button that kept the focus would take the next space typed for the modem.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        button->setFocusPolicy(Qt::NoFocus);
}

// A click anywhere on the window hands the keys back to the terminal.
void TForm1::mousePressEvent(QMouseEvent* event) {
    QMainWindow::mousePressEvent(event);
    clearActiveControl();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    clearActiveControl();
}

// Only gaining activation, not losing it, takes the focus off the controls.
void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        clearActiveControl();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program: the others go with it.
    if (windows_) {
        // Windows that were never made are skipped.
        for (auto* window : {windows_->Form2.get(), windows_->Form3.get(), windows_->Form5.get(), windows_->Form6.get(),
                             windows_->Form7.get(), windows_->Form4.get(), windows_->Form8.get()})
            if (window)
                window->hide();
    }
    // FormDestroy runs before quit, so the log is closed and the session is shut down while the
    // window still exists.
    FormDestroy();
    event->accept();
    if (services_.quit)
        services_.quit();
}

void TForm1::AltX1Click() {
    close();
}

void TForm1::ASCII1Click() {
    // Does nothing until the secondary windows have been made.
    if (windows_ && windows_->Form4) {
        windows_->Form4->show();
        windows_->Form4->raise();
    }
}

void TForm1::connectControls() {
    connect(Timer_Cursor, &QTimer::timeout, this, &TForm1::Timer_CursorTimer);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer_ChangeSpped115200_9600, &QTimer::timeout, this, &TForm1::Timer_ChangeSpped115200_9600Timer);
    connect(logFlushTimer_, &QTimer::timeout, this, &TForm1::flushWorkCharLog);
    // When a notice expires, panel 3 goes back to the process text that FormCreate wrote.
    connect(noticeTimer_, &QTimer::timeout, this, [this] {
        StatusPanels[3]->setText(QStringLiteral("Процесс: ") + PageControl1->tabText(PageControl1->currentIndex()));
    });
    // A lost or returned port reaches the window through these callbacks, in place of a message
    // from the session.
    session_.onDeviceLost([this](const QString& message) { portLost(message); });
    session_.onDeviceReturned([this](const std::string& name) { portReturned(name); });
    connectScreen();
    connectPortControls();
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);
    // Clicks on Image3 are handled in eventFilter.
    Image3->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // A released mouse button on Image3 opens the maker's web address. The event is consumed even
    // when no openLink is set.
    if (watched == Image3 && event->type() == QEvent::MouseButtonRelease) {
        if (services_.openLink)
            services_.openLink(QUrl(services_.maker.webAddress));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace terminal
