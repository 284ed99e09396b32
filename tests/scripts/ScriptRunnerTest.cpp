/*
 * Drives scripts::ScriptRunner through a FakeHost and a temporary directory, checking what reaches
 * the port, the screen trace, the gauge, the mode and the protocol file Logs/ScriptLog.atl. Ticks
 * are made by hand with RunScriptStep. Modem data comes through receive, which logs it only in
 * ScriptLog mode but always bumps the shared reply counter. The tests show that the first line
 * goes out at the first tick, while each later step, and the end, need the counter to have moved
 * since the previous step. Further tests cover failed starts, failed writes, nested ticks, tab
 * changes and the replay of the last protocol.
 */
#include "CaseTitle.h"
#include "FakeHost.h"
#include "tests/support/TempDir.h"

#include "scripts/ScriptLogReplay.h"
#include "scripts/ScriptRunner.h"

#include <gtest/gtest.h>

#include <atomic>

using test_support::TempDir;

namespace scripts_test {
namespace {

using scripts::Message;
using scripts::MessageKind;
using scripts::ScriptName;

// Declared again here so that a changed text in the program fails the test.
const std::string WritePortFailed = "O"
                                    "шибка записи в порт"; // Latin O
// Shown by runSelectedScript when no run through the chooser has happened yet.
const std::string NoScriptChosenYet =
    "Для выбора скрипта необходимо первый раз его выполнить кнопкой * Выполнить скрипт* !";
// Prefix the protocol gets before every executed script line, empty lines included; the expected
// files below are built from it.
const std::string Step = "***********\rCOMMAND:   ";

class ScriptRunnerTest : public ::testing::Test {
  protected:
    // The protocol file is created inside Logs, so without this folder every start reports an
    // error, as MissingLogsDirectoryIsReportedAndNothingIsLogged shows by removing it.
    ScriptRunnerTest() { dir.makeDir("Logs"); }

