/*
 * Drives the script runner of a whole Vantel through its form: a script is started from a slot or
 * from the dialog, Timer2's handler is called by hand as a tick, and the test plays the modem by
 * answering between ticks. Each tick sends the next script line, waits for the modem, or ends the
 * run. The assertions check what went over the port, the progress bar, the receive mode and the
 * byte-exact protocol file in Logs. Setup writes a three-line script with an empty middle line and
 * opens the port, so each test starts with an idle runner and an open session.
 */
#include "tests/support/Child.h"
#include "tests/support/WholeVantel.h"

#include "scripts/ui/ScriptsGroup.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace scripts_ui_test {

using namespace test_support;
namespace {

using terminal::ReceiveMode;

// The protocol's records, declared again here so that a change in the program fails the test.
const std::string Header = "SCRIPT:";
// Each step in the protocol starts with this separator, followed by the line as sent with a lone
// \r; an empty script line leaves just Step + "\r".
const std::string Step = "***********\rCOMMAND:   ";

class ScriptRun : public VantelTest {
  protected:
    void SetUp() override {
        VantelTest::SetUp();
        // The protocol is written to Logs/ScriptLog.atl, so the Logs folder has to exist before
        // any run.
        QDir(dir.path()).mkpath("Logs");
        // The CR LF endings with an empty line between them give three script lines, which is why
        // Gauge1's maximum is expected to be 3.
        write("test.ats", "AT+CFUN=1\r\n\r\nat&w\r\n");
        ASSERT_TRUE(openPort());
        clearMessages();
    }
    // Slot widgets are found by an object name built from the slot number; for example, slot 2
    // gives SpeedButton_Script_2_RUN.
    QPushButton* runButton(int slot) {
        return child<QPushButton>(&form(), QStringLiteral("SpeedButton_Script_%1_RUN").arg(slot).toLatin1());
    }
    // A run takes its script name from the slot's field, so the name is set before the click; an
    // empty name is the error case tested below.
    void runSlot(int slot, const QString& name) {
        child<QLineEdit>(&form(), QStringLiteral("Edit_Script_%1").arg(slot).toLatin1())->setText(name);
        QTest::mouseClick(runButton(slot), Qt::LeftButton);
    }
    // Calls Timer2's handler directly, so each tick happens exactly when the test says, whatever
    // the timer's interval is.
    void tick() { scripts().Timer2Timer(); }
    // Reads the protocol as raw bytes, so the \r separators and the modem's bytes compare exactly.
    std::string protocol() const { return read("Logs/ScriptLog.atl"); }
};

TEST_F(ScriptRun, ThreeLinesWithAnEmptyOneAgainstTheModemGiveTheExactProtocol) {
    runSlot(1, "test.ats");
    // Starting a run switches the session to ScriptLog mode, where the modem's answers go into the
    // protocol, and starts Timer2 without sending anything yet.
    EXPECT_EQ(form().session().mode(), ReceiveMode::ScriptLog);
    EXPECT_TRUE(test_support::child<QTimer>(form(), "Timer2")->isActive());
    EXPECT_FALSE(test_support::child<QProgressBar>(form(), "Gauge1")->isHidden());
    // One unit per script line, the empty one included.
    EXPECT_EQ(test_support::child<QProgressBar>(form(), "Gauge1")->maximum(), 3);
    EXPECT_EQ(screenLine(1), "***SCRIPT BEGIN***");
    EXPECT_TRUE(sentNow().empty()) << "the first line goes out at the first tick";

    tick();
    EXPECT_EQ(sentNow(), "AT+CFUN=1\r");
    EXPECT_EQ(test_support::child<QProgressBar>(form(), "Gauge1")->value(), 1);
    tick();
    // A tick while the runner still waits for the modem's reply sends nothing and leaves the index
    // at 1.
    EXPECT_EQ(scripts().runner().scriptLineIndex(), 1u) << "no step before the modem answers";

    // answer() returns only once the session has taken the bytes, so the next tick sees the reply.
    answer("AT+CFUN=1\r\r\nOK\r\n");
    tick(); // the empty line: logged and counted, nothing sent
    EXPECT_EQ(scripts().runner().scriptLineIndex(), 2u);
    EXPECT_EQ(test_support::child<QProgressBar>(form(), "Gauge1")->value(), 2);
    // The answer after the empty line releases the next tick, which sends the last line.
    answer("\r\n+WIND: 4\r\n");
    tick();
    EXPECT_EQ(sentNow(), "at&w\r");
    tick();
    EXPECT_TRUE(test_support::child<QTimer>(form(), "Timer2")->isActive())
        << "the end waits for data after the last line";
    answer("OK\r\n");
    // This tick finds the reply to the last line and ends the run.
    tick();

    EXPECT_FALSE(test_support::child<QTimer>(form(), "Timer2")->isActive());
    EXPECT_TRUE(test_support::child<QProgressBar>(form(), "Gauge1")->isHidden());
    EXPECT_EQ(form().session().mode(), ReceiveMode::Terminal);
    // The protocol traced through: the header with the name and three \r, then for each line Step,
    // the line with \r, and whatever the modem sent before the next step; the empty line adds Step
    // + "\r" followed by the +WIND answer.
    EXPECT_EQ(protocol(), Header + "test.ats\r\r\r" + Step + "AT+CFUN=1\r" + "AT+CFUN=1\r\r\nOK\r\n" + Step + "\r" +
                              "\r\n+WIND: 4\r\n" + Step + "at&w\r" + "OK\r\n");
    // A run that ends normally shows no message box.
    EXPECT_TRUE(boxes.boxes.empty());
}

// Switching to the test tab sets the mode to Test, so the answers after it ("late" and the final
// OK) are missing from the protocol, while the runner still sends at&w and finishes.
TEST_F(ScriptRun, ATabChangeMidRunStopsTheLoggingButNotTheSteps) {
    runSlot(2, "test.ats");
    tick();
    answer("OK\r\n");
    test_support::child<QTabWidget>(form(), "PageControl1")->setCurrentIndex(3); // "ТЕСТ"
    EXPECT_EQ(form().session().mode(), ReceiveMode::Test);
    tick();
    answer("late\r\n");
    tick();
    EXPECT_EQ(sentNow(), "AT+CFUN=1\rat&w\r");
    answer("OK\r\n");
    tick();
    EXPECT_FALSE(test_support::child<QTimer>(form(), "Timer2")->isActive());
    EXPECT_EQ(form().session().mode(), ReceiveMode::Test) << "the end leaves the tab's mode alone";
    EXPECT_EQ(protocol(), Header + "test.ats\r\r\r" + Step + "AT+CFUN=1\r" + "OK\r\n" + Step + "\r" + Step + "at&w\r");
}

// With a 5 ms interval the real timer fires the ticks; the test answers OK only while
// replyReceived is false, so the run can finish only if every step, the empty one too, is released
// by a reply.
TEST_F(ScriptRun, TheRealTimerDrivesARunToItsEnd) {
    test_support::child<QTimer>(form(), "Timer2")->setInterval(5);
    runSlot(3, "test.ats");
    std::string modemSaw;
    // The modem answers whenever the runner waits for it, the empty line included.
    ASSERT_TRUE(waitFor([&] {
        modemSaw += sentNow();
        if (!scripts().runner().replyReceived())
            cable->inject(0, {'O', 'K', '\r', '\n'});
        return !test_support::child<QTimer>(form(), "Timer2")->isActive();
    }));
    // The empty line sends nothing, so the modem saw only the two commands, each ending in its own
    // \r.
    EXPECT_EQ(modemSaw, "AT+CFUN=1\rat&w\r");
    EXPECT_EQ(form().session().mode(), ReceiveMode::Terminal);
}

// A write error opens a message box; the box callback hands over a reply and ticks from inside the
// box, and that nested tick must not start the next step.
TEST_F(ScriptRun, ATickWhileAWriteFailureIsShownDoesNothing) {
    write("two.ats", "AT\r\nATI\r\n");
    // Every write on the program's side fails with EIO, so the first step's send fails.
    cable->setFailure(0, serial::Operation::Write, EIO);
    boxes.onShow = [&](const platform::RecordingMessageBoxes::Box&) {
        const std::uint8_t nothing = 0;
        // Even zero bytes count as a hand-over, so the reply is marked as received and an
        // unguarded tick would move on to ATI.
        form().session().dispatch(&nothing, 0); // a hand-over: the modem has answered
        tick();                                 // Timer2 keeps firing while the box is open
    };
    runSlot(1, "two.ats");
    tick();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{u("Oшибка записи в порт")});
    EXPECT_EQ(scripts().runner().scriptLineIndex(), 1u) << "the step is counted, the nested tick did nothing";
    // The protocol stops after the first step's separator and line; ATI never appears in it.
    EXPECT_EQ(protocol(), Header + "two.ats\r\r\r" + Step + "AT\r");
}

