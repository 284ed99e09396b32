// TMainForm: ZELview's only window. It owns the device state, the diagram values and the
// port, binds them to its controls and stays thin: the rules live in monitor_core.
#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "monitor/DebugLog.h"
#include "monitor/DevicePort.h"
#include "monitor/DeviceState.h"
#include "monitor/FramePump.h"
#include "monitor/FrameSink.h"
#include "monitor/LampBlink.h"
#include "monitor/Schematic.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace platform {
class DeviceReturnWatch;
class MessageBoxes;
} // namespace platform

namespace monitor {

class PortComboBox;
class ShapeWidget;

struct MainFormOptions {
    serial::PortProvider* ports = nullptr;
    platform::MessageBoxes* boxes = nullptr;
    QString settingsPath;        // the INI file (ZELview.ini)
    QString debugLogPath;        // debug.txt
    QString pictureDirectory;    // GSMlevel_*.bmp; empty: the current directory
    QString backgroundDirectory; // the window's background pictures
};

// Default places: ZELview.ini in the user's configuration directory, debug.txt and the
// background pictures beside the executable, GSM pictures in the current directory.
MainFormOptions DefaultMainFormOptions(serial::PortProvider& ports, platform::MessageBoxes& boxes);

inline constexpr const char* MainCaption = "ZELview  V1.08 от 10.04.2014";
inline constexpr int PollIntervalMs = 100;

class TMainForm final : public QWidget, private FrameSink {
  public:
    explicit TMainForm(MainFormOptions options, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Handlers, named as the window publishes them.
    void FormStorage1RestorePlacement();
    void CB_PortDropDown();
    void CB_PortChange();
    void ButtonStartClick();
    void ButtonStopClick();
    void Timer1Timer();
    void Memo1KeyPress(char key);

    bool PollDevice();
    bool SendText(std::string_view text, unsigned flags);

    const DeviceState& deviceState() const { return state_; }
    const LampColours& lampColours() const { return lamps_; }
    const Schematic& schematic() const { return schematic_; }
    const QString& portTag() const { return CB_Port_Tag; }
    std::string_view receiveText() const { return pump_.receiveText().text(); }
    bool running() const;
    // The device went away and the monitor waits for it to come back.
    bool awaitingDevice() const { return returnWatch_ != nullptr; }
    // While a device is there but does not open yet, and for a network server, it is looked for
    // again this often.
    void setReturnRetryMs(int ms) { returnRetryMs_ = ms; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // FrameSink
    void addMemoLine(std::string_view line) override;
    void versionsChanged() override;
    void generatorCaptions(int generator, std::string_view f, std::string_view t, std::string_view p) override;
    bool showGsmPicture(const std::string& file) override;

    // Building the window (MainBuild*.cpp).
    void buildWindow();
    void buildSchematic(QWidget* panel3, QWidget* panel2);
    void buildDevicePanel(QWidget* panel2);
    void buildLamps(QWidget* panel2, QWidget* panel6);
    void buildLowerArea(QWidget* panel2);
    ShapeWidget* addShape(QWidget* parent, const QString& name, bool circle = false);
    QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry, int pixelSize,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);
    QPixmap background(const QString& file) const;

    // Port, start and stop (MainPort.cpp).
    void FormCreate();
    void ListDevicePorts();
    void OpenChosenPort();
    void invalidPortReport();
    void ShowPortError(const QString& title, int code, const QString& extra, const QString& portName);
    void ShowLastError(const QString& where, const PortFailure& failure);
    void setRunningControls(bool running);

    // A device that went away, and its return (MainReturn.cpp).
    bool awaitDevice(const PortFailure& failure);
    bool deviceReturned(const std::string& name);
    void stopAwaiting();
    void resumePolling();
    void addEventLine(const QString& text);

    // Applying the values to the controls (MainDraw.cpp).
    void redraw();
    void applySchematic();
    void applyPanel();
    void applyLamps();
    void ShowVersions();

    // Settings (MainStorage.cpp).
    void restoreStorage();
    void saveStorage() const;
    void saveReconnectChoice(bool on) const;
    QStringList extraPorts() const;

    MainFormOptions options_;
    DebugLog debugLog_;
    DevicePort port_;
    DeviceState state_;
    LampBlinks blinks_;
    LampColours lamps_;
    Schematic schematic_ = DesignSchematic();
    FramePump pump_;
    std::string readBuffer_;
    PortFailure pollFailure_;
    std::string TypedLine;
    QString PortName; // the port of the last attempt
    int OpenResult = -1;
    QString CB_Port_Tag;
    bool storageRestored_ = false;
    serial::PortIdentity portIdentity_; // of the port opened last
    std::unique_ptr<platform::DeviceReturnWatch> returnWatch_;
    int returnRetryMs_ = 1000;

    std::map<std::string, ShapeWidget*> shapes_;
    std::map<std::string, QLabel*> labels_;

  public:
    // Controls, named as on the form.
    PortComboBox* CB_Port = nullptr;
    QPushButton* ButtonStart = nullptr;
    QPushButton* ButtonStop = nullptr;
    QCheckBox* CB_Reconnect = nullptr; // "Переподключать автоматически"
    QPlainTextEdit* Memo1 = nullptr;
    QTimer* Timer1 = nullptr;
    QGroupBox* GB_Commutator = nullptr;
    QGroupBox* GB_GenMet = nullptr;
    QGroupBox* GB_U = nullptr;
    QGroupBox* GB_RX = nullptr;
    QGroupBox* GB_Gen = nullptr;
    QLabel* Panel_OutDev = nullptr;
    QLabel* Image1 = nullptr;
    ShapeWidget* Diod_Status = nullptr;
    ShapeWidget* Diod_Level = nullptr;
    ShapeWidget* Diod_TxRx = nullptr;
    ShapeWidget* Diod_Commutator = nullptr;
    ShapeWidget* Diod_Line = nullptr;
    ShapeWidget* Diod_Power = nullptr;
};

} // namespace monitor
