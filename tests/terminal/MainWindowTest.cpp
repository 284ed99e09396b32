/*
 * Drives a whole Vantel through its main window while the test plays the modem on end 0 of the
 * virtual cable, injecting bytes, setting line flags and failures, and reading what was written.
 * The areas covered are start-up with and without the log folder, and opening, releasing and
 * re-taking the port. They also include line settings written or refused, received bytes on screen
 * and in the ASCII view, typed keys and counters, modem-line indicators, break, the WorkChar log
 * and its queue, and how the baud switch looks. Each fixture builds on VantelTest, which prepares
 * the folder, starts the program on a fixed clock and tests start from there. Most fixtures then
 * open virtual0 in their own SetUp.
 */
#include "tests/support/Child.h"
#include "tests/support/WholeVantel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cstring>
#include <unistd.h>

#include <cerrno>

namespace {

using namespace test_support;
using serial::Operation;

class StartUp : public VantelTest {};

// The log's name comes from the fixed clock. The port list holds the one port the virtual provider
// offers, and the prompt text sits in the edit field rather than among the items.
TEST_F(StartUp, CreatesTheWorkCharLogListsPortsAndStartsTheBlink) {
    EXPECT_TRUE(QFile::exists(dir.filePath("Logs/WorkChar/WorkCharLog_14-12-2026_10-55-03.atl")));
    EXPECT_TRUE(form().windowTitle().startsWith("Vantel    "));
    EXPECT_TRUE(form().windowTitle().endsWith(QString::fromUtf8("Версия 4.01")));
    ASSERT_EQ(test_support::child<QComboBox>(form(), "ComboBox1")->count(), 1);
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox1")->itemText(0), "virtual0");
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox1")->currentText(), QString::fromUtf8("Выбирете порт"));
    EXPECT_TRUE(test_support::child<QTimer>(form(), "Timer_Cursor")->isActive());
    // Timer1 runs only while a port is open (see PortOpening), so here it is idle, and the port
    // button stays disabled until a port has been chosen.
    EXPECT_FALSE(test_support::child<QTimer>(form(), "Timer1")->isActive());
    EXPECT_FALSE(test_support::child<QPushButton>(form(), "SpeedButton26")->isEnabled());
    EXPECT_EQ(test_support::child<QLabel>(form(), "StatusPanel3")->text(), QString::fromUtf8("Процесс: ВВОД КОМАНД"));
    EXPECT_TRUE(boxes.boxes.empty());

    // The seven other windows exist, hidden, with their captions.
    auto& w = app->windows();
    EXPECT_EQ(w.Form5->windowTitle(), QString::fromUtf8("Прием файла"));
    EXPECT_EQ(w.Form4->windowTitle(), QString::fromUtf8("Отображение вводимой информации в ASCII rjlf["));
    EXPECT_FALSE(w.Form8->isVisible());
}

class StartUpWithoutLogDirectory : public VantelTest {
  protected:
    StartUpWithoutLogDirectory() { options.workCharDirectory = false; }
};

// The single box names the log file that could not be made, and start-up goes no further: no ports
// are listed and the cursor never blinks.
TEST_F(StartUpWithoutLogDirectory, StopsAfterTheErrorMessage) {
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.contains("WorkCharLog_14-12-2026_10-55-03.atl"));
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox1")->count(), 0);
    EXPECT_FALSE(test_support::child<QTimer>(form(), "Timer_Cursor")->isActive());
}

class PortOpening : public VantelTest {};

TEST_F(PortOpening, OpensThePortAndFillsTheLists) {
    // openPort types virtual0 into ComboBox1 as a whole, which opens it.
    openPort();
    ASSERT_TRUE(form().session().isOpen());
    EXPECT_TRUE(form().session().isOpen());
    EXPECT_TRUE(form().session().readerRunning());
    EXPECT_TRUE(form().windowTitle().startsWith("Vantel    virtual0   "));
    EXPECT_EQ(test_support::child<QLabel>(form(), "StatusPanel0")->text(), QString::fromUtf8("Порт: virtual0"));
    EXPECT_EQ(test_support::child<QLabel>(form(), "StatusPanel1")->text(), "9600 8 None 1");
    EXPECT_EQ(test_support::child<QPushButton>(form(), "SpeedButton26")->text(), QString::fromUtf8("Освободить порт"));
    EXPECT_TRUE(test_support::child<QComboBox>(form(), "ComboBox2")->isEnabled());
    EXPECT_TRUE(test_support::child<QTimer>(form(), "Timer1")->isActive());
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].text.toStdString();

    // Opening again and again never duplicates list items.
    form().SpeedButton26Click();
    form().SpeedButton26Click();
    form().ComboBox1Change();
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox2")->count(), 15);
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox3")->count(), 4);
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox7")->count(), 10);
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox8")->count(), 10);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PortOpening, ATypedNameIsTriedOnlyWhenConfirmed) {
    test_support::child<QComboBox>(form(), "ComboBox1")->lineEdit()->clear();
    // Keystrokes only edit the field; nothing is opened until the name is confirmed.
    QTest::keyClicks(test_support::child<QComboBox>(form(), "ComboBox1")->lineEdit(), "virtual");
    EXPECT_TRUE(boxes.boxes.empty()) << "no prefix of the name is tried";
    // Return confirms "virtual", which the provider does not have, so exactly one opening error is
    // shown.
    QTest::keyClick(test_support::child<QComboBox>(form(), "ComboBox1"), Qt::Key_Return);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(QString::fromUtf8("Ошибка открытия порта ")));
    // Adding '0' makes virtual0, and confirming it opens the port with no further box.
    QTest::keyClick(test_support::child<QComboBox>(form(), "ComboBox1")->lineEdit(), '0');
    QTest::keyClick(test_support::child<QComboBox>(form(), "ComboBox1"), Qt::Key_Return);
    EXPECT_TRUE(form().session().isOpen());
    EXPECT_EQ(boxes.texts().size(), 1u);
}

