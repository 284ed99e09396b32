// TForm1: the port list, opening and releasing, the five setting lists, the baud switch.
#include "terminal/ConfirmedListInput.h"
#include "terminal/OKVHyperTerminal.h"
#include "terminal/PortSettingsText.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace terminal {

namespace {

// Sets the box's text with its signals blocked, so showing a held value never runs the box's
// change handler or writes it back to the port.
void setListText(QComboBox* box, const QString& text) {
    const QSignalBlocker quiet(box);
    box->setEditText(text);
}

// Replaces the items but keeps the text the box showed. Adding items to an emptied box makes the
// first item current and overwrites the text, so the index is reset to -1 and the old text put
// back; all of this runs with signals blocked.
void refill(QComboBox* box, const QStringList& items) {
    const QSignalBlocker quiet(box);
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

constexpr int PortListMargin = 24; // the drop-down's frame and scroll bar

// Builds the message for list text that does not parse as an integer, quoting that text.
QString conversionError(const QString& text) {
    return QStringLiteral("'%1' не является целым числом").arg(text);
}

} // namespace

// The port box calls showChosenPortName before ComboBox1Change because its items show labels while
// ComboBox1Change opens whatever text the box holds. The label must first be replaced by the port
// name kept in the item's data.
void TForm1::connectPortControls() {
    // Typed text takes effect when confirmed; a choice from a drop-down at once.
    new ConfirmedListInput(
        ComboBox1,
        [this](const QString&) {
            showChosenPortName();
            ComboBox1Change();
        },
        PortPrompt);
    new ConfirmedListInput(ComboBox2, [this](const QString& text) { ComboBox2Change(text); });
    new ConfirmedListInput(ComboBox3, [this](const QString& text) { ComboBox3Change(text); });
    new ConfirmedListInput(ComboBox4, [this](const QString& text) { ComboBox4Change(text); });
    new ConfirmedListInput(ComboBox5, [this](const QString& text) { ComboBox5Change(text); });
    connect(SpeedButton26, &QPushButton::clicked, this, &TForm1::SpeedButton26Click);
    connect(SpeedButton25, &QPushButton::clicked, this, &TForm1::SpeedButtonChangeSpped115200_9600);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TForm1::CheckBox2Click);
    connect(CheckBox4, &QCheckBox::toggled, this, &TForm1::CheckBox4Click);
    connect(CheckBoxReconnect, &QCheckBox::toggled, this, &TForm1::CheckBoxReconnectClick);
}

// Text that does not parse reports the error and puts the held settings back into the lists. A
// number that isListedSpeed rejects is not written to the port, but baudSwitch_ still notes it.
// The lists are then re-read from the port, so the box shows the held speed again unless a baud
// switch is pending.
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
        baudSwitch_.noteSpeed(static_cast<std::uint32_t>(speed));
        showBaudSwitch();
    });
}

// A number outside 5 to 8, such as "9", parses but leaves dataBits as it was. settingChanged then
// shows the held value again.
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

// Text that parityFromText does not recognise leaves parity unchanged; the list then reverts to
// the held parity.
void TForm1::ComboBox4Change(const QString& text) {
    settingChanged([&](serial::LineSettings& s) {
        if (auto parity = parityFromText(text))
            s.parity = *parity;
    });
}

// Unrecognised text gives no stop-bit value, so the port keeps its own and the list reverts.
void TForm1::ComboBox5Change(const QString& text) {
    settingChanged([&](serial::LineSettings& s) {
        if (auto stop = stopBitsFromText(text))
            s.stopBits = *stop;
    });
}

// The session learns the tick before the write. Ticked means CTS output flow on with RTS as
// handshake; unticked means CTS off with RTS held enabled.
void TForm1::CheckBox1Click(bool ticked) {
    session_.noteCtsHandshake(ticked);
    settingChanged([&](serial::LineSettings& s) {
        s.ctsOutputFlow = ticked;
        s.rtsControl = ticked ? serial::RtsControl::Handshake : serial::RtsControl::Enable;
    });
}

// Passes false, so settingChanged skips UpdatePortStatus for this change.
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

