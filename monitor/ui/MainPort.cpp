// TMainForm: start-up, the port list, "Старт" and "Стоп", and the port's error reports.
#include "monitor/ui/Main.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

#include "monitor/DevicePanel.h"
#include "monitor/ui/PortComboBox.h"
#include "platform/DeviceReturnWatch.h"
#include "platform/MessageBoxes.h"
#include "platform/OffThread.h"
#include "platform/PortPermissionHint.h"

namespace monitor {
namespace {

const QString PortPrefix = QString::fromUtf8("Порт:");

} // namespace

MainFormOptions DefaultMainFormOptions(serial::PortProvider& ports, platform::MessageBoxes& boxes) {
    MainFormOptions o;
    o.ports = &ports;
    o.boxes = &boxes;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
    o.settingsPath = QDir(config).filePath("ZELview.ini");
    o.debugLogPath = QDir(QCoreApplication::applicationDirPath()).filePath("debug.txt");
    o.backgroundDirectory = QCoreApplication::applicationDirPath();
    return o;
}

TMainForm::TMainForm(MainFormOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), debugLog_(options_.debugLogPath.toStdString()),
      port_(*options_.ports, debugLog_) {
    buildWindow();
    Timer1 = new QTimer(this);
    Timer1->setInterval(PollIntervalMs);
    Timer1->setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5 % early
    Timer1->setSingleShot(true);            // each tick restarts it when done, so polls never overlap
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(ButtonStart, &QPushButton::clicked, this, [this] { ButtonStartClick(); });
    connect(ButtonStop, &QPushButton::clicked, this, [this] { ButtonStopClick(); });
    connect(CB_Port, &QComboBox::activated, this, [this] { CB_PortChange(); });
    connect(CB_Reconnect, &QCheckBox::toggled, this, [this](bool on) {
        saveReconnectChoice(on);
        if (!on && awaitingDevice())
            ButtonStopClick();
    });
    CB_Port->onDropDown = [this] { CB_PortDropDown(); };
    Memo1->installEventFilter(this);
    FormCreate();
}

TMainForm::~TMainForm() {
    stopAwaiting();
    port_.close();
}

bool TMainForm::running() const {
    return port_.isOpen() && !ButtonStart->isEnabled();
}

void TMainForm::FormCreate() {
    ListDevicePorts();
    if (CB_Port->count() > 0)
        CB_Port->setCurrentIndex(0);
    redraw();
    ShowVersions();
}

void TMainForm::ListDevicePorts() {
    CB_Port->clear();
    std::vector<serial::PortEntry> entries = options_.ports->describe();
    const auto listed = [&](const std::string& name) {
        return std::any_of(entries.begin(), entries.end(), [&](const serial::PortEntry& e) { return e.name == name; });
    };
    // Ports outside the system's list (a simulator's pseudo-terminal) count when they open.
    for (const QString& extra : extraPorts()) {
        const std::string name = extra.toStdString();
        if (listed(name))
            continue;
        // A trial connection would reach the remote site and make its server open the device
        // (and move its lines) each time the list opens: a network port is listed as named.
        if (serial::isNetworkPortName(name)) {
            entries.push_back({name, name, {}});
            continue;
        }
        serial::Status status;
        if (auto probe = options_.ports->open(name, status)) {
            probe->close();
            entries.push_back({name, name, {}});
        }
    }
    // Each item says what the port is; it opens by its name, and its hint tells everything known.
    for (const serial::PortEntry& entry : entries) {
        CB_Port->addItem(PortPrefix + QString::fromStdString(entry.label), QString::fromStdString(entry.name));
        if (!entry.details.empty())
            CB_Port->setItemData(CB_Port->count() - 1, QString::fromStdString(entry.details), Qt::ToolTipRole);
    }
    CB_Port->setCurrentIndex(-1);
}

void TMainForm::CB_PortDropDown() {
    ListDevicePorts();
}

void TMainForm::CB_PortChange() {
    if (!CB_Port->currentText().isEmpty())
        CB_Port_Tag = CB_Port->currentData().toString();
}

void TMainForm::FormStorage1RestorePlacement() {
    const int index = CB_Port->findData(CB_Port_Tag);
    if (index >= 0)
        CB_Port->setCurrentIndex(index);
}

void TMainForm::ButtonStartClick() {
    Memo1->clear();
    lamps_.Diod_Power = Colour::Red;
    blinks_.resetTicks();
    OpenResult = PortCode::NoAccess;
    OpenChosenPort();
    ResetMeasurementDisplay(state_, schematic_);
    applyPanel();
    applyLamps();
    if (OpenResult != PortCode::Ok)
        return;
    TypedLine.clear();
    Timer1->start();
    setRunningControls(true);
    lamps_.Diod_TxRx = Colour::Lime;
    applyLamps();
    SendText("AT@02", 3);
}

void TMainForm::ButtonStopClick() {
    stopAwaiting();
    Timer1->stop();
    port_.close();
    setRunningControls(false);
}

void TMainForm::setRunningControls(bool on) {
    ButtonStart->setEnabled(!on);
    ButtonStop->setEnabled(on);
    CB_Port->setEnabled(!on);
    Memo1->setReadOnly(!on);
}

void TMainForm::OpenChosenPort() {
    if (CB_Port->currentIndex() < 0)
        return invalidPortReport();
    PortName = CB_Port->currentData().toString();
    if (PortName.isEmpty())
        return invalidPortReport();
    // A network server may take seconds to answer: the window goes on drawing meanwhile.
    const std::string name = PortName.toStdString();
    OpenResult =
        serial::isNetworkPortName(name) ? platform::waitOffThread([&] { return port_.open(name); }) : port_.open(name);
    if (OpenResult == PortCode::Ok) {
        // Known by what it is, so that it is found again should it go away and come back.
        portIdentity_ = options_.ports->identify(name);
        return;
    }
    // The system's reason in parentheses, as Vantel gives it: a refused connection, an unknown
    // host, a silent server and a program holding the device otherwise read alike.
    const PortFailure& failure = port_.openFailure();
    QString extra = failure.text.empty() ? QString() : "\n(" + QString::fromStdString(failure.text) + ")";
    // A device of a group the user is not in: one more line says which group to join.
    const std::string hint = platform::PortPermissionHint(failure.code, PortName.toStdString());
    if (!hint.empty())
        extra += "\n" + QString::fromStdString(hint);
    ShowPortError(QString::fromUtf8("Ошибка инициализации!"), OpenResult, extra, PortName);
}

void TMainForm::invalidPortReport() {
    ShowPortError(QString::fromUtf8("Ошибка!"), PortCode::InvalidPort, QString::fromUtf8("Порт не существует!"),
                  PortName);
    OpenResult = PortCode::NoAccess;
}

void TMainForm::ShowPortError(const QString& title, int code, const QString& extra, const QString& portName) {
    if (isMinimized())
        showNormal();
    QString text = portName.isEmpty() ? QString() : portName + ": ";
    if (code == PortCode::NoAccess)
        text += QString::fromUtf8("Нет доступа ! COM - порт занят!");
    else if (code == PortCode::SetupFailed)
        text += QString::fromUtf8("Системная ошибка !");
    else if (code == PortCode::InvalidPort)
        text += QString::fromUtf8("Выбран неверный COM-порт ! \n ");
    text += extra;
    const QString caption = QString::fromUtf8("Модем:") + " " + title;
    options_.boxes->show(nullptr, caption.left(127), text.left(511), platform::BoxIcon::Warning);
}

void TMainForm::ShowLastError(const QString& where, const PortFailure& failure) {
    // The system's text alone would not say which port failed.
    const QString reason = QString::fromStdString(failure.text);
    const QString text = PortName.isEmpty() ? reason : PortName + ": " + reason;
    options_.boxes->show(nullptr, ("LastError - " + where).left(127), text, platform::BoxIcon::Warning);
}

bool TMainForm::SendText(std::string_view text, unsigned flags) {
    return port_.sendText(text, flags);
}

} // namespace monitor