struct OpeningFailure {
    // The operation made to fail with EIO on end 0 of the cable.
    Operation op;
    // The start of the first box that the failure must raise.
    const char* message;
};
class OpeningFailures : public PortOpening, public ::testing::WithParamInterface<OpeningFailure> {};

TEST_P(OpeningFailures, AreReportedAndOpeningGoesOn) {
    cable->setFailure(0, GetParam().op, EIO);
    openPort();
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(QString::fromUtf8(GetParam().message)))
        << boxes.boxes[0].text.toStdString();
    // Only a failed open leaves the port closed. A failure after it (reading settings, setting
    // queue sizes, purging) is reported, and the port stays open and taken.
    if (GetParam().op != Operation::Open) {
        EXPECT_TRUE(form().session().isOpen());
        EXPECT_TRUE(form().session().isOpen());
        EXPECT_EQ(test_support::child<QPushButton>(form(), "SpeedButton26")->text(),
                  QString::fromUtf8("Освободить порт"));
    } else {
        EXPECT_FALSE(form().session().isOpen());
        EXPECT_FALSE(test_support::child<QPushButton>(form(), "SpeedButton26")->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(All, OpeningFailures,
                         ::testing::Values(OpeningFailure{Operation::Open, "Ошибка открытия порта "},
                                           OpeningFailure{Operation::ReadSettings, "Ошибка открытия текущих настроек"},
                                           OpeningFailure{Operation::SetQueueSizes,
                                                          "Ошибка размера , буферов драйвера драйвера"},
                                           OpeningFailure{Operation::Purge, "Сброшен COM порт"}));

TEST_F(PortOpening, ReleaseAndTakeAgain) {
    openPort();
    // Releasing stops the reader and closes end 0; clicking again reopens the same name.
    form().SpeedButton26Click();
    EXPECT_FALSE(form().session().isOpen());
    EXPECT_FALSE(form().session().readerRunning());
    EXPECT_EQ(test_support::child<QPushButton>(form(), "SpeedButton26")->text(), QString::fromUtf8("Занять порт"));
    EXPECT_FALSE(test_support::child<QComboBox>(form(), "ComboBox2")->isEnabled());
    EXPECT_FALSE(cable->isOpen(0));
    form().SpeedButton26Click();
    EXPECT_TRUE(cable->isOpen(0));
    EXPECT_EQ(test_support::child<QPushButton>(form(), "SpeedButton26")->text(), QString::fromUtf8("Освободить порт"));
}

TEST_F(PortOpening, AFailedOpenFromTheOpenStateKeepsTheOldPortInUse) {
    openPort();
    auto* list = test_support::child<QComboBox>(form(), "ComboBox1");
    // The field gets focus and its text is replaced key by key with "absent", so Return confirms a
    // name that no port has.
    list->setFocus();
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), "absent");
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(QString::fromUtf8("Ошибка открытия порта ")));
    // The window and the port agree: the old one is open, shown and in use.
    EXPECT_TRUE(cable->isOpen(0));
    EXPECT_TRUE(form().session().readerRunning());
    EXPECT_EQ(test_support::child<QPushButton>(form(), "SpeedButton26")->text(), QString::fromUtf8("Освободить порт"));
    EXPECT_TRUE(form().windowTitle().contains("virtual0"));
    // Focus leaves the list, so the typed keys go to the terminal and not into the field.
    form().clearActiveControl();
    QTest::keyClicks(&form(), "AT");
    QTest::keyClick(&form(), Qt::Key_Return);
    // Three bytes: A, T and the carriage return that Return sends.
    EXPECT_EQ(sent(3), "AT\r");
    answer("OK");
    // The modem's OK reaches the screen, so the old port's reader still runs.
    EXPECT_EQ(screenLine(0), "OK");
}

class Settings : public VantelTest {
  protected:
    void SetUp() override {
        VantelTest::SetUp();
        openPort();
        // Drops any boxes that opening raised, so each test counts only its own.
        boxes.clear();
    }
};

