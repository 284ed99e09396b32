/*
 * Builds the "ТЕСТ" tab and runs its two send tests. The flow has three parts. A "Пуск" button
 * checks DCD and that neither test runs, then sets its running flag. It then either starts
 * TimerSendWord with the pause picked in a combo box, or, for an array pause of "0", creates the
 * continuous sender. Each tick of TimerSendWordTimer writes the line or the 256-byte block for
 * whichever flag is set. The flags, the sender and the timer are shared by the start, stop, tab
 * and port-loss handlers; bytes received in test mode raise the counter and are printed in blue.
 */
#include "linetests/LineTests.h"

#include "linetests/TInfinitySenrASCII.h"

#include "platform/Cp1251.h"
#include "platform/TimeFormats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace linetests {

using terminal::ReceiveMode;
namespace colour = terminal::colour;

// The two fractional items are matched as literal text because toInt rejects the comma; anything
// else is taken as whole seconds. For example, "30" gives 30000 ms, "0" gives 0, and "1,5" or
// "abc" give nullopt.
std::optional<int> pauseToInterval(const QString& text) {
    if (text == QLatin1String("0,1"))
        return 100;
    if (text == QLatin1String("0,5"))
        return 500;
    bool ok = false;
    const int seconds = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return seconds * 1000;
}