// Run-selected works only on a script that was chosen through the dialog button; a slot run leaves
// it refusing with a message.
TEST_F(ScriptRun, RunSelectedNeedsAFirstRunWithTheDialogAndSlotsDoNotCount) {
    runSlot(1, "test.ats");
    auto* selected = child<QPushButton>(&form(), "BitBtn_Send_Selected_Script");
    boxes.clear();
    QTest::mouseClick(selected, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(),
              std::vector<QString>{
                  u("Для выбора скрипта необходимо первый раз его выполнить кнопкой * Выполнить скрипт* !")});

    // The queued answer is what the dialog returns, so SpeedButton8 runs test.ats by its full
    // path.
    answers.push_back(path("test.ats"));
    QTest::mouseClick(child<QPushButton>(&form(), "SpeedButton8"), Qt::LeftButton);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].name, "OpenDialog2");
    EXPECT_EQ(dialogs[0].filter, u("Файл скрипта АТ команд|*.ats"));
    EXPECT_EQ(dialogs[0].initialDirectory, dir.path()) << "the start folder, where the scripts are";
    // A run from the dialog logs the full path in the header.
    EXPECT_EQ(protocol(), Header + path("test.ats").toStdString() + "\r\r\r");

    // Overwriting the log with other content shows that the rerun writes the file from the start
    // instead of appending to it.
    write("Logs/ScriptLog.atl", "old");
    QTest::mouseClick(selected, Qt::LeftButton);
    EXPECT_EQ(protocol(), Header + path("test.ats").toStdString() + "\r\r\r") << "the same script runs again";
    // No second dialog opens, because the remembered script is reused.
    EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(ScriptRun, StepsAreAtLeastTheTimerIntervalApart) {
    // A coarse timer may fire 5 % early; and a repeating timer that fired late would bring its
    // next tick closer. Timer2 is precise and counts each interval from the tick before.
    EXPECT_EQ(test_support::child<QTimer>(form(), "Timer2")->timerType(), Qt::PreciseTimer);
    runSlot(1, "test.ats");
    ASSERT_TRUE(test_support::child<QTimer>(form(), "Timer2")->isActive());
    const int interval = test_support::child<QTimer>(form(), "Timer2")->interval();
    // After 40 ms the countdown must have moved at least 40 ms, which shows the timer has been
    // running since the start.
    QTest::qWait(40);
    ASSERT_LE(test_support::child<QTimer>(form(), "Timer2")->remainingTime(), interval - 40);
    QElapsedTimer sinceTick;
    sinceTick.start();
    QMetaObject::invokeMethod(test_support::child<QTimer>(form(), "Timer2"),
                              "timeout"); // the tick as the timer delivers it
    const int remaining = test_support::child<QTimer>(form(), "Timer2")->remainingTime();
    // The remaining time must be close to a full interval counted from this tick, with 2 ms of
    // slack; for example, an interval of 1000 ms and 3 ms elapsed require at least 995 ms.
    EXPECT_GE(remaining, interval - static_cast<int>(sinceTick.elapsed()) - 2) << "counted from this tick";
    EXPECT_EQ(sentNow(), "AT+CFUN=1\r");
}