TEST_F(Settings, AChangeIsWrittenThroughTheRecordOneFieldAtATime) {
    test_support::child<QComboBox>(form(), "ComboBox2")->setEditText("115200"); // a text set as a whole applies at once
    // Each change re-reads the port's record and writes back one field, so 115200 stays while
    // parity changes next.
    EXPECT_EQ(cable->settings(0).baudRate, 115200u);
    // At 115200 the baud switch offers the move down to 9600.
    EXPECT_EQ(test_support::child<QPushButton>(form(), "SpeedButton25")->text(), QString::fromUtf8("Переход на 9600"));
    test_support::child<QComboBox>(form(), "ComboBox4")->setEditText("Even");
    EXPECT_EQ(cable->settings(0).parity, serial::Parity::Even);
    EXPECT_EQ(cable->settings(0).baudRate, 115200u);
    EXPECT_EQ(test_support::child<QLabel>(form(), "StatusPanel1")->text(), "115200 8 Even 1");
    // CheckBox1 turns on CTS output flow and the RTS handshake together, and CheckBox2 unticked
    // disables DTR.
    test_support::child<QCheckBox>(form(), "CheckBox1")->setChecked(true);
    EXPECT_TRUE(cable->settings(0).ctsOutputFlow);
    EXPECT_EQ(cable->settings(0).rtsControl, serial::RtsControl::Handshake);
    EXPECT_EQ(test_support::child<QLabel>(form(), "StatusPanel2")->text(),
              QString::fromUtf8("Управление потоком: ВКЛЮЧЕНО"));
    test_support::child<QCheckBox>(form(), "CheckBox2")->setChecked(false);
    EXPECT_EQ(cable->settings(0).dtrControl, serial::DtrControl::Disable);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Settings, ATypedSpeedIsAppliedOnlyWhenConfirmed) {
    test_support::child<QComboBox>(form(), "ComboBox2")->lineEdit()->selectAll();
    QTest::keyClick(test_support::child<QComboBox>(form(), "ComboBox2")->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(test_support::child<QComboBox>(form(), "ComboBox2"), Qt::Key_Return); // "" is no number
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "'' не является целым числом");
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox2")->currentText(), "9600")
        << "the list shows the port's speed again";
    test_support::child<QComboBox>(form(), "ComboBox2")->lineEdit()->clear();
    // Typing 110 leaves the port untouched until it is confirmed. Keypad Enter confirms as Return
    // does.
    QTest::keyClicks(test_support::child<QComboBox>(form(), "ComboBox2")->lineEdit(), "110");
    EXPECT_EQ(cable->settings(0).baudRate, 9600u);
    QTest::keyClick(test_support::child<QComboBox>(form(), "ComboBox2"), Qt::Key_Enter);
    EXPECT_EQ(cable->settings(0).baudRate, 110u);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

// A setting the port refuses leaves the list (or box) showing what the port still holds.
struct RefusedSetting {
    // Names the instance through the suite's name generator, so it must be usable in a test name.
    const char* control;
    std::function<void(terminal::TForm1&)> change;
    std::function<QString(terminal::TForm1&)> shown;
    // What the list or box must show after the refusal; "ticked" and "unticked" are the texts that
    // ticked() returns.
    const char* held;
};
class RefusedSettings : public Settings, public ::testing::WithParamInterface<RefusedSetting> {};

TEST_P(RefusedSettings, LeaveTheListShowingThePortsValue) {
    // Every settings write on end 0 fails with EINVAL, whichever field the change touches.
    cable->setFailure(0, Operation::WriteSettings, EINVAL);
    GetParam().change(form());
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(QString::fromUtf8("Ошибка записи настроек ")));
    EXPECT_EQ(GetParam().shown(form()), GetParam().held);
    EXPECT_EQ(test_support::child<QLabel>(form(), "StatusPanel1")->text(), "9600 8 None 1");
    EXPECT_EQ(test_support::child<QLabel>(form(), "StatusPanel2")->text(),
              QString::fromUtf8("Управление потоком: ОТКЛЮЧЕНО"));
    EXPECT_EQ(boxes.boxes.size(), 1u) << "undoing the shown value runs no action";
}

QString listText(QComboBox* box) {
    return box->currentText();
}
// Turns a box's state into text, so lists and boxes are compared alike as one QString.
QString ticked(QCheckBox* box) {
    return box->isChecked() ? "ticked" : "unticked";
}

// The last argument names each instance after its control field.
INSTANTIATE_TEST_SUITE_P(
    All, RefusedSettings,
    ::testing::Values(
        RefusedSetting{"speed", [](auto& f) { test_support::child<QComboBox>(f, "ComboBox2")->setEditText("115200"); },
                       [](auto& f) { return listText(test_support::child<QComboBox>(f, "ComboBox2")); }, "9600"},
        RefusedSetting{"dataBits", [](auto& f) { test_support::child<QComboBox>(f, "ComboBox3")->setEditText("7"); },
                       [](auto& f) { return listText(test_support::child<QComboBox>(f, "ComboBox3")); }, "8"},
        RefusedSetting{"parity", [](auto& f) { test_support::child<QComboBox>(f, "ComboBox4")->setEditText("Even"); },
                       [](auto& f) { return listText(test_support::child<QComboBox>(f, "ComboBox4")); }, "None"},
        RefusedSetting{"stopBits", [](auto& f) { test_support::child<QComboBox>(f, "ComboBox5")->setEditText("1,5"); },
                       [](auto& f) { return listText(test_support::child<QComboBox>(f, "ComboBox5")); }, "1"},
        RefusedSetting{"handshake", [](auto& f) { test_support::child<QCheckBox>(f, "CheckBox1")->setChecked(true); },
                       [](auto& f) { return ticked(test_support::child<QCheckBox>(f, "CheckBox1")); }, "unticked"},
        RefusedSetting{"dtr", [](auto& f) { test_support::child<QCheckBox>(f, "CheckBox2")->setChecked(false); },
                       [](auto& f) { return ticked(test_support::child<QCheckBox>(f, "CheckBox2")); }, "ticked"}),
    [](const auto& p) { return std::string(p.param.control); });