namespace {

// Shared by both pause boxes; the array box puts "0" in front, and that choice selects the
// continuous sender instead of the timer.
const QStringList PauseItems = {"0,1", "0,5", "1",  "5",  "10",  "15",  "20",  "25",  "30",
                                "40",  "50",  "60", "90", "120", "180", "240", "300", "600"};

// Returns the same pointer, so creating, naming and storing a widget fit in one expression.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// The 90000 ms interval is only an initial value; startTimer sets the chosen pause before every
// start.
LineTests::LineTests(const PartContext& context, const TestTabPlaces& places)
    : QObject(&context.window), context_(context), places_(places) {
    TimerSendWord = named(new QTimer(&context.window), "TimerSendWord");
    TimerSendWord->setInterval(90000);
    buildTab();
    testMode_ = context_.session.subscribe(
        ReceiveMode::Test, [this](const std::uint8_t* bytes, std::size_t count) { received(bytes, count); },
        [this] { testTabSelected(); });
    // The tests send only while their tab is shown: on another tab they would write into a
    // transfer, an upload or the user's typing.
    for (ReceiveMode other : {ReceiveMode::Terminal, ReceiveMode::FileTransfer, ReceiveMode::Programming})
        otherTabs_.push_back(context_.session.subscribe(other, nullptr, [this] { stopTests(); }));
    portLost_ = context_.session.whenPortLost([this] { portLost(); });
    connect(TimerSendWord, &QTimer::timeout, this, &LineTests::TimerSendWordTimer);
}

// Joins the sender thread before the members its writer lambda uses are destroyed. If the window
// already deleted the timer, the QPointer is null and the delete does nothing.
LineTests::~LineTests() {
    if (sender_)
        sender_->stop();
    delete TimerSendWord;
}

void LineTests::buildTab() {
    QWidget* tab = places_.tab;
    auto* line = new QGroupBox(QStringLiteral("ПЕРЕДАЧА СТРОКИ:"), tab);
    line->setGeometry(4, 4, 330, 104);
    new QLabel(QStringLiteral("Строка:"), line);
    // The group box holds only one label at this point, so findChild returns "Строка:". This line
    // must stay before any other label is added to the group box.
    line->findChild<QLabel*>()->setGeometry(6, 18, 60, 20);
    Edit12 = named(new QLineEdit(QStringLiteral("Передаваемая строка :)"), line), "Edit12");
    Edit12->setGeometry(66, 18, 258, 20);
    CheckBox5 = named(new QCheckBox(QStringLiteral("Добавить к строке текущее время"), line), "CheckBox5");
    CheckBox5->setGeometry(6, 40, 318, 18);
    auto* pauseLabel = new QLabel(QStringLiteral("Пауза между строками по времени (в секундах)"), line);
    pauseLabel->setGeometry(6, 58, 318, 18);
    ComboBox9 = named(new QComboBox(line), "ComboBox9");
    // Editable, so any text can be typed in; startTimer rejects text that is not a number when a
    // test starts.
    ComboBox9->setEditable(true);
    ComboBox9->addItems(PauseItems);
    ComboBox9->setEditText(QStringLiteral("30"));
    ComboBox9->setGeometry(6, 78, 80, 20);
    SpeedButton20 = named(new QPushButton(QStringLiteral("Пуск"), line), "SpeedButton20");
    SpeedButton20->setGeometry(180, 78, 70, 20);
    SpeedButton19 = named(new QPushButton(QStringLiteral("Стоп"), line), "SpeedButton19");
    SpeedButton19->setGeometry(254, 78, 70, 20);

    auto* array = new QGroupBox(QStringLiteral("ПЕРЕДАЧА МАССИВА ASCII СИМВОЛОВ:"), tab);
    array->setGeometry(4, 112, 330, 64);
    auto* arrayPause = new QLabel(QStringLiteral("Пауза между массивами по времени (в секундах)"), array);
    arrayPause->setGeometry(6, 16, 318, 18);
    ComboBox10 = named(new QComboBox(array), "ComboBox10");
    ComboBox10->setEditable(true);
    ComboBox10->addItem(QStringLiteral("0"));
    ComboBox10->addItems(PauseItems);
    ComboBox10->setEditText(QStringLiteral("0"));
    ComboBox10->setGeometry(6, 36, 80, 20);
    SpeedButton22 = named(new QPushButton(QStringLiteral("Пуск"), array), "SpeedButton22");
    SpeedButton22->setGeometry(180, 36, 70, 20);
    SpeedButton21 = named(new QPushButton(QStringLiteral("Стоп"), array), "SpeedButton21");
    SpeedButton21->setGeometry(254, 36, 70, 20);

    auto* received = new QLabel(QStringLiteral("Количество принятых данных:"), tab);
    received->setGeometry(6, 184, 210, 20);
    // The counter widgets come from places_; this code only places and colours them.
    places_.receivedCounter->setGeometry(218, 184, 112, 20);
    places_.receivedCounter->setStyleSheet(QStringLiteral("background: rgb(67, 78, 84); color: white;"));
    auto* sent = new QLabel(QStringLiteral("Количество переданных дянных:"), tab);
    sent->setGeometry(6, 208, 210, 20);
    places_.sentCounter->setGeometry(218, 208, 112, 20);
    places_.sentCounter->setStyleSheet(QStringLiteral("background: rgb(192, 220, 192);"));
    SpeedButton23 = named(new QPushButton(QStringLiteral("Очистить"), tab), "SpeedButton23");
    SpeedButton23->setGeometry(218, 234, 112, 22);

    connect(SpeedButton20, &QPushButton::clicked, this, &LineTests::SpeedButton20Click);
    connect(SpeedButton19, &QPushButton::clicked, this, &LineTests::SpeedButton19Click);
    connect(SpeedButton22, &QPushButton::clicked, this, &LineTests::SpeedButton22Click);
    connect(SpeedButton21, &QPushButton::clicked, this, &LineTests::SpeedButton21Click);
    connect(SpeedButton23, &QPushButton::clicked, this, &LineTests::SpeedButton23Click);
}

void LineTests::showMessage(const QString& text) {
    showInformation(context_.console, text);
}

// Entering the tab clears both running flags, unticks the time box and zeroes both counters.
void LineTests::testTabSelected() {
    StringTestRunning = false;
    ArrayTestRunning = false;
    CheckBox5->setChecked(false);
    SpeedButton23Click();
}

void LineTests::stopTests() {
    StringTestRunning = false;
    stopArrayTest();
}

void LineTests::stopArrayTest() {
    ArrayTestRunning = false;
    if (sender_) {
        sender_->stop();
        sender_.reset();
    }
    TimerSendWord->stop();
}

// The flags are read before stopTests clears them, so the message names only the tests that were
// running.
void LineTests::portLost() {
    const bool line = StringTestRunning;
    const bool array = ArrayTestRunning;
    stopTests();
    // A test never stops by itself otherwise: the screen says why it did.
    const auto say = [this](const QString& text) {
        context_.console.newLine();
        context_.console.print(cp1251::encode(text), colour::Red);
        context_.console.newLine();
    };
    if (line)
        say(QStringLiteral("Передача строки остановлена: порт потерян"));
    if (array)
        say(QStringLiteral("Передача массива остановлена: порт потерян"));
}

// Bytes are printed raw, without CP1251 conversion, and the count grows by their length.
void LineTests::received(const std::uint8_t* bytes, std::size_t count) {
    receivedCount_ += count;
    places_.receivedCounter->setText(QString::number(receivedCount_));
    context_.console.print(std::string_view(reinterpret_cast<const char*>(bytes), count), colour::Blue);
}

// For example, "0,5" sets 500 ms and starts the timer. "0" sets 0 and leaves the timer stopped,
// and bad text returns false. Callers ignore the result.
bool LineTests::startTimer(const QString& pause) {
    const std::optional<int> interval = pauseToInterval(pause);
    if (!interval) {
        // The test stays marked as running, with no timer, until its "Стоп".
        showMessage(QStringLiteral("'%1' не является целым числом").arg(pause));
        return false;
    }
    TimerSendWord->setInterval(*interval);
    // A pause of zero sends nothing: the word goes out only on a tick.
    if (*interval > 0)
        TimerSendWord->start();
    return true;
}

// The DCD check comes first. The running check then allows at most one test at a time, so a second
// "Пуск" does nothing.
void LineTests::SpeedButton20Click() {
    if (!context_.session.dcdOn())
        return showMessage(QStringLiteral("Нет сигнала DSD"));
    if (StringTestRunning || ArrayTestRunning)
        return;
    StringTestRunning = true;
    startTimer(ComboBox9->currentText());
}

void LineTests::SpeedButton22Click() {
    if (!context_.session.dcdOn())
        return showMessage(QStringLiteral("Нет сигнала DSD"));
    if (StringTestRunning || ArrayTestRunning)
        return;
    ArrayTestRunning = true;
    // The sender is created only if none exists. Its Conditions hold references to the session
    // flags and to ArrayTestRunning, so clearing that flag pauses its writes; stopArrayTest then
    // stops it and destroys it.
    if (ComboBox10->currentText() == QLatin1String("0")) {
        if (!sender_) {
            sender_ = std::make_unique<TInfinitySenrASCII>(
                TInfinitySenrASCII::Conditions{context_.session.ctsFlag(), context_.session.ctsHandshakeFlag(),
                                               ArrayTestRunning},
                [this](const std::uint8_t* bytes, std::size_t count) {
                    return context_.console.writePort(bytes, count);
                });
        }
        return;
    }
    startTimer(ComboBox10->currentText());
}

// The timer is stopped here only if the line test is running, so this button cannot cancel a
// running array test's timer.
void LineTests::SpeedButton19Click() {
    if (!StringTestRunning)
        return;
    StringTestRunning = false;
    TimerSendWord->stop();
}

void LineTests::SpeedButton21Click() {
    if (ArrayTestRunning)
        stopArrayTest();
}

// The sent count is kept by the connection, so it is reset there; both labels are then set to "0".
void LineTests::SpeedButton23Click() {
    receivedCount_ = 0;
    context_.session.connection().resetSentCount();
    places_.receivedCounter->setText(QStringLiteral("0"));
    places_.sentCounter->setText(QStringLiteral("0"));
}

// Without DCD a tick writes nothing, but the timer keeps running, so sending resumes on a later
// tick once DCD returns.
void LineTests::TimerSendWordTimer() {
    if (!context_.session.dcdOn())
        return;
    if (StringTestRunning) {
        QString text = Edit12->text();
        if (CheckBox5->isChecked())
            text += QStringLiteral("Время:") + platform::longTime(context_.now().time());
        // The text is encoded to CP1251 and ends in CR. The same bytes are echoed in red and
        // written to the port.
        QByteArray line = QByteArray::fromStdString(cp1251::encode(text));
        line.append('\r');
        context_.console.print(std::string_view(line.constData(), static_cast<std::size_t>(line.size())), colour::Red);
        if (!context_.console.writePort(reinterpret_cast<const std::uint8_t*>(line.constData()),
                                        static_cast<std::size_t>(line.size())))
            showMessage(QStringLiteral("Oшибка записи в порт"));
    }
    // The same conditions that gate the continuous sender: CTS on and the handshake box ticked.
    if (ArrayTestRunning && context_.session.ctsOn() && context_.session.ctsHandshakeFlag()) {
        std::uint8_t block[256];
        for (int i = 0; i < 256; ++i)
            block[i] = static_cast<std::uint8_t>(i);
        context_.console.print(std::string_view(reinterpret_cast<const char*>(block), sizeof block), colour::Red);
        if (!context_.console.writePort(block, sizeof block))
            showMessage(QStringLiteral("Oшибка записи в порт"));
    }
}

} // namespace linetests