// Rebuilds the port list like refill, keeping the typed text. Each item has a display label, the
// port name as item data, and the details, when there are any, as the item's tooltip.
void TForm1::ScanPorts() {
    const QSignalBlocker quiet(ComboBox1);
    const QString text = ComboBox1->currentText();
    ComboBox1->clear();
    // Each item says what the port is; it opens by its name, and its hint tells everything known.
    for (const serial::PortEntry& entry : session_.portEntries()) {
        ComboBox1->addItem(QString::fromStdString(entry.label), QString::fromStdString(entry.name));
        if (!entry.details.empty())
            ComboBox1->setItemData(ComboBox1->count() - 1, QString::fromStdString(entry.details), Qt::ToolTipRole);
    }
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(text);
    // The drop-down may be wider than the box, as wide as its labels need.
    ComboBox1->view()->setMinimumWidth(ComboBox1->view()->sizeHintForColumn(0) + PortListMargin);
}

// If the box text equals the selected item's label, the text becomes the port name from the item
// data; for example, a label "modem on A" with data "A" leaves "A" in the box. Otherwise the typed
// text is looked up among the items' names, and index becomes -1 when it is not listed.
void TForm1::showChosenPortName() {
    int index = ComboBox1->currentIndex();
    if (index >= 0 && ComboBox1->currentText() == ComboBox1->itemText(index)) {
        const QString name = ComboBox1->itemData(index).toString();
        if (!name.isEmpty() && name != ComboBox1->currentText()) {
            const QSignalBlocker quiet(ComboBox1);
            ComboBox1->setEditText(name);
        }
    } else {
        index = ComboBox1->findData(ComboBox1->currentText()); // a listed port typed by its name
    }
    // The box's hint describes the port it opens, where the list knows it.
    ComboBox1->setToolTip(index >= 0 ? ComboBox1->itemData(index, Qt::ToolTipRole).toString() : QString());
}

// Returns false when the named port does not open. Whatever port was open before is left as the
// session has it, and Timer1 keeps running.
bool TForm1::OpenSelectedPort() {
    const bool wasOpen = session_.isOpen();
    if (!session_.open(ComboBox1->currentText().toStdString()))
        return false;
    if (wasOpen)
        Timer1->stop(); // the old port's lines are no more; finishOpening starts it again
    fillSettingLists();
    return true;
}

// Every list is refilled through refill, so the values the boxes showed survive. ComboBox7 and
// ComboBox8 get the same ten intervals.
void TForm1::fillSettingLists() {
    refill(ComboBox2, speedItems());
    refill(ComboBox3, {"5", "6", "7", "8"});
    refill(ComboBox4, {"Even", "Mark", "None", "Odd"});
    refill(ComboBox5, {"1", "1,5", "2"});
    const QStringList intervals = {"1000",  "5000",  "10000",  "15000",  "30000",
                                   "60000", "90000", "180000", "300000", "600000"};
    refill(ComboBox7, intervals);
    refill(ComboBox8, intervals);
}

// The result arrives later through the callback. On success Timer1 is stopped before finishOpening
// starts it again; on failure the window returns to the port still held, or none, and reports the
// failure.
void TForm1::openInBackground() {
    // A network port takes seconds to answer: the window goes on meanwhile, and the take/release
    // button calls the opening off.
    StatusPanels[0]->setText(QStringLiteral("Открытие…"));
    StatusPanels[0]->setToolTip(QStringLiteral("Открытие порта ") + ComboBox1->currentText());
    SpeedButton26->setText(QStringLiteral("Освободить порт"));
    SpeedButton26->setEnabled(true);
    session_.openInBackground(ComboBox1->currentText().toStdString(), [this](bool opened) {
        if (opened) {
            Timer1->stop();
            fillSettingLists();
            finishOpening();
            SpeedButton26->setText(QStringLiteral("Освободить порт"));
            SpeedButton26->setEnabled(true);
        } else {
            showHeldPort();
            showOpenFailure();
        }
    });
}

// Calls off a background opening and shows the port that remains in use.
void TForm1::cancelOpening() {
    session_.cancelOpening();
    showHeldPort();
}

void TForm1::showHeldPort() {
    // After an opening that did not happen, the window shows the port still in use, or none.
    if (const std::shared_ptr<serial::Port> held = session_.port()) {
        showPortInStatus(QString::fromStdString(held->name()));
        SpeedButton26->setText(QStringLiteral("Освободить порт"));
        return;
    }
    StatusPanels[0]->setText(QStringLiteral("Порт:"));
    StatusPanels[0]->setToolTip(QString());
    showReleasedPort();
}

// The session's failure reason, when it has one, goes on a new line after the fixed text.
void TForm1::showOpenFailure() {
    QString text = QStringLiteral("Ошибка открытия порта ");
    if (!session_.openFailure().isEmpty())
        text += QStringLiteral("\n") + session_.openFailure();
    showMessage(text);
}

// The modem status poll stops before the port goes, so it never runs against a released port.
void TForm1::releasePort() {
    Timer1->stop();
    session_.release();
}