TEST_F(Settings, ASpeedOutsideTheListIsShownAsThePortHoldsIt) {
    serial::LineSettings s;
    // Writes 230400 straight to the port, bypassing the window; the list learns of it only when
    // the port is taken again.
    ASSERT_TRUE(form().session().port()->readSettings(s));
    s.baudRate = 230400;
    ASSERT_TRUE(form().session().port()->writeSettings(s));
    form().SpeedButton26Click(); // release and take again: the settings are read afresh
    form().SpeedButton26Click();
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox2")->currentText(), "230400");
    // Changing parity re-reads the record and keeps the unlisted 230400 shown in the speed list.
    test_support::child<QComboBox>(form(), "ComboBox4")->setEditText("Even");
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox2")->currentText(), "230400");
}

TEST_F(Settings, ARefusedSpeedPutsTheBaudSwitchBack) {
    cable->setFailure(0, Operation::WriteSettings, EINVAL);
    test_support::child<QComboBox>(form(), "ComboBox2")->setEditText("115200");
    // The switch's text follows the port's speed, not the list's: still at 9600, it offers 115200.
    EXPECT_EQ(test_support::child<QPushButton>(form(), "SpeedButton25")->text(), QString::fromUtf8("Переход на 115200"))
        << "the port is still at 9600";
}

TEST_F(Settings, FailuresOfReadAndWriteAreReported) {
    cable->setFailure(0, Operation::WriteSettings, EINVAL);
    test_support::child<QComboBox>(form(), "ComboBox3")->setEditText("7");
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(QString::fromUtf8("Ошибка записи настроек ")));
    cable->clearFailure(0, Operation::WriteSettings);
    boxes.clear();
    cable->setFailure(0, Operation::ReadSettings, EIO);
    // A failed read before the write gives exactly two boxes, the read error and then the
    // port-parameters error, and no write error.
    test_support::child<QComboBox>(form(), "ComboBox3")->setEditText("6");
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8("Ошибка чтения настроек "));
    EXPECT_EQ(boxes.boxes[1].text, QString::fromUtf8("Ошибка чтеня параметров порта"));
}

TEST_F(Settings, BaudSwitchDoesNothingWithoutCts) {
    // The fresh cable has CTS off, so the switch writes nothing and starts no timer.
    test_support::child<QPushButton>(form(), "SpeedButton25")->click();
    EXPECT_TRUE(cable->takeWritten(0).empty());
    EXPECT_FALSE(test_support::child<QTimer>(form(), "Timer_ChangeSpped115200_9600")->isActive());
}

TEST_F(Settings, BaudSwitchSendsTheCommandAndFollowsHalfASecondLater) {
    test_support::child<QComboBox>(form(), "ComboBox2")->setEditText("115200");
    // The first flag is CTS; the Timer1 poll copies the lines into the session.
    cable->setModemLines(0, {true, false, false, false});
    form().Timer1Timer();
    ASSERT_TRUE(form().session().ctsOn());
    test_support::child<QPushButton>(form(), "SpeedButton25")->click();
    // 12 bytes, AT+IPR=9600 and CR. The list already says 9600, but the port waits for the timer.
    EXPECT_EQ(sent(12), "AT+IPR=9600\r");
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox2")->currentText(), "9600");
    EXPECT_EQ(test_support::child<QPushButton>(form(), "SpeedButton25")->text(),
              QString::fromUtf8("Переход на 115200"));
    EXPECT_EQ(cable->settings(0).baudRate, 115200u) << "the port follows only on the timer";
    EXPECT_TRUE(test_support::child<QTimer>(form(), "Timer_ChangeSpped115200_9600")->isActive());
    // Calling the handler stands in for the half second: the port goes to 9600 and the timer
    // stops.
    form().Timer_ChangeSpped115200_9600Timer();
    EXPECT_EQ(cable->settings(0).baudRate, 9600u);
    EXPECT_FALSE(test_support::child<QTimer>(form(), "Timer_ChangeSpped115200_9600")->isActive());
    test_support::child<QPushButton>(form(), "SpeedButton25")->click();
    // At 9600 the next click asks the modem back to 115200, which is 14 bytes with the CR.
    EXPECT_EQ(sent(14), "AT+IPR=115200\r");
}

class Receiving : public VantelTest {
  protected:
    void SetUp() override {
        VantelTest::SetUp();
        openPort();
    }
};

TEST_F(Receiving, ABurstIsShownInOrder) {
    std::string burst;
    // 1000 letters, A to Z repeating, with no control byte among them, so they fill the screen row
    // after row.
    for (int i = 0; i < 1000; ++i)
        burst.push_back(static_cast<char>('A' + i % 26));
    cable->inject(0, bytes(burst));
    // The ASCII view adds one line per byte, so 1000 lines means the whole burst has been handed
    // over.
    ASSERT_TRUE(waitFor([&] { return form().asciiLines().lineCount() == 1000; }));
    std::string shown;
    for (int line = 0; line < 21; ++line) {
        auto l = form().screen().lineBytes(line);
        shown.append(l.begin(), l.end());
    }
    EXPECT_EQ(shown.substr(0, 1000), burst);
    // Every hand-over counts as a reply of the modem.
    EXPECT_GE(form().session().replies(), 1u);
}