// Cancelling the dialog returns nullopt, and the run in progress keeps both its timer and its line
// index.
TEST_F(ScriptRun, ACancelledDialogLeavesTheRunningScriptAlone) {
    runSlot(1, "test.ats");
    tick();
    answers.push_back(std::nullopt);
    QTest::mouseClick(child<QPushButton>(&form(), "SpeedButton8"), Qt::LeftButton);
    EXPECT_TRUE(test_support::child<QTimer>(form(), "Timer2")->isActive());
    EXPECT_EQ(scripts().runner().scriptLineIndex(), 1u);
}

TEST_F(ScriptRun, AnEmptySlotIsReportedAndNothingRuns) {
    // An empty name still switches to ScriptLog and writes a header with an empty name before the
    // file fails to open; only the timer stays off.
    runSlot(2, "");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].icon, platform::BoxIcon::Error);
    EXPECT_EQ(boxes.boxes[0].text, u("Не задано имя файла\n(No such file or directory)"));
    EXPECT_FALSE(test_support::child<QTimer>(form(), "Timer2")->isActive());
    EXPECT_EQ(form().session().mode(), ReceiveMode::ScriptLog) << "the begin marker and the mode stay";
    EXPECT_EQ(protocol(), Header + "\r\r\r");
}

// Slots 1 to 3 map to scriptSlots[0] to [2], and the dialog answers are used in click order, so
// the middle slot gets the cancel.
TEST_F(ScriptRun, TheSlotOpenButtonsFillTheirFieldsFromTheScriptDialog) {
    auto* group = &scripts().scriptsGroup();
    answers = {path("a.ats"), std::nullopt, path("c.ats")};
    group->scriptSlots[0].Edit->setText("keep");
    group->scriptSlots[1].Edit->setText("keep");
    for (int slot = 1; slot <= 3; ++slot) {
        const QString name = QStringLiteral("SpeedButton_Script_%1_Open").arg(slot);
        QTest::mouseClick(child<QPushButton>(&form(), name.toLatin1()), Qt::LeftButton);
    }
    EXPECT_EQ(group->scriptSlots[0].Edit->text(), path("a.ats"));
    EXPECT_EQ(group->scriptSlots[1].Edit->text(), "keep") << "a cancelled dialog changes nothing";
    EXPECT_EQ(group->scriptSlots[2].Edit->text(), path("c.ats"));
    ASSERT_EQ(dialogs.size(), 3u);
    for (const auto& request : dialogs)
        EXPECT_EQ(request.name, "OpenDialog2");
}