// Network port names open in the background and this handler returns at once. Any other name first
// cancels a background opening still running, then opens synchronously.
void TForm1::ComboBox1Change() {
    if (serial::isNetworkPortName(ComboBox1->currentText().toStdString())) {
        openInBackground();
        return clearActiveControl();
    }
    session_.cancelOpening();
    // A port that does not open leaves the one in use open; the window shows what is true.
    if (!OpenSelectedPort()) {
        // The window switches to the released look only when no port is open at all and the
        // take/release button is active.
        if (!session_.isOpen() && SpeedButton26->isEnabled())
            showReleasedPort();
        showOpenFailure();
    } else {
        finishOpening();
        SpeedButton26->setText(QStringLiteral("Освободить порт"));
        SpeedButton26->setEnabled(true);
    }
    clearActiveControl();
}

// Requires an open port, since session_.port() is dereferenced without a check. The settings are
// shown before the timers start. The port is then prepared, and the status bar and controls are
// updated last.
void TForm1::finishOpening() {
    const QString name = QString::fromStdString(session_.port()->name());
    setWindowTitle(captionPrefix() + name + QStringLiteral("   ") + services_.maker.name + QStringLiteral(" (") +
                   services_.maker.webAddress + QStringLiteral(")   ") + VersionText);
    showPortInStatus(name);
    if (!ShowPortSettings())
        showMessage(QStringLiteral("Ошибка открытия текущих настроек"));
    Timer1->start();
    // The blink starts again with the modem status poll: an idle window wakes once for both.
    Timer_Cursor->start();
    const Session::Preparation prepared = session_.prepareOpenedPort();
    if (!prepared.queueSizesSet)
        showMessage(QStringLiteral("Ошибка размера , буферов драйвера драйвера"));
    if (!prepared.purged)
        showMessage(QStringLiteral("Сброшен COM порт"));
    UpdatePortStatus();
    Controls_Enabled();
}

void TForm1::showReleasedPort() {
    SpeedButton26->setText(QStringLiteral("Занять порт"));
    All_Modem_Signal_Indication_Dark();
    Controls_Disabled();
}

// The first matching state decides the action: stop waiting for a lost port, cancel a background
// opening, release an open port, or open the chosen port in the background for a network name or
// synchronously for any other.
void TForm1::SpeedButton26Click() {
    if (session_.awaitingReturn()) {
        session_.stopAwaiting();
        printPortEvent(QStringLiteral("Ожидание порта прекращено"));
        showReleasedPort();
    } else if (session_.opening()) {
        cancelOpening();
    } else if (session_.isOpen()) {
        releasePort();
        showReleasedPort();
    } else if (serial::isNetworkPortName(ComboBox1->currentText().toStdString())) {
        openInBackground();
    } else if (OpenSelectedPort()) {
        finishOpening();
        SpeedButton26->setText(QStringLiteral("Освободить порт"));
    } else {
        showOpenFailure();
    }
    clearActiveControl();
}

// Returns false when the port's settings cannot be read. Unlike showHeldSettings, the check boxes
// are not silenced here, and stop bits are set even when stopBitsText gives empty text.
bool TForm1::ShowPortSettings() {
    const std::optional<serial::LineSettings> held = session_.settings();
    if (!held)
        return false;
    const serial::LineSettings& s = *held;
    showHeldSpeed(s.baudRate);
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

// The first panel after the port shows the line parameters, and the next says whether both CTS
// output flow and RTS handshake are on.
void TForm1::UpdatePortStatus() {
    const std::optional<serial::LineSettings> held = session_.settings();
    if (!held) {
        showMessage(QStringLiteral("Ошибка чтеня параметров порта"));
        return;
    }
    const serial::LineSettings& s = *held;
    StatusPanels[1]->setText(statusParametersText(s));
    StatusPanels[2]->setText(s.ctsOutputFlow && s.rtsControl == serial::RtsControl::Handshake
                                 ? QStringLiteral("Управление потоком: ВКЛЮЧЕНО")
                                 : QStringLiteral("Управление потоком: ОТКЛЮЧЕНО"));
}

// Failure to read and failure to write get different messages; a write failure includes the
// reason. Either way the lists are refreshed from the port, and focus leaves the control.
void TForm1::settingChanged(const std::function<void(serial::LineSettings&)>& change, bool updateStatus) {
    const Session::SettingChange changed = session_.changeSettings(change);
    if (changed.outcome == Session::SettingChange::Outcome::ReadFailed)
        showMessage(QStringLiteral("Ошибка чтения настроек "));
    else if (!changed)
        showMessage(QStringLiteral("Ошибка записи настроек ") + QStringLiteral("\n(") +
                    QString::fromLocal8Bit(changed.reason.c_str()) + QStringLiteral(")"));
    // The lists show what the port holds, not a value it refused.
    showHeldSettings();
    if (updateStatus)
        UpdatePortStatus();
    clearActiveControl();
}

// Does nothing when the settings cannot be read. Data bits outside 5 to 8, and parity or stop bits
// with no text, leave their lists as they are.
void TForm1::showHeldSettings() {
    const std::optional<serial::LineSettings> held = session_.settings();
    if (!held)
        return;
    const serial::LineSettings& s = *held;
    // While the baud switch waits for the modem, the list already shows the speed to come.
    if (!baudSwitch_.pending())
        showHeldSpeed(s.baudRate);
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
        // The box changed silently, so the session is told the handshake state directly to stay in
        // step with the tick.
        session_.noteCtsHandshake(CheckBox1->isChecked());
    }
    const QSignalBlocker quiet(CheckBox2);
    CheckBox2->setChecked(s.dtrControl == serial::DtrControl::Enable);
}