TEST_F(Receiving, TheTestTabCountsWhatArrivesAfterTheSwitch) {
    cable->inject(0, bytes("before"));
    // Six lines for the six bytes of "before".
    ASSERT_TRUE(waitFor([&] { return form().asciiLines().lineCount() == 6; }));
    // Index 3 is the test tab; switching to it sets the Test receive mode and clears the screen.
    test_support::child<QTabWidget>(form(), "PageControl1")->setCurrentIndex(3);
    EXPECT_EQ(form().session().mode(), terminal::ReceiveMode::Test);
    EXPECT_EQ(test_support::child<QLabel>(form(), "StatusPanel3")->text(), QString::fromUtf8("Процесс: ТЕСТ"));
    EXPECT_EQ(form().screen().cursorX(), 0) << "the test tab clears the screen";
    cable->inject(0, bytes("after!!"));
    // Edit13 counts only the 7 bytes of "after!!", not the 6 that came before the switch.
    ASSERT_TRUE(waitFor([&] { return test_support::child<QLineEdit>(form(), "Edit13")->text() == "7"; }));
    // Blue text for the test tab.
    const QImage& picture = form().screen().render();
    bool blue = false;
    // Characters are 8 by 12 pixels, so 56 by 12 is exactly where the 7 characters of "after!!"
    // sit on the first line.
    for (int x = 0; x < 56; ++x)
        for (int y = 0; y < 12; ++y)
            blue |= qBlue(picture.pixel(x, y)) > 200 && qRed(picture.pixel(x, y)) < 100;
    EXPECT_TRUE(blue);
}

TEST_F(Receiving, SelectingTheFirstTabWithNoPortReportsThePurge) {
    form().SpeedButton26Click();
    // Tab 1 comes first, so that selecting index 0 is a change and runs its purge, which finds no
    // port.
    test_support::child<QTabWidget>(form(), "PageControl1")->setCurrentIndex(1);
    boxes.clear();
    test_support::child<QTabWidget>(form(), "PageControl1")->setCurrentIndex(0);
    EXPECT_EQ(boxes.texts(), std::vector<QString>{QString::fromUtf8("Сброшен COM порт")});
}

