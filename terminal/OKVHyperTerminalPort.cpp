// TForm1: the port list, opening and releasing, the five setting lists, the baud switch.
#include "platform/PortPermissionHint.h"
#include "terminal/ConfirmedListInput.h"
#include "terminal/OKVHyperTerminal.h"
#include "terminal/PortSettingsText.h"
#include "terminal/TReadTheart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace terminal {

namespace {

void setListText(QComboBox* box, const QString& text) {
    const QSignalBlocker quiet(box);
    box->setEditText(text);
}

void refill(QComboBox* box, const QStringList& items) {
    const QSignalBlocker quiet(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

QString conversionError(const QString& text) {
    return QStringLiteral("'%1' не является целым числом").arg(text);
}

} // namespace

void TForm1::connectPortControls() {
    // Typed text takes effect when confirmed; a choice from a drop-down at once.
    new ConfirmedListInput(
        ComboBox1, [this](const QString&) { ComboBox1Change(); }, PortPrompt);
    new ConfirmedListInput(ComboBox2, [this](const QString& text) { ComboBox2Change(text); });
    new ConfirmedListInput(ComboBox3, [this](const QString& text) { ComboBox3Change(text); });
    new ConfirmedListInput(ComboBox4, [this](const QString& text) { ComboBox4Change(text); });
    new ConfirmedListInput(ComboBox5, [this](const QString& text) { ComboBox5Change(text); });
    connect(SpeedButton26, &QPushButton::clicked, this, &TForm1::SpeedButton26Click);
    connect(SpeedButton25, &QPushButton::clicked, this, &TForm1::SpeedButtonChangeSpped115200_9600);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TForm1::CheckBox2Click);
    connect(CheckBox4, &QCheckBox::toggled, this, &TForm1::CheckBox4Click);
}

void TForm1::ComboBox2Change(const QString& text) {
    bool ok = false;
    const int speed = text.toInt(&ok);
    if (!ok) {
        showMessage(conversionError(text));
        showHeldSettings();
        return clearActiveControl();
    }
    settingChanged([&](serial::LineSettings& s) {
        if (isListedSpeed(speed))
            s.baudRate = static_cast<std::uint32_t>(speed);
        if (speed == 9600)
            showBaudSwitch(false);
        if (speed == 115200)
            showBaudSwitch(true);
    });
}

void TForm1::ComboBox3Change(const QString& text) {
    bool ok = false;
    const int bits = text.toInt(&ok);
    if (!ok) {
        showMessage(conversionError(text));
        showHeldSettings();
        return clearActiveControl();
    }
    settingChanged([&](serial::LineSettings& s) {
        if (bits >= 5 && bits <= 8)
            s.dataBits = bits;
    });
}

void TForm1::ComboBox4Change(const QString& text) {
    settingChanged([&](serial::LineSettings& s) {
        if (auto parity = parityFromText(text))
            s.parity = *parity;
    });
}

void TForm1::ComboBox5Change(const QString& text) {
    settingChanged([&](serial::LineSettings& s) {
        if (auto stop = stopBitsFromText(text))
            s.stopBits = *stop;
    });
}

void TForm1::CheckBox1Click(bool ticked) {
    CtsHandshakeTicked = ticked;
    settingChanged([&](serial::LineSettings& s) {
        s.ctsOutputFlow = ticked;
        s.rtsControl = ticked ? serial::RtsControl::Handshake : serial::RtsControl::Enable;
    });
}

void TForm1::CheckBox2Click(bool ticked) {
    settingChanged(
        [&](serial::LineSettings& s) {
            // Setting bit 0 turns an off DTR on; a handshake DTR stays as the driver has it.
            if (!ticked)
                s.dtrControl = serial::DtrControl::Disable;
            else if (s.dtrControl == serial::DtrControl::Disable)
                s.dtrControl = serial::DtrControl::Enable;
        },
        false);
}

bool TForm1::portOpen() const {
    return currentPort() != nullptr;
}

std::shared_ptr<serial::Port> TForm1::currentPort() const {
    std::lock_guard lock(portMutex_);
    return PortHandle;
}

void TForm1::ScanPorts() {
    const QSignalBlocker quiet(ComboBox1);
    const QString text = ComboBox1->currentText();
    ComboBox1->clear();
    for (const std::string& name : services_.ports->list())
        ComboBox1->addItem(QString::fromStdString(name));
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(text);
}

bool TForm1::OpenSelectedPort() {
    const std::string name = ComboBox1->currentText().toStdString();
    serial::Status status;
    std::unique_ptr<serial::Port> port = services_.ports->open(name, status);
    if (!port) {
        // The system's reason in parentheses, and for a device of a group the user is not in,
        // which group to join.
        lastOpenFailure_ = QString::fromLocal8Bit(status.text.c_str());
        if (!lastOpenFailure_.isEmpty())
            lastOpenFailure_ = "(" + lastOpenFailure_ + ")";
        const std::string hint = platform::PortPermissionHint(status.code, name);
        if (!hint.empty())
            lastOpenFailure_ += QStringLiteral("\n") + QString::fromStdString(hint);
        return false;
    }
    {
        std::lock_guard lock(portMutex_);
        PortHandle = std::move(port);
    }
    refill(ComboBox2, speedItems());
    refill(ComboBox3, {"5", "6", "7", "8"});
    refill(ComboBox4, {"Even", "Mark", "None", "Odd"});
    refill(ComboBox5, {"1", "1,5", "2"});
    const QStringList intervals = {"1000",  "5000",  "10000",  "15000",  "30000",
                                   "60000", "90000", "180000", "300000", "600000"};
    refill(ComboBox7, intervals);
    refill(ComboBox8, intervals);
    return true;
}

void TForm1::showOpenFailure() {
    QString text = QStringLiteral("Ошибка открытия порта ");
    if (!lastOpenFailure_.isEmpty())
        text += QStringLiteral("\n") + lastOpenFailure_;
    showMessage(text);
}

void TForm1::releasePort() {
    if (ReaderRunning)
        stopReader();
    Timer1->stop();
    PortTaken = false;
    std::shared_ptr<serial::Port> port;
    {
        std::lock_guard lock(portMutex_);
        port = std::move(PortHandle);
    }
    if (port)
        port->close();
}

void TForm1::ComboBox1Change() {
    if (portOpen())
        releasePort();
    if (!OpenSelectedPort()) {
        showOpenFailure();
    } else {
        finishOpening();
        PortTaken = true;
        SpeedButton26->setText(QStringLiteral("Освободить порт"));
        SpeedButton26->setEnabled(true);
    }
    clearActiveControl();
}

void TForm1::finishOpening() {
    const QString name = QString::fromStdString(PortHandle->name());
    setWindowTitle(captionPrefix() + name + QStringLiteral("   ") + services_.maker.name + QStringLiteral(" (") +
                   services_.maker.webAddress + QStringLiteral(")   ") + VersionText);
    showPortInStatus(name);
    if (!ShowPortSettings())
        showMessage(QStringLiteral("Ошибка открытия текущих настроек"));
    Timer1->start();
    if (!PortHandle->setQueueSizes(65536, 65536))
        showMessage(QStringLiteral("Ошибка размера , буферов драйвера драйвера"));
    // The character-received event mask and the zero read time-outs are how our port works anyway.
    if (!PortHandle->purge(serial::PurgeBoth))
        showMessage(QStringLiteral("Сброшен COM порт"));
    startReader();
    UpdatePortStatus();
    Controls_Enabled();
}

void TForm1::SpeedButton26Click() {
    if (PortTaken) {
        if (portOpen())
            releasePort();
        PortTaken = false;
        SpeedButton26->setText(QStringLiteral("Занять порт"));
        All_Modem_Signal_Indication_Dark();
        Controls_Disabled();
    } else if (OpenSelectedPort()) {
        finishOpening();
        SpeedButton26->setText(QStringLiteral("Освободить порт"));
        PortTaken = true;
    } else {
        showOpenFailure();
    }
    clearActiveControl();
}

bool TForm1::ShowPortSettings() {
    serial::LineSettings s;
    if (!PortHandle || !PortHandle->readSettings(s))
        return false;
    // The list shows the port's speed even when it is none of the fifteen it offers.
    if (s.baudRate > 0)
        setListText(ComboBox2, QString::number(s.baudRate));
    if (s.baudRate == 9600)
        showBaudSwitch(false);
    if (s.baudRate == 115200)
        showBaudSwitch(true);
    if (s.dataBits >= 5 && s.dataBits <= 8)
        setListText(ComboBox3, QString::number(s.dataBits));
    if (QString parity = parityText(s.parity); !parity.isEmpty())
        setListText(ComboBox4, parity);
    setListText(ComboBox5, stopBitsText(s.stopBits));
    // Ticking a box counts as the user's click: its action runs when the tick changes.
    CheckBox1->setChecked(s.ctsOutputFlow && s.rtsControl == serial::RtsControl::Handshake);
    CheckBox2->setChecked(s.dtrControl == serial::DtrControl::Enable);
    return true;
}

void TForm1::UpdatePortStatus() {
    serial::LineSettings s;
    std::shared_ptr<serial::Port> port = currentPort();
    if (!port || !port->readSettings(s)) {
        showMessage(QStringLiteral("Ошибка чтеня параметров порта"));
        return;
    }
    StatusPanels[1]->setText(statusParametersText(s));
    StatusPanels[2]->setText(s.ctsOutputFlow && s.rtsControl == serial::RtsControl::Handshake
                                 ? QStringLiteral("Управление потоком: ВКЛЮЧЕНО")
                                 : QStringLiteral("Управление потоком: ОТКЛЮЧЕНО"));
}

void TForm1::settingChanged(const std::function<void(serial::LineSettings&)>& change, bool updateStatus) {
    std::shared_ptr<serial::Port> port = currentPort();
    serial::LineSettings s;
    if (!port || !port->readSettings(s)) {
        showMessage(QStringLiteral("Ошибка чтения настроек "));
    } else {
        change(s);
        if (serial::Status written = port->writeSettings(s); !written)
            showMessage(QStringLiteral("Ошибка записи настроек ") + QStringLiteral("\n(") +
                        QString::fromLocal8Bit(written.text.c_str()) + QStringLiteral(")"));
    }
    // The lists show what the port holds, not a value it refused.
    showHeldSettings();
    if (updateStatus)
        UpdatePortStatus();
    clearActiveControl();
}

void TForm1::showHeldSettings() {
    std::shared_ptr<serial::Port> port = currentPort();
    serial::LineSettings s;
    if (!port || !port->readSettings(s))
        return;
    // While the baud switch waits for the modem, the list already shows the speed to come.
    if (!Timer_ChangeSpped115200_9600->isActive()) {
        if (s.baudRate > 0)
            setListText(ComboBox2, QString::number(s.baudRate));
        if (s.baudRate == 9600)
            showBaudSwitch(false);
        if (s.baudRate == 115200)
            showBaudSwitch(true);
    }
    if (s.dataBits >= 5 && s.dataBits <= 8)
        setListText(ComboBox3, QString::number(s.dataBits));
    if (QString parity = parityText(s.parity); !parity.isEmpty())
        setListText(ComboBox4, parity);
    if (QString stop = stopBitsText(s.stopBits); !stop.isEmpty())
        setListText(ComboBox5, stop);
    // Undoing a refused tick is no new click.
    {
        const QSignalBlocker quiet(CheckBox1);
        CheckBox1->setChecked(s.ctsOutputFlow && s.rtsControl == serial::RtsControl::Handshake);
        CtsHandshakeTicked = CheckBox1->isChecked();
    }
    const QSignalBlocker quiet(CheckBox2);
    CheckBox2->setChecked(s.dtrControl == serial::DtrControl::Enable);
}

void TForm1::showBaudSwitch(bool highSpeed) {
    AtHighSpeed = highSpeed;
    SpeedButton25->setText(highSpeed ? QStringLiteral("Переход на 9600") : QStringLiteral("Переход на 115200"));
    // Only the enabled looks are coloured: a disabled switch keeps the style's greyed text.
    QPalette palette = SpeedButton25->palette();
    const QColor colour = highSpeed ? QColor(0, 128, 0) : QColor(0, 0, 255);
    palette.setColor(QPalette::Active, QPalette::ButtonText, colour);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    SpeedButton25->setPalette(palette);
}

void TForm1::SpeedButtonChangeSpped115200_9600() {
    if (!CtsOn)
        return;
    const QString shown = ComboBox2->currentText();
    if (AtHighSpeed && shown != QLatin1String("9600")) {
        Send_AT_Command("AT+IPR=9600");
        Timer_ChangeSpped115200_9600->start();
        setListText(ComboBox2, QStringLiteral("9600"));
        showBaudSwitch(false);
    } else if (!AtHighSpeed && shown != QLatin1String("115200")) {
        Send_AT_Command("AT+IPR=115200");
        Timer_ChangeSpped115200_9600->start();
        setListText(ComboBox2, QStringLiteral("115200"));
        showBaudSwitch(true);
    }
}

void TForm1::Timer_ChangeSpped115200_9600Timer() {
    ChangeOurSpeed(AtHighSpeed ? QStringLiteral("115200") : QStringLiteral("9600"));
    Timer_ChangeSpped115200_9600->stop();
}

void TForm1::ChangeOurSpeed(const QString& speed) {
    std::shared_ptr<serial::Port> port = currentPort();
    serial::LineSettings s;
    if (!port || !port->readSettings(s)) {
        showMessage(QStringLiteral("Ошибка чтения настроек "));
    } else {
        if (isListedSpeed(speed.toInt()))
            s.baudRate = speed.toUInt();
        if (!port->writeSettings(s))
            showMessage(QStringLiteral("Ошибка записи настроек "));
    }
    showHeldSettings();
    clearActiveControl();
    UpdatePortStatus();
}

void TForm1::Controls_Enabled() {
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox2, ComboBox3, ComboBox4, ComboBox5, CheckBox1, CheckBox2,
                                                      CheckBox4, SpeedButton25})
        w->setEnabled(true);
}

void TForm1::Controls_Disabled() {
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox2, ComboBox3, ComboBox4, ComboBox5, CheckBox1, CheckBox2,
                                                      CheckBox4, SpeedButton25})
        w->setEnabled(false);
}

void TForm1::All_Modem_Signal_Indication_Dark() {
    for (QLineEdit* box : {Edit1, Edit2, Edit3, Edit4})
        setIndicator(box, Qt::black);
}

} // namespace terminal