// A speed of 0 leaves the list text as it is, but baudSwitch_ still notes it.
void TForm1::showHeldSpeed(std::uint32_t baud) {
    // The list shows the port's speed even when it is none of the fifteen it offers.
    if (baud > 0)
        setListText(ComboBox2, QString::number(baud));
    baudSwitch_.noteSpeed(baud);
    showBaudSwitch();
}

// The caption names the speed the switch would go to. Green shows the high speed and blue the
// other, set only for the active and inactive palette groups.
void TForm1::showBaudSwitch() {
    const bool highSpeed = baudSwitch_.atHighSpeed();
    SpeedButton25->setText(highSpeed ? QStringLiteral("Переход на 9600") : QStringLiteral("Переход на 115200"));
    // Only the enabled looks are coloured: a disabled switch keeps the style's greyed text.
    QPalette palette = SpeedButton25->palette();
    const QColor colour = highSpeed ? QColor(0, 128, 0) : QColor(0, 0, 255);
    palette.setColor(QPalette::Active, QPalette::ButtonText, colour);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    SpeedButton25->setPalette(palette);
}

// begin works from the speed in the list and returns no command when no switch is possible;
// nothing happens then. Otherwise the AT command is sent, the timer is started, and the list shows
// 115200 or 9600 according to baudSwitch_ after begin.
void TForm1::SpeedButtonChangeSpped115200_9600() {
    const std::optional<std::string> command = baudSwitch_.begin(ComboBox2->currentText().toStdString());
    if (!command)
        return;
    Send_AT_Command(QByteArray::fromStdString(*command));
    Timer_ChangeSpped115200_9600->start();
    setListText(ComboBox2, baudSwitch_.atHighSpeed() ? QStringLiteral("115200") : QStringLiteral("9600"));
    showBaudSwitch();
}

// Stopping the timer first makes it fire once per switch. finish applies the new port speed; the
// lists, focus and status bar are then refreshed from what the port holds.
void TForm1::Timer_ChangeSpped115200_9600Timer() {
    Timer_ChangeSpped115200_9600->stop();
    const Session::SettingChange changed = baudSwitch_.finish();
    if (changed.outcome == Session::SettingChange::Outcome::ReadFailed)
        showMessage(QStringLiteral("Ошибка чтения настроек "));
    else if (!changed)
        showMessage(QStringLiteral("Ошибка записи настроек "));
    showHeldSettings();
    clearActiveControl();
    UpdatePortStatus();
}

// The port box, the take/release button and the reconnect box are not in this list and stay usable
// without a port.
void TForm1::Controls_Enabled() {
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox2, ComboBox3, ComboBox4, ComboBox5, CheckBox1, CheckBox2,
                                                      CheckBox4, SpeedButton25})
        w->setEnabled(true);
}

// Disables the same eight controls that Controls_Enabled enables.
void TForm1::Controls_Disabled() {
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox2, ComboBox3, ComboBox4, ComboBox5, CheckBox1, CheckBox2,
                                                      CheckBox4, SpeedButton25})
        w->setEnabled(false);
}

// All four modem signal indicators are set to black.
void TForm1::All_Modem_Signal_Indication_Dark() {
    for (QLineEdit* box : {Edit1, Edit2, Edit3, Edit4})
        setIndicator(box, Qt::black);
}

} // namespace terminal