TEST_F(Receiving, ReleasingWhileDataPourInEndsTheReader) {
    std::atomic<bool> pouring{true};
    // A second thread plays a modem that pours 512-byte chunks every 200 µs.
    std::thread modem([&] {
        std::vector<std::uint8_t> chunk(512, 'r');
        while (pouring) {
            cable->inject(0, chunk);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // The result is ignored: all that matters is that data are flowing when the release comes.
    waitFor([&] { return form().asciiLines().lineCount() > 2000; });
    form().SpeedButton26Click();
    EXPECT_FALSE(form().session().readerRunning());
    // One turn lets hand-overs already posted land; after that, the count must stay put through
    // twenty more turns.
    QCoreApplication::processEvents();
    const auto shown = form().asciiLines().lineCount();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    EXPECT_EQ(form().asciiLines().lineCount(), shown) << "nothing is read after the release";
    // The thread stops before the fixture ends, so it never injects into a cable being torn down.
    pouring = false;
    modem.join();
}

TEST_F(Receiving, AVanishedDeviceIsReportedOnceAndThePortIsReleased) {
    form().show();
    form().session().setReopenAutomatically(false); // as with "Переподключать автоматически" off
    // The failing wait makes the reader see the device as gone once it is woken.
    cable->setFailure(0, Operation::Wait, EIO);
    cable->inject(0, bytes("x")); // wakes the waiting reader, which now finds the device gone
    ASSERT_TRUE(waitFor([&] { return !boxes.boxes.empty(); }));
    EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8("Ошибка потока при чтении из COM порта №5"));
    // Everything shown says the port is gone.
    EXPECT_FALSE(form().session().isOpen());
    EXPECT_FALSE(cable->isOpen(0));
    EXPECT_EQ(test_support::child<QPushButton>(form(), "SpeedButton26")->text(), QString::fromUtf8("Занять порт"));
    EXPECT_FALSE(form().windowTitle().contains("virtual0"));
    EXPECT_FALSE(test_support::child<QComboBox>(form(), "ComboBox2")->isEnabled());
    // Keys typed afterwards raise no box: the status bar says there is no port.
    form().activateWindow();
    form().clearActiveControl();
    QTest::keyClicks(&form(), "ATZ");
    QTest::keyClick(&form(), Qt::Key_Return);
    // A 50 ms turn lets any box the keys might raise appear before the boxes are counted.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(test_support::child<QLabel>(form(), "StatusPanel3")->text(), QString::fromUtf8("Порт не открыт"));
    // Taking the port again works once the device is back.
    cable->clearFailure(0, Operation::Wait);
    // click() needs the button visible and enabled, which the form().show() above gives.
    click("SpeedButton26");
    EXPECT_TRUE(cable->isOpen(0));
    answer("OK");
    EXPECT_EQ(screenLine(0), "OK") << "what came before the loss was purged";
}

class Transmit : public VantelTest {
  protected:
    void SetUp() override {
        VantelTest::SetUp();
        openPort();
        // Shown and active with no control focused, so key presses reach the terminal and go out
        // on the port.
        form().show();
        form().activateWindow();
        form().clearActiveControl();
    }
};

TEST_F(Transmit, TypedKeysGoOutOneByteAtATime) {
    QTest::keyClicks(&form(), "AT");
    QTest::keyClick(&form(), Qt::Key_Return);
    // Ctrl+Z, Escape and Backspace go out as 0x1A, 0x1B and 0x08; with A, T and CR that makes six
    // bytes, each one counted.
    QTest::keyClick(&form(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&form(), Qt::Key_Escape);
    QTest::keyClick(&form(), Qt::Key_Backspace);
    EXPECT_EQ(sent(6), std::string("AT\r\x1A\x1B\b"));
    EXPECT_EQ(form().session().connection().sentCount(), 6u);
    EXPECT_EQ(form().asciiLines().lineCount(), 0u) << "nothing is echoed locally";
}

TEST_F(Transmit, KeysStayInAFocusedControl) {
    test_support::child<QComboBox>(form(), "ComboBox3")->setFocus();
    // A focused list keeps the key; nothing is written.
    QTest::keyClick(test_support::child<QComboBox>(form(), "ComboBox3"), Qt::Key_X);
    EXPECT_TRUE(cable->takeWritten(0).empty());
}

TEST_F(Transmit, AWriteHeldByTheHandshakeGivesUp) {
    test_support::child<QCheckBox>(form(), "CheckBox1")->setChecked(true); // CTS/RTS on, and CTS stays off
    boxes.clear();
    // With CTS never on, the write waits, gives up and shows its one error box.
    form().sendTypedByte('x');
    EXPECT_EQ(boxes.texts(), std::vector<QString>{QString::fromUtf8("Oшибка записи в порт")});
}

TEST_F(Transmit, TheCountersCannotBeEditedAndCountEveryByteOffered) {
    selectTab(3);
    auto* counter = test_support::child<QLineEdit>(form(), "Edit14");
    counter->setFocus();
    // Letters typed into the read-only counter leave it at 0.
    QTest::keyClicks(counter, "abc");
    EXPECT_EQ(counter->text(), "0");
    form().clearActiveControl();
    form().sendTypedByte('x');
    EXPECT_EQ(sent(1), "x");
    EXPECT_TRUE(boxes.boxes.empty());
    // The counter's text follows a frame after the write, hence the wait.
    EXPECT_TRUE(waitFor([&] { return counter->text() == "1"; })) << counter->text().toStdString();
    EXPECT_TRUE(test_support::child<QLineEdit>(form(), "Edit13")->isReadOnly());
}

// The counter's text is set at most once a frame, and not while it is out of sight (the window
// hidden): then it is right the moment the window comes back.
TEST_F(Transmit, TheSentCounterIsSetOnceAFrameAndWhenItComesIntoSight) {
    selectTab(3);
    auto* counter = test_support::child<QLineEdit>(form(), "Edit14");
    int texts = 0;
    QObject::connect(counter, &QLineEdit::textChanged, counter, [&] { ++texts; });
    // Twenty bytes in one turn must give one text change, from 0 straight to 20.
    for (int i = 0; i < 20; ++i)
        form().sendTypedByte('x');
    EXPECT_EQ(sent(20).size(), 20u);
    ASSERT_TRUE(waitFor([&] { return counter->text() == "20"; })) << counter->text().toStdString();
    EXPECT_EQ(texts, 1) << "twenty bytes in one turn, set more than once";

    form().hide();
    // ATI and its CR are 4 bytes, which makes 24.
    form().Send_AT_Command("ATI");
    QCoreApplication::processEvents();
    EXPECT_EQ(texts, 1) << "set out of sight";
    form().show();
    // show() alone must set the text, with no turn of the event loop in between.
    EXPECT_EQ(counter->text(), "24") << "not right when it came into sight";
}

TEST_F(Transmit, IndicatorsFollowTheLines) {
    auto colour = [](QLineEdit* box) { return box->property("indicatorColour").value<QColor>(); };
    // Four line flags, shown by Edit1 to Edit4: yellow or cyan when on, black when off.
    cable->setModemLines(0, {true, false, true, true});
    form().Timer1Timer();
    EXPECT_EQ(colour(test_support::child<QLineEdit>(form(), "Edit1")), QColor(255, 255, 0));
    EXPECT_EQ(colour(test_support::child<QLineEdit>(form(), "Edit2")), QColor(Qt::black));
    EXPECT_EQ(colour(test_support::child<QLineEdit>(form(), "Edit3")), QColor(255, 255, 0));
    EXPECT_EQ(colour(test_support::child<QLineEdit>(form(), "Edit4")), QColor(0, 255, 255));
    EXPECT_TRUE(form().session().ctsOn());
    EXPECT_TRUE(form().session().dcdOn());
    // An empty set turns every line off.
    cable->setModemLines(0, {});
    form().Timer1Timer();
    EXPECT_EQ(colour(test_support::child<QLineEdit>(form(), "Edit4")), QColor(Qt::black));
    EXPECT_FALSE(form().session().dcdOn());
    // The status clock shows the fixed time.
    EXPECT_TRUE(
        test_support::child<QLabel>(form(), "StatusPanel4")->text().startsWith(QString::fromUtf8("Время: 10:55:03")));
    // Releasing the port turns the indicators black.
    form().SpeedButton26Click();
    EXPECT_EQ(colour(test_support::child<QLineEdit>(form(), "Edit1")), QColor(Qt::black));
}

TEST_F(Transmit, BreakIsHeldAndReleased) {
    test_support::child<QCheckBox>(form(), "CheckBox4")->setChecked(true);
    EXPECT_TRUE(cable->breakOn(0));
    test_support::child<QCheckBox>(form(), "CheckBox4")->setChecked(false);
    EXPECT_FALSE(cable->breakOn(0));
    // With SetBreak failing, ticking and unticking each raise their own box, in that order.
    cable->setFailure(0, Operation::SetBreak, EIO);
    boxes.clear();
    test_support::child<QCheckBox>(form(), "CheckBox4")->setChecked(true);
    test_support::child<QCheckBox>(form(), "CheckBox4")->setChecked(false);
    EXPECT_EQ(boxes.texts(), (std::vector<QString>{QString::fromUtf8("Сигнал Break не выставлен"),
                                                   QString::fromUtf8("Сигнал Break не сброшен")}));
}

TEST_F(Transmit, AltXEndsTheProgramAndReleasesThePort) {
    ASSERT_TRUE(cable->isOpen(0));
    // An application-wide Alt+X works from any of the program's windows. Triggering it closes the
    // port, hides the window and ends the reader.
    EXPECT_EQ(test_support::child<QAction>(form(), "AltX1")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    EXPECT_EQ(test_support::child<QAction>(form(), "AltX1")->shortcutContext(), Qt::ApplicationShortcut);
    test_support::child<QAction>(form(), "AltX1")->trigger();
    EXPECT_FALSE(cable->isOpen(0));
    EXPECT_FALSE(form().isVisible());
    EXPECT_FALSE(form().session().readerRunning());
}

class Logs : public VantelTest {};

TEST_F(Logs, TheWorkCharLogHoldsExactlyThePrintedBytes) {
    // Six bytes including a NUL and 0xFF; the length is passed so that the NUL does not cut the
    // array short.
    form().TerminalPrint(QByteArray("AT\r\n\0\xFF", 6), Qt::black);
    form().TerminalPrint(QByteArray("OK"), Qt::red);
    // Printed bytes are queued, and flushing writes them before the file is read.
    form().flushWorkCharLog();
    QFile log(form().workCharLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Colours never reach the file: only the bytes, in the order they were printed.
    EXPECT_EQ(log.readAll(), QByteArray("AT\r\n\0\xFFOK", 8));
}

TEST_F(Logs, HelpPagesPrintTitleAndText) {
    QDir(dir.path()).mkpath("Menu/Contane");
    QFile page(dir.filePath("Menu/Contane/COM.atm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // CR LF pairs end the lines.
    page.write("line one\r\nline two\r\n");
    page.close();
    form().showHelpPage("COM.atm", QString::fromUtf8("***НАСТРОЙКИ COM ПОРТА***"));
    auto line = [&](int n) {
        auto b = form().screen().lineBytes(n);
        std::string s(b.begin(), b.end());
        return s.substr(0, s.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(line(0), "***\xCD\xC0\xD1\xD2\xD0\xCE\xC9\xCA\xC8 COM \xCF\xCE\xD0\xD2\xC0***");
    EXPECT_EQ(line(1), "line one");
    EXPECT_EQ(line(2), "line two");

    ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Lines of 30 a's and 30 b's ended by LF alone. The cursor never returns, so the 48-column
    // line holds the 30 a's and the first 18 b's, and the rest wrap.
    page.write(QByteArray(30, 'a') + "\n" + QByteArray(30, 'b') + "\n");
    page.close();
    form().showHelpPage("COM.atm", "T");
    EXPECT_EQ(line(1), std::string(30, 'a') + std::string(18, 'b')) << "LF alone runs the lines together";
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Logs, AMissingHelpPageLeavesAClearedScreenAndTheBoxNamesTheFile) {
    // Junk on screen first, to show that the page clears it even when the file is missing.
    form().TerminalPrint(QByteArray("junk"), Qt::black);
    form().showHelpPage("Avtor.atm", QString::fromUtf8("***АВТОР***"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const QString& box = boxes.boxes[0].text;
    EXPECT_TRUE(box.startsWith(QString::fromUtf8("Нету файла с информацией\n"))) << box.toStdString();
    EXPECT_TRUE(box.contains(dir.filePath("Menu/Contane/Avtor.atm"))) << box.toStdString();
    // The box carries the system's text for ENOENT, taken from strerror in the local encoding.
    EXPECT_TRUE(box.contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << box.toStdString();
    EXPECT_EQ(form().screen().cursorX(), 0);
    EXPECT_EQ(form().screen().cursorY(), 0);
}

// The WorkChar log on a file system that refuses data for a while (a full disk).
class FullDisk : public VantelTest {
  protected:
    void SetUp() override {
        // Runs on the services before start, so the WorkChar log writes through this function:
        // every write fails with ENOSPC while diskFull is set, and goes to the file otherwise.
        options.customize = [this](terminal::VantelServices& services) {
            services.workCharWriter = [this](int fd, const void* bytes, std::size_t count) -> ssize_t {
                if (diskFull) {
                    errno = ENOSPC;
                    return -1;
                }
                return ::write(fd, bytes, count);
            };
        };
        VantelTest::SetUp();
        openPort();
    }
    QByteArray logContents() {
        QFile log(form().workCharLogPath());
        // An empty array when the log cannot be opened.
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }
    std::atomic<bool> diskFull{false};
};

TEST_F(FullDisk, IsReportedOncePerEpisodeWhileTheScreenShowsEverything) {
    form().TerminalPrint(QByteArray("before\r"), Qt::black);
    // "before" is on disk before the disk fills.
    form().flushWorkCharLog();
    diskFull = true;
    // 100000 bytes in 1000-byte chunks, as the reader hands them over.
    std::string burst;
    for (int i = 0; i < 100000; ++i)
        burst.push_back(static_cast<char>('a' + i % 26));
    // 100 separate injections of 1000 bytes each.
    for (std::size_t at = 0; at < burst.size(); at += 1000)
        cable->inject(0, bytes(burst.substr(at, 1000)));
    // 100000 received bytes means every chunk has reached the window.
    ASSERT_TRUE(waitFor([&] { return form().session().receivedBytes() == burst.size(); }));
    form().flushWorkCharLog();

    // One box for the whole episode, however many writes failed.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8("Ошибка ввода/вывода %1: %2\n%3")
                                       .arg(ENOSPC)
                                       .arg(QString::fromLocal8Bit(std::strerror(ENOSPC)), form().workCharLogPath()));
    // The screen and the ASCII view show the burst to its last byte.
    auto last = form().screen().lineBytes(form().screen().cursorY() / 12);
    const std::size_t onLastLine = static_cast<std::size_t>(form().screen().cursorX() / 8);
    EXPECT_EQ(std::string(last.begin(), last.begin() + static_cast<long>(onLastLine)),
              burst.substr(burst.size() - onLastLine));
    // The ASCII view empties itself now and then; its last thousand lines are the burst's end.
    terminal::AsciiViewModel& ascii = form().asciiLines();
    // Whatever size the view was left at after emptying itself, its last thousand lines map one to
    // one onto the burst's last bytes.
    ASSERT_GE(ascii.lineCount(), 1000u);
    for (std::size_t i = 0; i < 1000; ++i) {
        const std::uint8_t byte = static_cast<std::uint8_t>(burst[burst.size() - 1000 + i]);
        ASSERT_EQ(ascii.lineText(ascii.lineCount() - 1000 + i), QString::number(byte) + "  " + QChar(byte)) << i;
    }
    EXPECT_EQ(logContents(), QByteArray("before\r")) << "what the log held stays";

    // Room again: the next flush writes everything that was held back.
    diskFull = false;
    // The queue kept all 100000 bytes, so the file now has everything in order.
    form().flushWorkCharLog();
    EXPECT_FALSE(form().workCharLogFailing());
    EXPECT_EQ(logContents(), QByteArray("before\r") + QByteArray::fromStdString(burst));

    // A new episode is reported again.
    diskFull = true;
    form().TerminalPrint(QByteArray("more"), Qt::black);
    form().flushWorkCharLog();
    // Two flushes within one episode still add only a single box.
    form().flushWorkCharLog();
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST(WorkCharLogQueue, KeepsWhatAPartialWriteLeftAndDropsOnlyBeyondItsLimit) {
    QTemporaryDir dir;
    std::size_t allowed = 10; // the file system takes 10 bytes, then refuses
    // The writer lets 10 bytes through in all, then fails with EFBIG.
    terminal::WorkCharLog log([&](int fd, const void* bytes, std::size_t count) -> ssize_t {
        if (allowed == 0) {
            errno = EFBIG;
            return -1;
        }
        const std::size_t n = std::min(count, allowed);
        allowed -= n;
        return ::write(fd, bytes, n);
    });
    const QString path = dir.filePath("log.atl");
    ASSERT_EQ(log.create(path), 0);
    const std::string data(25, 'x');
    EXPECT_EQ(log.append(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), 0);
    // The flush writes 10 of the 25 bytes and meets the refusal, so 15 stay queued.
    EXPECT_EQ(log.flush(), EFBIG) << "the first refusal starts an episode";
    EXPECT_EQ(log.queued(), 15u);
    EXPECT_EQ(log.flush(), 0) << "the same episode is not reported again";
    // With room for 100 bytes the 15 go out, the episode ends, and the file holds all 25.
    allowed = 100;
    EXPECT_EQ(log.flush(), 0);
    EXPECT_FALSE(log.failing());
    EXPECT_EQ(QFileInfo(path).size(), 25);

    allowed = 0;
    // The queue is empty again. MaxQueued + 5 bytes with nothing written keep MaxQueued and count
    // the 5 beyond it as dropped, and this append reports EFBIG itself.
    std::vector<std::uint8_t> big(terminal::WorkCharLog::MaxQueued + 5, 'y');
    EXPECT_EQ(log.append(big.data(), big.size()), EFBIG);
    EXPECT_EQ(log.queued(), terminal::WorkCharLog::MaxQueued);
    EXPECT_EQ(log.dropped(), 5u);
}

class DisabledLook : public VantelTest {};

// Whether a picture of the button holds any strongly coloured (green or blue) pixel.
bool hasColouredText(QWidget* widget) {
    const QImage picture = widget->grab().toImage();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Greys have a saturation near 0, so a pixel that is both saturated and bright enough
            // counts as coloured.
            if (c.saturation() > 120 && c.value() > 60)
                return true;
        }
    return false;
}

TEST_F(DisabledLook, TheBaudSwitchIsGreyedWhileDisabledAndColouredWhenEnabled) {
    form().show();
    ASSERT_FALSE(test_support::child<QPushButton>(form(), "SpeedButton25")->isEnabled());
    EXPECT_FALSE(hasColouredText(test_support::child<QPushButton>(form(), "SpeedButton25")));
    // The disabled text colour is the application's own for that widget, not one set on the
    // button.
    EXPECT_EQ(test_support::child<QPushButton>(form(), "SpeedButton25")
                  ->palette()
                  .color(QPalette::Disabled, QPalette::ButtonText),
              QApplication::palette(test_support::child<QPushButton>(form(), "SpeedButton25"))
                  .color(QPalette::Disabled, QPalette::ButtonText));
    openPort();
    ASSERT_TRUE(test_support::child<QPushButton>(form(), "SpeedButton25")->isEnabled());
    // An open port enables the switch, and its text turns coloured.
    EXPECT_TRUE(hasColouredText(test_support::child<QPushButton>(form(), "SpeedButton25")));
    form().SpeedButton26Click(); // released: disabled again
    EXPECT_FALSE(hasColouredText(test_support::child<QPushButton>(form(), "SpeedButton25")));
}

} // namespace
