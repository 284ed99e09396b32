// TForm1: Vantel's main window. Its behaviour is split by concern over several source files:
// layout, start-up and shut-down, port settings, receive path, screen, transmit path.
#pragma once

#include "terminal/AsciiViewModel.h"
#include "terminal/BaudSwitch.h"
#include "terminal/Console.h"
#include "terminal/FrameFollower.h"
#include "terminal/OwnerConsole.h"
#include "terminal/PartContext.h"
#include "terminal/ReceiveMode.h"
#include "terminal/Session.h"
#include "terminal/TerminalScreen.h"
#include "terminal/VantelServices.h"
#include "terminal/WorkCharLog.h"

#include <QMainWindow>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace terminal {

class CounterText;
class ScreenTextActions;
class TerminalBox;
class TerminalSurface;

struct VantelWindows; // the other seven windows, attached after they exist

class TForm1 : public QMainWindow, public Console {
    Q_OBJECT
  public:
    static inline const QString PortPrompt = QStringLiteral("Выбирете порт");
    explicit TForm1(VantelServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    // The start-up sequence; runs before the other windows exist. False when it stopped early
    // (no WorkChar log), and the start-up command list is then not loaded.
    bool FormCreate();
    void attachWindows(VantelWindows* windows) { windows_ = windows; }
    // What the parts built into the window get of it, and the places they fill.
    PartContext partContext();
    MainWindowPlaces places() const;

    // The console of the program: the port, the screen and the message boxes.
    bool writePort(const std::uint8_t* bytes, std::size_t count) override { return WritePort(bytes, count); }
    bool writePortAs(ReceiveMode owner, const std::uint8_t* bytes, std::size_t count) override {
        return WritePort(bytes, count, owner);
    }
    bool exchangeHeldElsewhere() const override { return session_.connection().owner().has_value(); }
    Console& asOwner(ReceiveMode owner) override {
        return owner == ReceiveMode::Programming ? programmingConsole_ : transferConsole_;
    }
    void print(std::string_view bytes, Rgb colour) override;
    void newLine() override { TerminalNewLine(); }
    void showMessage(const Message& message) override;

    void TerminalPrint(const std::uint8_t* text, std::size_t length, QColor colour);
    void TerminalPrint(const QByteArray& text, QColor colour);
    void ClearScreen();
    void TerminalNewLine();
    // Any thread. Refused (false, with a notice in the status bar) while another part holds the
    // exchange; `as` names the part writing.
    bool WritePort(const std::uint8_t* buffer, std::size_t count, ReceiveMode as = ReceiveMode::Terminal);
    void Send_AT_Command(const QByteArray& text);
    void showMessage(const QString& text);
    void clearActiveControl();
    void keepFocusOffButtons(); // once every part has put its buttons into the window

    // Program-wide state.
    Session& session() { return session_; }
    void shutDown() { FormDestroy(); }
    TerminalScreen& screen() { return screen_; }
    AsciiViewModel& asciiLines() { return asciiLines_; }
    ScreenTextActions& screenText() { return *screenText_; } // copy, paste, find and save
    const platform::StartDirectory& startDirectory() const { return services_.startDirectory; }
    const QString& workCharLogPath() const { return workCharLogPath_; }
    void flushWorkCharLog();
    bool workCharLogFailing() const { return workCharLog_.failing(); }

    // Port settings and opening.
    void ScanPorts();
    bool OpenSelectedPort();
    bool ShowPortSettings();
    void UpdatePortStatus();
    void ComboBox1Change();
    void ComboBox2Change(const QString& text);
    void ComboBox3Change(const QString& text);
    void ComboBox4Change(const QString& text);
    void ComboBox5Change(const QString& text);
    void CheckBox1Click(bool ticked);
    void CheckBox2Click(bool ticked);
    void showHeldSettings(); // the lists and boxes show the port's settings, with no action run
    void SpeedButton26Click();
    void SpeedButtonChangeSpped115200_9600();
    void Timer_ChangeSpped115200_9600Timer();
    void Controls_Enabled();
    void Controls_Disabled();
    void All_Modem_Signal_Indication_Dark();

    // Receive path.
    void PageControl1Change(int index);

    // Screen.
    void Timer_CursorTimer();
    void SpeedButton10Click() { ClearScreen(); }

    // Transmit path and lines.
    void Timer1Timer();
    void CheckBox4Click();
    void sendTypedByte(std::uint8_t byte);

    void AltX1Click();
    void ASCII1Click();
    void Exchange1Click(); // "Анализ обмена"
    void showHelpPage(const QString& file, const QString& title);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Named components (objectName is the same string).
    QGroupBox* GroupBox1 = nullptr; // "ПОРТ:"
    QComboBox* ComboBox1 = nullptr;
    QPushButton* SpeedButton26 = nullptr;
    QPushButton* SpeedButton25 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    QComboBox* ComboBox7 = nullptr; // AnswerTimeout, on the file-transfer tab
    QComboBox* ComboBox8 = nullptr; // FrameTimeout, on the file-transfer tab
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBoxReconnect = nullptr; // "Переподключать автоматически"
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit13 = nullptr; // received-bytes counter (test tab)
    QLineEdit* Edit14 = nullptr; // sent-bytes counter (test tab)
    QLabel* Image3 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    TerminalBox* ScrollBox1 = nullptr;
    TerminalSurface* Image1 = nullptr;
    ScreenTextActions* screenText_ = nullptr;
    QPushButton* SpeedButton10 = nullptr;
    QPushButton* SpeedButton_Start = nullptr;
    QPushButton* SpeedButton_Reset = nullptr;
    QPushButton* SpeedButton_Stop = nullptr;
    QProgressBar* Gauge1 = nullptr;
    std::vector<QLabel*> StatusPanels; // StatusBar1's five panels
    QMenu* PopupMenu1 = nullptr;
    QAction* AltX1 = nullptr;
    QAction* AltX2 = nullptr;
    QAction* ASCII1 = nullptr;
    QAction* Exchange1 = nullptr;

    QTimer* Timer1 = nullptr;
    QTimer* Timer_Cursor = nullptr;
    QTimer* Timer_ChangeSpped115200_9600 = nullptr;
    QTimer* Timer3 = nullptr;

    // Layout.
    void buildWindow();
    QWidget* buildPortGroup(QWidget* parent);
    void buildScreenArea(QWidget* parent);
    void buildTabs(QWidget* parent);
    void buildMenus();
    void buildStatusBar();
    void showPortInStatus(const QString& name);
    void buildTimers();
    void connectControls();
    void connectPortControls();
    void showChosenPortName(); // a chosen port shows the name it opens by, its description as the hint
    QTimer* makeTimer(const char* name, int interval);

    // Start-up and shut-down.
    void FormDestroy();
    QString captionPrefix() const;

    // Port.
    void releasePort();
    void finishOpening();
    void subscribeScreen();
    void settingChanged(const std::function<void(serial::LineSettings&)>& change, bool updateStatus = true);
    void showOpenFailure();
    void showHeldSpeed(std::uint32_t baud); // the speed list and the baud switch
    void showBaudSwitch();
    void purgePort();

    void reportWorkCharLogFailure(int error);
    void keepWorkCharLogFlushing();
    void showSentCounter();
    void showNotice(const QString& text);
    void showRefusedWrite();
    void portLost(const QString& message);
    void portReturned(const std::string& name);
    void showNoPort();
    void printPortEvent(const QString& text);
    void CheckBoxReconnectClick(bool ticked);
    void restoreReconnectChoice();
    void showReleasedPort();
    void showHeldPort();
    void fillSettingLists();
    void openInBackground();
    void cancelOpening();
    void setIndicator(QLineEdit* box, QColor colour);
    void connectScreen();
    void scheduleRepaint();
    void repaintScreen();

    VantelServices services_;
    VantelWindows* windows_ = nullptr;

    Session session_;
    BaudSwitch baudSwitch_{session_};
    // The consoles of the parts that hold the exchange while they run.
    OwnerConsole transferConsole_{*this, ReceiveMode::FileTransfer};
    OwnerConsole programmingConsole_{*this, ReceiveMode::Programming};
    Subscription terminalPrinting_;
    Subscription scriptLogPrinting_;
    bool closing_ = false;

    TerminalScreen screen_;
    AsciiViewModel asciiLines_;
    WorkCharLog workCharLog_;
    QString workCharLogPath_;
    QString lastOpenFailure_;
    QTimer* logFlushTimer_ = nullptr; // runs only while the log holds bytes not yet written
    FrameFollower* repaint_ = nullptr;
    CounterText* sentCounter_ = nullptr; // Edit14's text
    QTimer* noticeTimer_ = nullptr;      // puts panel 3 back after a notice
};

} // namespace terminal