    // Writes the script into the temporary directory and gives the same name to both fields of
    // ScriptName; HeaderHoldsTheNameAsGiven shows that the protocol header copies the first field
    // unchanged.
    ScriptName script(const std::string& name, std::string_view bytes) {
        dir.write(name, bytes);
        return {name, name};
    }
    // What the reader thread and the dispatcher do with a chunk of received data.
    void receive(std::string_view bytes) {
        // Only in ScriptLog mode is the chunk printed in black and appended to the protocol, so
        // data that arrives on another tab, or after the run has ended, reaches neither.
        if (host.mode == Mode::ScriptLog) {
            host.print(bytes, colour::Black);
            runner.logReceived(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        }
        // Counted in every mode; a step after the first one goes ahead only when this counter has
        // moved since the previous step.
        ++reply;
    }
    // Ticks until the run is over, answering "OK" after every tick.
    void runToEnd(int maxTicks = 100) {
        // The cap of 100 ticks keeps a runner that never finishes from hanging the test, and the
        // loop stops as soon as running() turns false.
        for (int i = 0; i < maxTicks && runner.running(); ++i) {
            runner.RunScriptStep();
            // Answering after each tick gives the next tick the fresh data it needs, so the lines
            // go out on consecutive ticks.
            receive("OK\r\n");
        }
    }
    std::string protocol() const { return dir.read("Logs/ScriptLog.atl"); }

    TempDir dir;
    FakeHost host;
    std::atomic<std::uint64_t> reply{0}; // the session's count of hand-overs
    // Declared last so that dir, host and reply, which the runner refers to, are constructed
    // first; host fills both of the runner's first two parameters.
    scripts::ScriptRunner runner{host, host, reply, dir.path()};
};

TEST_F(ScriptRunnerTest, ThreeLineScriptAdvancesOnlyAfterAnswersAndLogsExactly) {
    runner.StartScriptRun(script("test.ats", "AT+CFUN=1\r\n\r\nat&w\r\n"));
    EXPECT_EQ(host.trace, "[nl]***SCRIPT BEGIN***[nl]");
    EXPECT_EQ(host.mode, Mode::ScriptLog);
    EXPECT_TRUE(host.timer);
    EXPECT_TRUE(host.gaugeVisible);
    EXPECT_EQ(host.gaugeMax, 3);
    EXPECT_TRUE(host.writtenTexts().empty()) << "the first line waits for the first tick";

    // Data that arrives before the first tick is logged under the header, but the first line does
    // not wait for it.
    receive("boot\r\n");
    runner.RunScriptStep();
    EXPECT_EQ(host.writtenTexts(), std::vector<std::string>{"AT+CFUN=1\r"});
    EXPECT_EQ(host.gaugePosition, 1);
    // After the step the received flag is false, so the next two ticks, which have no new data,
    // leave the index at 1.
    EXPECT_FALSE(runner.replyReceived());

    runner.RunScriptStep();
    runner.RunScriptStep();
    EXPECT_EQ(runner.scriptLineIndex(), 1u) << "no step without data from the modem";

    // The echo and the OK arrive as one chunk, and one chunk is enough to allow the next step.
    receive("AT+CFUN=1\r\r\nOK\r\n");
    runner.RunScriptStep(); // the empty line: a step that sends nothing
    EXPECT_EQ(host.writtenTexts().size(), 1u);
    EXPECT_EQ(runner.scriptLineIndex(), 2u);
    EXPECT_EQ(host.gaugePosition, 2);

    // Right after a step, even one that sent nothing, the runner again waits for data.
    runner.RunScriptStep();
    EXPECT_EQ(runner.scriptLineIndex(), 2u);
    receive("\r\n+WIND: 4\r\n");
    runner.RunScriptStep();
    EXPECT_EQ(host.writtenTexts(), (std::vector<std::string>{"AT+CFUN=1\r", "at&w\r"}));

    runner.RunScriptStep();
    EXPECT_TRUE(runner.running()) << "the end needs one more arrival of data";
    receive("OK\r\n");
    runner.RunScriptStep();

    // The end turns off the timer and the gauge, switches back to Terminal, clears the focus once,
    // closes the protocol and drops the lines.
    EXPECT_FALSE(runner.running());
    EXPECT_FALSE(host.timer);
    EXPECT_FALSE(host.gaugeVisible);
    EXPECT_EQ(host.mode, Mode::Terminal);
    EXPECT_EQ(host.focusCleared, 1);
    EXPECT_FALSE(runner.protocolOpen());
    EXPECT_TRUE(runner.scriptLines().empty());
    EXPECT_TRUE(host.messages.empty());

    // Layout: the header SCRIPT:name followed by three CRs, then the received chunks in the order
    // they came, with each executed line preceded by Step and ending in one CR. The empty line is
    // logged as Step plus a lone CR.
    EXPECT_EQ(protocol(), "SCRIPT:test.ats\r\r\r"
                          "boot\r\n" +
                              Step + "AT+CFUN=1\r" + "AT+CFUN=1\r\r\nOK\r\n" + Step + "\r" + "\r\n+WIND: 4\r\n" + Step +
                              "at&w\r" + "OK\r\n");
    // On screen the empty line leaves nothing, unlike in the protocol, and [w] follows each echoed
    // command that was written to the port.
    EXPECT_EQ(host.trace, "[nl]***SCRIPT BEGIN***[nl]boot\r\nAT+CFUN=1\r[w]AT+CFUN=1\r\r\nOK\r\n"
                          "\r\n+WIND: 4\r\nat&w\r[w]OK\r\n[nl]***SCRIPT END***[nl]");
    // prints[1] is the black chunk printed by receive, so prints[2] is the red echo of the first
    // command.
    EXPECT_EQ(host.prints.front(), (Printed{"***SCRIPT BEGIN***", colour::Red}));
    EXPECT_EQ(host.prints[2], (Printed{"AT+CFUN=1\r", colour::Red}));
    EXPECT_EQ(host.prints.back(), (Printed{"***SCRIPT END***", colour::Red}));

    // After the end the mode is Terminal, so receive neither prints nor logs this chunk.
    receive("late\r\n");
    EXPECT_EQ(protocol().find("late"), std::string::npos) << "the protocol is closed at the end";
}

TEST_F(ScriptRunnerTest, EmptyScriptEndsAtTheFirstTick) {
    // With no lines the gauge maximum is 0; with data already in, the first tick ends the run at
    // once.
    runner.StartScriptRun(script("empty.ats", ""));
    EXPECT_EQ(host.gaugeMax, 0);
    receive("x");
    runner.RunScriptStep();
    EXPECT_FALSE(runner.running());
    EXPECT_EQ(host.trace, "[nl]***SCRIPT BEGIN***[nl]x[nl]***SCRIPT END***[nl]");
    EXPECT_EQ(protocol(), "SCRIPT:empty.ats\r\r\rx");
    EXPECT_TRUE(host.writtenTexts().empty());
}

TEST_F(ScriptRunnerTest, ScriptOfEmptyLinesSendsNothingButWaitsForDataAtEachLine) {
    // Under the text-line rules these bytes hold two empty lines; each one becomes a logged step
    // that sends nothing.
    runner.StartScriptRun(script("blank.ats", "\r\n\n"));
    // The first line needs no data, so this tick advances to index 1; the next tick has no data
    // and does not advance.
    runner.RunScriptStep();
    EXPECT_EQ(runner.scriptLineIndex(), 1u);
    runner.RunScriptStep();
    EXPECT_EQ(runner.scriptLineIndex(), 1u);
    receive("a");
    runner.RunScriptStep();
    EXPECT_EQ(runner.scriptLineIndex(), 2u);
    // After the last line, the ending tick still waits for data, here the chunk b.
    runner.RunScriptStep();
    EXPECT_TRUE(runner.running());
    receive("b");
    runner.RunScriptStep();
    EXPECT_FALSE(runner.running());
    EXPECT_TRUE(host.writtenTexts().empty());
    EXPECT_EQ(protocol(), "SCRIPT:blank.ats\r\r\r" + Step + "\r" + "a" + Step + "\r" + "b");
}

// The bytes of a script and the port writes expected after a full run with runToEnd.
struct SentCase {
    const char* title;
    std::string script;
    std::vector<std::string> writes;
};

class ScriptLineEnds : public ScriptRunnerTest, public ::testing::WithParamInterface<SentCase> {};

TEST_P(ScriptLineEnds, SendEachLineAsWrittenWithOneCr) {
    runner.StartScriptRun(script("s.ats", GetParam().script));
    runToEnd();
    EXPECT_FALSE(runner.running());
    EXPECT_EQ(host.writtenTexts(), GetParam().writes);
}

// Per the cases: a lone CR does not end a line and is dropped, so AT and ATI join; Ctrl-Z ends the
// script; blanks stay; empty lines are steps but produce no write.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptLineEnds,
                         ::testing::Values(SentCase{"CrOnlyLineEndsMakeOneLine", "AT\rATI\r", {"ATATI\r"}},
                                           SentCase{
                                               "LfAndCrLfEndLines", "AT\nATI\r\nAT+CSQ", {"AT\r", "ATI\r", "AT+CSQ\r"}},
                                           SentCase{"CtrlZEndsTheFile",
                                                    "AT\r\nATI\r\n\x1A"
                                                    "AT+CSQ\r\n",
                                                    {"AT\r", "ATI\r"}},
                                           SentCase{"BlanksAreKept", "  AT+CSQ \r\n", {"  AT+CSQ \r"}},
                                           SentCase{"EmptyLinesSendNothing", "\r\nAT\r\n\r\n", {"AT\r"}}),
                         CaseTitle());

TEST_F(ScriptRunnerTest, FailedWriteIsReportedAndTheStepStillLoggedAndCounted) {
    // Every write now fails, yet the step still counts: the index and the gauge move to 1 and the
    // line is logged.
    host.writeSucceeds = false;
    runner.StartScriptRun(script("s.ats", "AT\r\nATI\r\n"));
    runner.RunScriptStep();
    EXPECT_EQ(host.messageTexts(), std::vector<std::string>{WritePortFailed});
    EXPECT_EQ(runner.scriptLineIndex(), 1u);
    EXPECT_EQ(host.gaugePosition, 1);
    EXPECT_FALSE(runner.replyReceived());
    EXPECT_EQ(protocol(), "SCRIPT:s.ats\r\r\r" + Step + "AT\r");
    EXPECT_EQ(host.trace, "[nl]***SCRIPT BEGIN***[nl]AT\r[w]") << "echoed before the write";
}

TEST_F(ScriptRunnerTest, TickWhileAMessageBoxOfAnEarlierTickIsOpenDoesNothing) {
    host.writeSucceeds = false;
    runner.StartScriptRun(script("s.ats", "AT\r\nATI\r\n"));
    std::size_t writesInside = 0;
    bool guardedInside = false;
    // Called while the failed write's message box is open. Bumping reply there gives the two
    // nested ticks data, so only the stepInProgress guard keeps them from sending.
    host.duringMessage = [&] {
        ++reply;
        runner.RunScriptStep();
        runner.RunScriptStep();
        writesInside = host.writtenTexts().size();
        guardedInside = runner.stepInProgress();
    };
    runner.RunScriptStep();
    // Only the outer write happened; the guard was set inside the box and cleared after it, and
    // the nested ticks left the index at 1.
    EXPECT_EQ(writesInside, 1u);
    EXPECT_TRUE(guardedInside);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(runner.scriptLineIndex(), 1u);
    EXPECT_FALSE(runner.stepInProgress());
}

TEST_F(ScriptRunnerTest, StartingASecondRunAbandonsTheFirst) {
    // A1 is sent and answered before the second start, which replaces the lines, index, gauge and
    // protocol of the first run.
    runner.StartScriptRun(script("a.ats", "A1\r\nA2\r\nA3\r\n"));
    runner.RunScriptStep();
    receive("A1-answer");
    runner.StartScriptRun(script("b.ats", "B1\r\nB2\r\n"));
    EXPECT_EQ(runner.scriptLineIndex(), 0u);
    EXPECT_EQ(runner.scriptLines(), (std::vector<std::string>{"B1", "B2"}));
    EXPECT_EQ(host.gaugeMax, 2);
    // The protocol file is rewritten with the new header, so A1's answer is no longer in it.
    EXPECT_EQ(protocol(), "SCRIPT:b.ats\r\r\r");
    runToEnd();
    // A1 stays in the write list from before the restart; B1 goes out at the first tick after it.
    EXPECT_EQ(host.writtenTexts(), (std::vector<std::string>{"A1\r", "B1\r", "B2\r"}));
    EXPECT_EQ(protocol(), "SCRIPT:b.ats\r\r\r" + Step + "B1\rOK\r\n" + Step + "B2\rOK\r\n");
}

TEST_F(ScriptRunnerTest, TabChangeStopsLoggingButNotTheStepsAndTheEndLeavesTheNewMode) {
    runner.StartScriptRun(script("s.ats", "AT\r\nATI\r\n"));
    runner.RunScriptStep();
    receive("logged");
    host.mode = Mode::Test; // the operator selects the test tab
    receive("not-logged");
    // Steps still advance because receive bumps reply in any mode; only the logging stops.
    runner.RunScriptStep();
    receive("after");
    runner.RunScriptStep();
    EXPECT_FALSE(runner.running());
    EXPECT_EQ(host.writtenTexts(), (std::vector<std::string>{"AT\r", "ATI\r"}));
    // The end leaves the Test tab selected rather than switching to Terminal.
    EXPECT_EQ(host.mode, Mode::Test);
    EXPECT_EQ(protocol(), "SCRIPT:s.ats\r\r\r" + Step + "AT\rlogged" + Step + "ATI\r");
}

TEST_F(ScriptRunnerTest, MissingScriptIsReportedAndLeavesHeaderAndScriptLogMode) {
    // The header and ScriptLog mode are set before the read fails, so they stay, while the timer
    // and the gauge never start.
    runner.StartScriptRun({"nothere.ats", "nothere.ats"});
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(host.messages[0].text, "Не удалось прочитать файл \"" + (dir.path() / "nothere.ats").string() +
                                         "\"\n(No such file or directory)");
    EXPECT_FALSE(host.timer);
    EXPECT_FALSE(host.gaugeVisible);
    EXPECT_EQ(host.mode, Mode::ScriptLog);
    EXPECT_EQ(host.trace, "[nl]***SCRIPT BEGIN***[nl]");
    EXPECT_EQ(protocol(), "SCRIPT:nothere.ats\r\r\r");
    runner.RunScriptStep();
    EXPECT_EQ(host.trace, "[nl]***SCRIPT BEGIN***[nl]") << "no run, so a stray tick does nothing";
}

TEST_F(ScriptRunnerTest, MissingScriptEndsARunInProgressAtItsNextTick) {
    // A1 is sent, then a start with an empty name fails without stopping the running run's timer.
    runner.StartScriptRun(script("a.ats", "A1\r\nA2\r\n"));
    runner.RunScriptStep();
    runner.StartScriptRun({"", ""}); // an empty slot field
    EXPECT_EQ(host.messageTexts(), std::vector<std::string>{"Не задано имя файла\n(No such file or directory)"});
    EXPECT_TRUE(host.timer) << "the first run's timer is still on";
    // Although no new data has arrived, this tick ends the first run with the usual end: timer
    // off, Terminal mode and the end marker.
    runner.RunScriptStep();
    EXPECT_FALSE(host.timer);
    EXPECT_EQ(host.mode, Mode::Terminal);
    EXPECT_EQ(host.writtenTexts(), std::vector<std::string>{"A1\r"});
    EXPECT_NE(host.trace.find("***SCRIPT END***"), std::string::npos);
}

TEST_F(ScriptRunnerTest, MissingLogsDirectoryIsReportedAndNothingIsLogged) {
    // Without Logs the protocol cannot be created, so an error box names its full path and the
    // timer does not start.
    std::filesystem::remove_all(dir.path() / "Logs");
    runner.StartScriptRun(script("s.ats", "AT\r\n"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(host.messages[0].text, "Не удалось записать файл \"" + (dir.path() / "Logs/ScriptLog.atl").string() +
                                         "\"\n(No such file or directory)");
    EXPECT_FALSE(host.timer);
    EXPECT_EQ(host.mode, Mode::ScriptLog);
    EXPECT_FALSE(runner.protocolOpen());
    // The mode is still ScriptLog, so receive shows the chunk, but nothing is logged because no
    // protocol is open.
    receive("shown only");
    EXPECT_EQ(host.trace, "[nl]***SCRIPT BEGIN***[nl]shown only");
}

TEST_F(ScriptRunnerTest, RunSelectedScriptNeedsAFirstRunWithTheChooser) {
    // Before any run through the chooser, this only shows a message; it starts nothing, not even
    // the begin marker.
    runner.runSelectedScript();
    EXPECT_EQ(host.messageTexts(), std::vector<std::string>{NoScriptChosenYet});
    EXPECT_FALSE(host.timer);
    EXPECT_TRUE(host.trace.empty());

    runner.StartScriptRun(script("slot.ats", "ATI\r\n")); // a slot run
    runToEnd();
    EXPECT_FALSE(runner.lastScriptName().has_value()) << "slots never set LastScriptName";

    host.messages.clear();
    // runChosenScript records chosen.ats as the selected script; runSelectedScript then runs it
    // again and rewrites the protocol with its header.
    runner.runChosenScript(script("chosen.ats", "AT\r\n"));
    runToEnd();
    runner.runSelectedScript();
    EXPECT_EQ(protocol(), "SCRIPT:chosen.ats\r\r\r");
    runToEnd();
    EXPECT_EQ(host.writtenTexts(), (std::vector<std::string>{"ATI\r", "AT\r", "AT\r"}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ScriptRunnerTest, HeaderHoldsTheNameAsGiven) {
    dir.write("sub/x.ats", "AT\r\n");
    // The file sits in a subfolder and the shown name carries a trailing blank; the header keeps
    // that blank.
    runner.StartScriptRun({"sub/x.ats ", "sub/x.ats"});
    EXPECT_EQ(protocol(), "SCRIPT:sub/x.ats \r\r\r");
}

TEST_F(ScriptRunnerTest, ReplayPrintsTheLastProtocolBetweenGreenMarkers) {
    // One full run leaves a protocol behind; ShowLastScriptLog then reads it from the same
    // directory onto a second FakeHost.
    runner.StartScriptRun(script("s.ats", "AT\r\n"));
    runToEnd();
    FakeHost screen;
    scripts::ShowLastScriptLog(dir.path(), screen);
    // Each green marker is followed by a green CR, and the file's content is printed in black as a
    // single piece.
    const std::vector<Printed> expected = {
        {"***PROTOCOL OF LAST SCRIPT BEGIN***", colour::Green},
        {"\r", colour::Green},
        {"SCRIPT:s.ats\r\r\r" + Step + "AT\rOK\r\n", colour::Black},
        {"***PROTOCOL OF LAST SCRIPT END***", colour::Green},
        {"\r", colour::Green},
    };
    EXPECT_EQ(screen.prints, expected);
    EXPECT_TRUE(screen.writtenTexts().empty());
    EXPECT_EQ(screen.mode, Mode::Terminal);
}

TEST_F(ScriptRunnerTest, ReplayWithoutProtocolReportsAndPrintsNothing) {
    // No run has happened, so there is no protocol file: one error box with its full path and no
    // prints.
    scripts::ShowLastScriptLog(dir.path(), host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(host.messages[0].text, "Не удалось прочитать файл \"" + (dir.path() / "Logs/ScriptLog.atl").string() +
                                         "\"\n(No such file or directory)");
    EXPECT_TRUE(host.prints.empty());
}

} // namespace
} // namespace scripts_test