TEST_F(ScriptRun, TheLastProtocolIsReplayedWithoutTouchingThePort) {
    write("Logs/ScriptLog.atl", "SCRIPT:x\r\r\rOK");
    QTest::mouseClick(child<QPushButton>(&form(), "SpeedButton9"), Qt::LeftButton);
    EXPECT_EQ(screenLine(0), "***PROTOCOL OF LAST SCRIPT BEGIN***");
    EXPECT_EQ(screenLine(1), "SCRIPT:x");
    EXPECT_EQ(screenLine(4), "OK***PROTOCOL OF LAST SCRIPT END***");
    EXPECT_EQ(form().screen().cursorY(), 5 * 12);
    EXPECT_TRUE(sentNow().empty());
    // Replaying leaves the receive mode unchanged.
    EXPECT_EQ(form().session().mode(), ReceiveMode::Terminal);

    // Without the log file, the replay reports the missing file by its full path with an error
    // icon.
    QFile::remove(path("Logs/ScriptLog.atl"));
    QTest::mouseClick(child<QPushButton>(&form(), "SpeedButton9"), Qt::LeftButton);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].icon, platform::BoxIcon::Error);
    EXPECT_EQ(boxes.boxes[0].text,
              u("Не удалось прочитать файл \"") + path("Logs/ScriptLog.atl") + u("\"\n(No such file or directory)"));
}

} // namespace
} // namespace scripts_ui_test
