// The window's spine on a virtual cable: start, stop, the poll, reports, the port list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstring>

#include "tests/monitor/WindowFixture.h"
#include "tests/serial/PtyPair.h"

namespace monitor {
namespace {

using serial::Operation;
using test::PortA;
using test::WindowFixture;

// Builds a QString from a UTF-8 literal; every Cyrillic expectation below goes through it, so
// captions are compared character for character.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Checks the five signs of the stopped state together: Start enabled, Stop disabled, port list
// usable, memo read-only and the poll timer idle. expectRunning checks the opposite of each one,
// so a window that is only half switched fails at least one of them.
void expectStopped(TMainForm& w) {
    EXPECT_TRUE(w.ButtonStart->isEnabled());
    EXPECT_FALSE(w.ButtonStop->isEnabled());
    EXPECT_TRUE(w.CB_Port->isEnabled());
    EXPECT_TRUE(w.Memo1->isReadOnly());
    EXPECT_FALSE(w.Timer1->isActive());
}

// While running, the memo is writable because command lines are typed into it (see the Commands
// tests), and the port list is disabled.
void expectRunning(TMainForm& w) {
    EXPECT_FALSE(w.ButtonStart->isEnabled());
    EXPECT_TRUE(w.ButtonStop->isEnabled());
    EXPECT_FALSE(w.CB_Port->isEnabled());
    EXPECT_FALSE(w.Memo1->isReadOnly());
    EXPECT_TRUE(w.Timer1->isActive());
}

// The default fixture offers one port, so the list holds exactly one entry, shown with the "Порт:"
// prefix. The version and commutator labels start with their no-data texts, and the window opens
// stopped.
TEST(StartUp, ShowsTheWindowAsDesigned) {
    WindowFixture f;
    TMainForm& w = f.open();
    EXPECT_EQ(w.windowTitle(), u("ZELview  V1.08 от 10.04.2014"));
    EXPECT_EQ(w.size(), QSize(1100, 688));
    EXPECT_EQ(w.CB_Port->count(), 1);
    EXPECT_EQ(w.CB_Port->currentText(), u("Порт:/dev/ttyUSB0"));
    EXPECT_EQ(w.findChild<QLabel*>("Label8")->text(), u("Версия ПО ЗЕЛ\t\t: нет данных"));
    EXPECT_EQ(w.findChild<QLabel*>("Label10")->text(), u("Версия ПО HARD ЗЕЛ\t: нет данных"));
    EXPECT_EQ(w.findChild<QLabel*>("Label_Commutator")->text(), u("ОТКЛЮЧЕН "));
    EXPECT_EQ(w.GB_Commutator->title(), u("Коммутатор 20"));
    EXPECT_EQ(w.GB_GenMet->title(), u("Прибор 30"));
    expectStopped(w);
}

// The 100 ms interval is the poll period, and the Lamps test counts blink durations in ticks of
// it.
TEST(Timers, ThePollIsAPreciseTimer) {
    // A coarse timer may fire up to 5 % before its 100 ms.
    WindowFixture f;
    TMainForm& w = f.open();
    EXPECT_EQ(w.Timer1->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(w.Timer1->interval(), 100);
}

// WindowFixture({}) supplies no ports, so QComboBox reports index -1. With no selection, Start
// later gives the invalid-port report.
TEST(StartUp, WithoutPortsTheListIsEmptyAndNothingSelected) {
    WindowFixture f({});
    TMainForm& w = f.open();
    EXPECT_EQ(w.CB_Port->count(), 0);
    EXPECT_EQ(w.CB_Port->currentIndex(), -1);
}

// The preset "old" text proves that Start clears the memo. The only bytes written are the start
// command ended by a carriage return. Port 0 must be set to 115200 baud, 8 data bits, no parity,
// one stop bit, no CTS flow, and DTR and RTS enabled. A successful start shows no report box.
TEST(Start, SendsExactlyTheStartCommandAndRuns) {
    WindowFixture f;
    TMainForm& w = f.open();
    w.Memo1->setPlainText("old");
    w.ButtonStartClick();
    EXPECT_EQ(f.written(), "AT@02\r");
    expectRunning(w);
    EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
    EXPECT_EQ(w.lampColours().Diod_Power, Colour::Red);
    EXPECT_EQ(w.lampColours().Diod_TxRx, Colour::Lime);
    EXPECT_TRUE(f.boxes.boxes.empty());
    EXPECT_EQ(f.cable->settings(0).baudRate, 115200u);
    EXPECT_EQ(f.cable->settings(0).dataBits, 8);
    EXPECT_EQ(f.cable->settings(0).parity, serial::Parity::None);
    EXPECT_EQ(f.cable->settings(0).stopBits, serial::StopBits::One);
    EXPECT_FALSE(f.cable->settings(0).ctsOutputFlow);
    EXPECT_EQ(f.cable->settings(0).dtrControl, serial::DtrControl::Enable);
    EXPECT_EQ(f.cable->settings(0).rtsControl, serial::RtsControl::Enable);
}

// An EBUSY failure at open gives the initialisation caption. Its text is the port name, the busy
// wording and strerror in parentheses. Because nothing opened, nothing is written, the window
// stays stopped, the power lamp stays red and Label1 keeps its no-data text.
TEST(Start, OnABusyPortReportsNoAccessAndStaysStopped) {
    WindowFixture f;
    TMainForm& w = f.open();
    f.cable->setFailure(0, Operation::Open, EBUSY);
    w.ButtonStartClick();
    ASSERT_EQ(f.boxes.boxes.size(), 1u);
    EXPECT_EQ(f.boxes.boxes[0].caption, u("Модем: Ошибка инициализации!"));
    EXPECT_EQ(f.boxes.boxes[0].text, u("/dev/ttyUSB0: Нет доступа ! COM - порт занят!\n(") +
                                         QString::fromLocal8Bit(std::strerror(EBUSY)) + ")");
    EXPECT_EQ(f.boxes.boxes[0].icon, platform::BoxIcon::Warning);
    expectStopped(w);
    EXPECT_EQ(w.lampColours().Diod_Power, Colour::Red);
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(), u("нет данных"));
    EXPECT_EQ(f.written(), "");
}

// One parameter row: the cable operation that fails after a successful open, and the exact line
// expected in debug.txt.
struct SetupFailure {
    Operation op;
    const char* logLine; // nullptr: nothing logged
};

class SetupFailures : public ::testing::TestWithParam<SetupFailure> {};

// For each setup step, an EIO failure gives the system-error report, closes the port again and
// leaves the window stopped. Clearing the failure then lets a second Start run and send only the
// start command, so the failed attempt left no residue that changes the next start.
TEST_P(SetupFailures, ReportASystemErrorCloseThePortAndAllowTheNextStart) {
    WindowFixture f;
    TMainForm& w = f.open();
    f.cable->setFailure(0, GetParam().op, EIO);
    w.ButtonStartClick();
    ASSERT_EQ(f.boxes.boxes.size(), 1u);
    EXPECT_EQ(f.boxes.boxes[0].text,
              u("/dev/ttyUSB0: Системная ошибка !\n(") + QString::fromLocal8Bit(std::strerror(EIO)) + ")");
    EXPECT_FALSE(f.cable->isOpen(0));
    expectStopped(w);
    // debug.txt lives in the fixture's directory. When a row has no log line, the file must not be
    // created at all.
    QFile log(f.dir.filePath("debug.txt"));
    if (GetParam().logLine) {
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll().toStdString(), std::string(GetParam().logLine) + "\r\n");
    } else {
        EXPECT_FALSE(log.exists());
    }
    f.cable->clearFailure(0, GetParam().op);
    w.ButtonStartClick();
    expectRunning(w);
    EXPECT_EQ(f.written(), "AT@02\r");
}

// The rows cover queue sizing, reading settings and writing settings. A failure while writing
// settings logs nothing, so that row carries nullptr.
INSTANTIATE_TEST_SUITE_P(Steps, SetupFailures,
                         ::testing::Values(SetupFailure{Operation::SetQueueSizes, "Init SetupComm GetLastError()=5"},
                                           SetupFailure{Operation::ReadSettings, "Init BuildCommDCB GetLastError()=5"},
                                           SetupFailure{Operation::WriteSettings, nullptr}));

// A debug.txt left before the window opened is truncated by the first line logged in this run. The
// second failed Start appends instead of truncating again, so exactly two identical CR LF-ended
// lines remain.
TEST(DebugLog, TruncatesOnTheFirstLineOfARunAndAppendsAfter) {
    WindowFixture f;
    {
        QFile old(f.dir.filePath("debug.txt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("from an earlier run\r\n");
    }
    TMainForm& w = f.open();
    f.cable->setFailure(0, Operation::SetQueueSizes, EIO);
    w.ButtonStartClick();
    w.ButtonStartClick();
    QFile log(f.dir.filePath("debug.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().toStdString(), "Init SetupComm GetLastError()=5\r\nInit SetupComm GetLastError()=5\r\n");
}

// With an empty list and nothing selected, Start opens no port and reports the invalid-port text
// with no port name in front.
TEST(Start, WithNoPortChosenMakesTheInvalidPortReport) {
    WindowFixture f({});
    TMainForm& w = f.open();
    w.ButtonStartClick();
    ASSERT_EQ(f.boxes.boxes.size(), 1u);
    EXPECT_EQ(f.boxes.boxes[0].caption, u("Модем: Ошибка!"));
    EXPECT_EQ(f.boxes.boxes[0].text, u("Выбран неверный COM-порт ! \n Порт не существует!"));
    expectStopped(w);
}

// The rescan in CB_PortDropDown refills the list but leaves nothing selected. Start then reports
// the invalid port prefixed with the name from the previous attempt, unlike the unprefixed text
// when no port was ever tried.
TEST(Start, AfterARescanWithoutAChoiceNamesThePreviousAttempt) {
    WindowFixture f;
    TMainForm& w = f.open();
    w.ButtonStartClick();
    w.ButtonStopClick();
    w.CB_PortDropDown();
    EXPECT_EQ(w.CB_Port->currentIndex(), -1);
    EXPECT_EQ(w.CB_Port->count(), 1);
    w.ButtonStartClick();
    ASSERT_EQ(f.boxes.boxes.size(), 1u);
    EXPECT_EQ(f.boxes.boxes[0].text, u("/dev/ttyUSB0: Выбран неверный COM-порт ! \n Порт не существует!"));
}

TEST(Stop, ClosesThePortAndKeepsTheDrawing) {
    WindowFixture f;
    TMainForm& w = f.open();
    w.ButtonStartClick();
    f.device("ZEL> LINE 2 <ZEL");
    w.Timer1Timer();
    w.ButtonStopClick();
    expectStopped(w);
    EXPECT_FALSE(f.cable->isOpen(0));
    EXPECT_EQ(w.deviceState().Line, 2);
    EXPECT_EQ(w.schematic().line(2).caption, Colour::Red);
}

// A failed queued-input query during a poll gives one report: the ClearCommError caption, with
// text naming PortA followed by strerror. The monitor then stops and the port is closed.
TEST(Poll, AFailedStatusQueryReportsAndStopsTheMonitor) {
    WindowFixture f;
    TMainForm& w = f.open();
    w.CB_Reconnect->setChecked(false); // else it waits for the device to come back
    w.ButtonStartClick();
    f.cable->setFailure(0, Operation::QueuedInput, EIO);
    w.Timer1Timer();
    ASSERT_EQ(f.boxes.boxes.size(), 1u);
    EXPECT_EQ(f.boxes.boxes[0].caption, u("LastError - Getch::ClearCommError"));
    EXPECT_EQ(f.boxes.boxes[0].text, QString(PortA) + ": " + QString::fromStdString(std::strerror(EIO)))
        << "the port is named with the system's reason";
    expectStopped(w);
    EXPECT_FALSE(f.cable->isOpen(0));
}

// The same path on a real pseudo-terminal, reached through the system provider and the Ports/Extra
// setting. The first poll on the live slave reports nothing. After the master closes, the next
// poll gives exactly one report whose text starts with the slave path, and the window stops.
TEST(Poll, ADeviceThatVanishesIsReportedOnceAndTheMonitorStops) {
    serial::testing::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const QString path = QString::fromStdString(pty.slavePath());
    serial::SystemPortProvider system;
    WindowFixture f;
    f.provider = &system;
    f.setIni(QStringLiteral("Ports/Extra"), QStringList{path});
    platform::RecordingMessageBoxes& boxes = f.boxes;
    TMainForm& w = f.open();
    w.CB_Reconnect->setChecked(false);
    w.CB_Port->setCurrentIndex(w.CB_Port->findText(u("Порт:") + path));
    w.ButtonStartClick();
    ASSERT_TRUE(w.running());
    w.Timer1Timer();
    EXPECT_TRUE(boxes.boxes.empty());
    pty.closeMaster(); // the device is gone
    w.Timer1Timer();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, u("LastError - Getch::ClearCommError"));
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(path + ": ")) << boxes.boxes[0].text.toStdString();
    expectStopped(w);
}

TEST(Poll, AppliesFramesRedrawsAndRestartsTheTimer) {
    WindowFixture f;
    TMainForm& w = f.open();
    w.ButtonStartClick();
    f.written();
    f.device("AT@02\r\r\nOK\r\nxyz ZEL> LINE 2 <ZEL\r\nZEL> MODE METER VOLTAGE <ZEL\r\n");
    w.Timer1Timer();
    EXPECT_EQ(w.deviceState().Line, 2);
    EXPECT_EQ(w.deviceState().Mode, 1);
    EXPECT_EQ(w.receiveText(), "");
    EXPECT_EQ(w.GB_GenMet->title(), u("Прибор 31"));
    EXPECT_EQ(w.findChild<QLabel*>("Label_Line2")->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(w.lampColours().Diod_TxRx, Colour::Lime);
    EXPECT_EQ(w.lampColours().Diod_Status, Colour::Red);
    EXPECT_TRUE(w.Timer1->isActive());
    w.Timer1Timer();
    EXPECT_EQ(w.lampColours().Diod_TxRx, Colour::Black);
}

// The explicit length keeps the bytes after the embedded zero, so both frames in the first read
// apply. The second read ends inside the closing tag, so mode stays 0 until "EL" arrives on the
// next poll and completes CMD_36, which sets mode 6.
TEST(Poll, EveryByteReachesTheParserOnceEvenAcrossZeroBytesAndPolls) {
    WindowFixture f;
    TMainForm& w = f.open();
    w.ButtonStartClick();
    f.device(std::string("ZEL> LINE 1 <ZEL\0ZEL> COMMUTATOR: SELECT *A_and_B* <ZEL", 56));
    f.device("ZEL> MODE CMD_36 <Z");
    w.Timer1Timer();
    EXPECT_EQ(w.deviceState().Line, 1);
    EXPECT_EQ(w.deviceState().Commutator, 1);
    EXPECT_EQ(w.deviceState().Mode, 0);
    f.device("EL");
    w.Timer1Timer();
    EXPECT_EQ(w.deviceState().Mode, 6);
}

// The 500 appended lines give 500 blocks, and the first notice makes 501. The next notice finds
// more than 500 lines, so the memo is cleared first and holds only that notice, with its leading
// space and a newline.
TEST(Poll, NoticesGoToTheMemoWhichIsClearedBeyondFiveHundredLines) {
    WindowFixture f;
    TMainForm& w = f.open();
    w.ButtonStartClick();
    for (int i = 0; i < 500; ++i)
        w.Memo1->appendPlainText("x");
    f.device("ZEL> DT_HANG <ZEL");
    w.Timer1Timer();
    EXPECT_EQ(w.Memo1->blockCount(), 501);
    f.device("ZEL> SimpleReset <ZEL");
    w.Timer1Timer();
    EXPECT_EQ(w.Memo1->toPlainText(), u(" SimpleReset\n"));
}

TEST(Poll, GsmLevelShowsItsPictureAndAMissingPictureHoldsTheRestBack) {
    WindowFixture f;
    TMainForm& w = f.open();
    w.ButtonStartClick();
    f.device("ZEL> GSM_Signal_Level = -70 <ZEL");
    w.Timer1Timer();
    ASSERT_FALSE(w.Image1->pixmap().isNull());
    EXPECT_EQ(w.Image1->size(), w.Image1->pixmap().size());

    WindowFixture g;
    g.pictureDirectory = g.dir.filePath("nowhere");
    TMainForm& v = g.open();
    v.ButtonStartClick();
    g.device("ZEL> GSM_Signal_Level = -70 <ZEL ZEL> LINE 3 <ZEL");
    v.Timer1Timer();
    EXPECT_EQ(v.deviceState().Line, 0);
    g.device("ZEL> CONNECT ON <ZEL");
    v.Timer1Timer();
    EXPECT_EQ(v.deviceState().Line, 3);
}

// One read sets the ATMEGA version label and the three generator-2 labels. Label13 reads F1 1020
// even though no frame in this read mentions F1.
TEST(Poll, VersionAndGeneratorCaptions) {
    WindowFixture f;
    TMainForm& w = f.open();
    w.ButtonStartClick();
    f.device("ZEL> VERSION_ATMEGA = 2.15 <ZEL ZEL> F2_GEN=2188 Hz T_Gen2=20 ms P_Gen2=30 ms <ZEL");
    w.Timer1Timer();
    EXPECT_EQ(w.findChild<QLabel*>("Label9")->text(), u("Версия ПО ATMEGA\t: V2.15"));
    EXPECT_EQ(w.findChild<QLabel*>("Label16")->text(), u("F2,Гц=2188"));
    EXPECT_EQ(w.findChild<QLabel*>("Label17")->text(), u("T2,мс=20"));
    EXPECT_EQ(w.findChild<QLabel*>("Label18")->text(), u("P2,мс=30"));
    EXPECT_EQ(w.findChild<QLabel*>("Label13")->text(), u("F1,Гц=1020"));
}

// The first poll plus nine more keep Diod_Line red, and the eleventh tick turns it black. After
// Stop and Start, the next poll shows it red again, while the line state of 2 survives the
// restart.
TEST(Lamps, StartResetsTheTickCountersButKeepsTheRhythm) {
    WindowFixture f;
    TMainForm& w = f.open();
    w.ButtonStartClick();
    f.device("ZEL> LINE 2 <ZEL ZEL> MODE METER INSULATION RESISTANCE <ZEL");
    w.Timer1Timer(); // Diod_Line: red for 10 ticks, then dark
    for (int i = 0; i < 9; ++i)
        w.Timer1Timer();
    EXPECT_EQ(w.lampColours().Diod_Line, Colour::Red);
    w.Timer1Timer();
    EXPECT_EQ(w.lampColours().Diod_Line, Colour::Black);
    w.ButtonStopClick();
    w.ButtonStartClick();
    w.Timer1Timer();
    EXPECT_EQ(w.lampColours().Diod_Line, Colour::Red);
    EXPECT_EQ(w.deviceState().Line, 2);
}

// ---- the port list and its memory ----

TEST(PortList, TheStoredPortIsReselectedWhenTheWindowIsShown) {
    // The stored tag is applied only when the window is shown. Right after open, the first port is
    // current; after show(), the stored PortA is selected.
    WindowFixture f({"/dev/ttyS0", PortA, "/dev/ttyUSB1"});
    f.setIni("TMainForm/CB_Port_Tag", PortA);
    TMainForm& w = f.open();
    EXPECT_EQ(w.CB_Port->currentText(), u("Порт:/dev/ttyS0"));
    w.show();
    EXPECT_EQ(w.CB_Port->currentText(), u("Порт:/dev/ttyUSB0"));
}

// A stored port that is not in the list changes nothing, so the first entry stays selected.
TEST(PortList, AnAbsentStoredPortLeavesTheFirstSelected) {
    WindowFixture f({"/dev/ttyS0", PortA});
    f.setIni("TMainForm/CB_Port_Tag", "/dev/ttyACM7");
    TMainForm& w = f.open();
    w.show();
    EXPECT_EQ(w.CB_Port->currentText(), u("Порт:/dev/ttyS0"));
}

// CB_PortChange copies the chosen port into portTag, and close() writes it to
// TMainForm/CB_Port_Tag in the INI file.
TEST(PortList, ThePickedPortIsRememberedOnClose) {
    WindowFixture f({"/dev/ttyS0", PortA});
    TMainForm& w = f.open();
    w.show();
    w.CB_Port->setCurrentIndex(1);
    w.CB_PortChange();
    EXPECT_EQ(w.portTag(), PortA);
    w.close();
    EXPECT_EQ(QSettings(f.iniPath(), QSettings::IniFormat).value("TMainForm/CB_Port_Tag"), QString(PortA));
}

// Each Ports/Extra entry is probed by opening it, and only ports that open are appended after the
// provider's list. The absent path and the one failing with EBUSY are left out. PortA, already
// listed, is not added twice.
TEST(PortList, ListsExtraPortsNamedInTheSettingsWhenTheyOpen) {
    WindowFixture f({PortA});
    auto sim = serial::VirtualCable::create();
    f.ports.add("/tmp/zel-sim", sim, 0);
    f.ports.add("/tmp/zel-busy", sim, 1);
    f.ports.listed = std::vector<std::string>{PortA};
    sim->setFailure(1, Operation::Open, EBUSY);
    f.setIni("Ports/Extra", QStringList{"/tmp/zel-sim", "/tmp/absent", "/tmp/zel-busy", PortA});
    TMainForm& w = f.open();
    QStringList items;
    for (int i = 0; i < w.CB_Port->count(); ++i)
        items << w.CB_Port->itemText(i);
    EXPECT_EQ(items, (QStringList{u("Порт:/dev/ttyUSB0"), u("Порт:/tmp/zel-sim")}));
    EXPECT_FALSE(sim->isOpen(0)); // the probe does not keep it
}

// ---- command entry ----

TEST(Commands, EnterSendsTheTranslatedLastLine) {
    // "*0312#" is sent as AT@03=12 and a lone "#" as A/, each ended by CR. Both Return and keypad
    // Enter send. The memo keeps each typed line, ended by a newline.
    WindowFixture f;
    TMainForm& w = f.open();
    w.ButtonStartClick();
    f.written();
    w.Memo1->setFocus();
    QTest::keyClicks(w.Memo1, "*0312#");
    QTest::keyClick(w.Memo1, Qt::Key_Return);
    EXPECT_EQ(f.written(), "AT@03=12\r");
    QTest::keyClicks(w.Memo1, "#");
    QTest::keyClick(w.Memo1, Qt::Key_Enter);
    EXPECT_EQ(f.written(), "A/\r");
    EXPECT_EQ(w.Memo1->toPlainText(), "*0312#\n#\n");
}

// A line with no translation sends nothing. The memo gets an error line that quotes the rejected
// text.
TEST(Commands, AnUnknownLineIsAnsweredInTheMemoAndNothingIsSent) {
    WindowFixture f;
    TMainForm& w = f.open();
    w.ButtonStartClick();
    f.written();
    QTest::keyClicks(w.Memo1, "**00#");
    QTest::keyClick(w.Memo1, Qt::Key_Return);
    EXPECT_EQ(f.written(), "");
    EXPECT_EQ(w.Memo1->toPlainText(), u("**00#\nОшибка: **00#\n"));
}

// The notice leaves the memo ending in " DT_HANG" and a newline, so typed text starts on its own
// line and only that last line is sent, as AT@21.
TEST(Commands, TypingAfterADeviceNoticeStartsOnAFreshLine) {
    WindowFixture f;
    TMainForm& w = f.open();
    w.ButtonStartClick();
    f.written();
    f.device("ZEL> DT_HANG <ZEL");
    w.Timer1Timer();
    QTest::keyClicks(w.Memo1, "*21#");
    QTest::keyClick(w.Memo1, Qt::Key_Return);
    EXPECT_EQ(f.written(), "AT@21\r");
    EXPECT_EQ(w.Memo1->toPlainText(), u(" DT_HANG\n*21#\n"));
}

// Memo1KeyPress is called directly while stopped. A valid line writes nothing and leaves the memo
// untouched, with no newline added. An empty line produces the error line quoting nothing.
TEST(Commands, WhileStoppedTheLineIsTranslatedButNothingGoesOut) {
    WindowFixture f;
    TMainForm& w = f.open();
    w.Memo1->setPlainText("00#");
    w.Memo1KeyPress('\r');
    EXPECT_EQ(f.written(), "");
    EXPECT_EQ(w.Memo1->toPlainText(), "00#");
    w.Memo1->setPlainText("");
    w.Memo1KeyPress('\r');
    EXPECT_EQ(w.Memo1->toPlainText(), u("Ошибка: \n"));
}

} // namespace
} // namespace monitor
