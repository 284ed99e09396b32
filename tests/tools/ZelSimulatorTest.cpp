// The device simulator over its pseudo-terminal: a script's frames, the echo and "OK" of
// commands with the state reports they cause, and answers kept out of split frames.
#include "RunningModem.h"
#include "RunningZel.h"
#include "TestTerminal.h"

#include <gtest/gtest.h>

#include <fstream>

namespace simtest {
namespace {

// Runs the simulator on scripts written to a temporary directory and reads its terminal as the
// device is read. The script tests cover how plain lines, "raw" text, "sleep" pauses, comments and
// blank lines come out. They also check that the "AT@02" state report reflects what the script
// said and that a bad line stops the start. A parameter table checks each command's echo, "OK" and
// report. The last test checks that answers wait until a frame cut in half by a pause is complete.
const std::string CRLF = "\r\n";

// Writes the script to path and returns options that point at it; the temporary stream closes at
// the end of the statement, so the file is complete before the simulator starts.
zelsim::ZelSimOptions scriptOptions(const std::string& path, const std::string& script) {
    std::ofstream(path) << script;
    zelsim::ZelSimOptions options;
    options.scriptPath = path;
    return options;
}

TEST(ZelScript, PlaysItsMessagesWithCrLfAndItsPauses) {
    TempDir dir;
    // A line already ending in CR LF comes out with one CR LF, not two, and the comment and blank
    // line send nothing. "raw" lines go out without a line end, and their escaped \r\n become CR
    // LF. The second frame therefore arrives in two halves 150 ms apart.
    RunningZel zel(scriptOptions(dir.pathText() + "/run.zs", "# start-up\n"
                                                             "ZEL> Velmo_ZEL_1.08a <ZEL\r\n"
                                                             "ZEL> LINE 2 <ZEL\n"
                                                             "\n"
                                                             "sleep 150\n"
                                                             "raw ZEL> MODE METER VOLTAGE <Z\n"
                                                             "sleep 150\n"
                                                             "raw EL\\r\\nZEL> U = 12.5 V <ZEL\\r\\n\n"));
    ASSERT_TRUE(zel.started()) << zel.error();
    TestTerminal device;
    ASSERT_TRUE(device.open(zel.path()));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(device.waitFor("LINE 2 <ZEL\r\n"), "ZEL> Velmo_ZEL_1.08a <ZEL" + CRLF + "ZEL> LINE 2 <ZEL" + CRLF);
    EXPECT_EQ(device.waitFor("<Z"), "ZEL> MODE METER VOLTAGE <Z");
    auto firstHalf = std::chrono::steady_clock::now();
    EXPECT_EQ(device.waitFor("V <ZEL\r\n"), "EL" + CRLF + "ZEL> U = 12.5 V <ZEL" + CRLF);
    auto secondHalf = std::chrono::steady_clock::now();
    EXPECT_GE(firstHalf - start, 140ms);
    // Both pauses from the start: the first half may have been read late, which shortens
    // the second pause as seen here without shortening it at the device.
    EXPECT_GE(secondHalf - start, 280ms);
    // Nothing follows the last frame within 100 ms.
    EXPECT_EQ(device.drain(100ms), "") << "the script has ended";
}

// The state report "AT@02" asks for (the monitor's Start) tells what the log last said.
std::string startAnswer(const std::vector<std::string>& reports) {
    std::string out = "AT@02\r\r\nOK\r\n";
    for (const auto& r : reports)
        out += r + CRLF;
    return out;
}

TEST(ZelScript, TheStateReportFollowsWhatTheScriptSaid) {
    TempDir dir;
    // The mode line is cut by a 50 ms pause yet reported whole. VERSION_HARD_ZEL, which this
    // script never says, is reported with the same 1.03 the quiet script's report shows.
    RunningZel zel(scriptOptions(dir.pathText() + "/said.zs", "ZEL> Velmo_ZEL_2.00b <ZEL\n"
                                                              "ZEL> VERSION_ATMEGA = 3.01 <ZEL\n"
                                                              "ZEL> LINE 1 <ZEL\n"
                                                              "ZEL> COMMUTATOR: SELECT *A_and_B* <ZEL\n"
                                                              "raw ZEL> MODE METER VOL\n"
                                                              "sleep 50\n"
                                                              "TAGE <ZEL\n"
                                                              "ZEL> CONNECT OFF <ZEL\n"
                                                              "ZEL> GSM_Signal_Level = -40 <ZEL\n"));
    ASSERT_TRUE(zel.started()) << zel.error();
    TestTerminal device;
    ASSERT_TRUE(device.open(zel.path()));
    // Waits for the script's last line, so the report is asked for only after every state line has
    // been played.
    ASSERT_NE(device.waitFor("-40 <ZEL\r\n"), "");
    device.send("AT@02\r");
    EXPECT_EQ(device.drain(80ms), startAnswer({"ZEL> Velmo_ZEL_2.00b <ZEL", "ZEL> VERSION_ATMEGA = 3.01 <ZEL",
                                               "ZEL> VERSION_HARD_ZEL = 1.03 <ZEL", "ZEL> LINE 1 <ZEL",
                                               "ZEL> COMMUTATOR: SELECT *A_and_B* <ZEL", "ZEL> MODE METER VOLTAGE <ZEL",
                                               "ZEL> CONNECT OFF <ZEL", "ZEL> GSM_Signal_Level = -40 <ZEL"}));
}

TEST(ZelScript, TheInstalledDemoShowsItsLineFromTheFirstPass) {
    // The demo up to its first switch position, without its pauses.
    std::ifstream in(std::string(VZ_SOURCE_DIR) + "/tools/zel-sim/zel-sim-demo.zs");
    std::string script;
    // Keeps lines up to and including the first one naming COMMUTATOR and drops every "sleep"
    // line, so the shortened script plays without waiting.
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("sleep"))
            continue;
        script += line + "\n";
        if (line.find("COMMUTATOR") != std::string::npos)
            break;
    }
    ASSERT_NE(script.find("ZEL> LINE 1 <ZEL"), std::string::npos) << script;
    TempDir dir;
    RunningZel zel(scriptOptions(dir.pathText() + "/demo.zs", script));
    ASSERT_TRUE(zel.started()) << zel.error();
    TestTerminal device;
    ASSERT_TRUE(device.open(zel.path()));
    ASSERT_NE(device.waitFor("A_and_B* <ZEL\r\n"), "");
    device.send("AT@02\r");
    const std::string answer = device.drain(80ms);
    EXPECT_NE(answer.find("ZEL> LINE 1 <ZEL\r\n"), std::string::npos) << answer;
    EXPECT_NE(answer.find("ZEL> COMMUTATOR: SELECT *A_and_B* <ZEL\r\n"), std::string::npos) << answer;
}

TEST(ZelScript, MalformedLineStopsTheStartWithItsNumber) {
    TempDir dir;
    RunningZel zel(scriptOptions(dir.pathText() + "/bad.zs", "ZEL> LINE 1 <ZEL\nsleep soon\n"));
    EXPECT_FALSE(zel.started());
    EXPECT_NE(zel.error().find("line 2"), std::string::npos) << zel.error();
}

// One command with the exact text it should bring back after its echo and "OK"; name becomes the
// test's name.
struct CommandCase {
    const char* name;
    std::string command;
    std::string reports; // what follows the echo and "OK"
};

class ZelCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(ZelCommand, IsEchoedAnsweredAndReported) {
    TempDir dir;
    RunningZel zel(scriptOptions(dir.pathText() + "/quiet.zs", "# nothing of its own\n"));
    ASSERT_TRUE(zel.started()) << zel.error();
    TestTerminal device;
    ASSERT_TRUE(device.open(zel.path()));
    const auto& c = GetParam();
    device.send(c.command + "\r");
    std::string expected = c.command + "\r" + "\r\nOK\r\n" + c.reports;
    // Reads exactly the expected length, then drains 30 ms more so that any extra output makes the
    // comparison fail.
    std::string got = device.receive(expected.size());
    EXPECT_EQ(got + device.drain(30ms), expected);
}

// The quiet script sets nothing, so "AT@02" lists the power-on values. A command with "=value"
// carries the value into its report, as 1500 does for the generator. The last two codes are only
// echoed and answered "OK".
INSTANTIATE_TEST_SUITE_P(
    Table, ZelCommand,
    testing::Values(
        CommandCase{"Start", "AT@02",
                    "ZEL> Velmo_ZEL_1.08a <ZEL\r\nZEL> VERSION_ATMEGA = 2.15 <ZEL\r\n"
                    "ZEL> VERSION_HARD_ZEL = 1.03 <ZEL\r\nZEL> LINE OFF <ZEL\r\nZEL> COMMUTATOR: OFF <ZEL\r\n"
                    "ZEL> MODE EXTERNAL DEVICE <ZEL\r\nZEL> CONNECT ON <ZEL\r\nZEL> GSM_Signal_Level = -75 <ZEL\r\n"},
        CommandCase{"LineOff", "AT@10", "ZEL> LINE OFF <ZEL\r\n"},
        CommandCase{"Line3", "AT@13", "ZEL> LINE 3 <ZEL\r\n"},
        CommandCase{"SwitchOff", "AT@20", "ZEL> COMMUTATOR: OFF <ZEL\r\n"},
        CommandCase{"SwitchBAndGround", "AT@23", "ZEL> COMMUTATOR: SELECT *B_and_ground* <ZEL\r\n"},
        CommandCase{"SwitchShortCircuit", "AT@27", "ZEL> COMMUTATOR: SELECT *short circuit A+B+ground* <ZEL\r\n"},
        CommandCase{"ModeExternal", "AT@30", "ZEL> MODE EXTERNAL DEVICE <ZEL\r\n"},
        CommandCase{"ModeVoltage", "AT@31", "ZEL> MODE METER VOLTAGE <ZEL\r\n"},
        CommandCase{"ModeLoop", "AT@37", "ZEL> MODE CMD_37 <ZEL\r\n"},
        CommandCase{"ModeCapacitance", "AT@41", "ZEL> MODE METER C <ZEL\r\n"},
        CommandCase{"ModeAsymmetry", "AT@43", "ZEL> MODE METER K_ASSIM FIND<ZEL\r\n"},
        CommandCase{"ModeLast", "AT@47", "ZEL> MODE CMD_47 <ZEL\r\n"},
        CommandCase{"GeneratorFrequency", "AT@33=1500",
                    "ZEL> MODE GENERATOR ON <ZEL\r\nZEL> F1_GEN=1500 Hz TIME = 200 ms PAUSE= 200 ms <ZEL\r\n"},
        CommandCase{"NumberedModeCode", "AT@42=0", "ZEL> MODE METER C_L <ZEL\r\n"},
        CommandCase{"NoReport", "AT@9801=123", ""}, CommandCase{"OtherCode", "AT@91=5", ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ZelCommandInput, RepeatAndAnswersKeptOutOfASplitFrame) {
    TempDir dir;
    RunningZel zel(scriptOptions(dir.pathText() + "/split.zs", "raw ZEL> LINE 1 <Z\nsleep 200\nEL\n"));
    ASSERT_TRUE(zel.started()) << zel.error();
    TestTerminal device;
    ASSERT_TRUE(device.open(zel.path()));
    ASSERT_EQ(device.waitFor("<Z"), "ZEL> LINE 1 <Z");
    // Sent while the frame is half written, so the echo, "OK" and report must come only after
    // "EL\r\n".
    device.send("AT@12\r");
    EXPECT_EQ(device.waitFor("LINE 2 <ZEL\r\n"), "EL\r\nAT@12\r\r\nOK\r\nZEL> LINE 2 <ZEL\r\n");
    device.send("AT@11\rA/\r");
    EXPECT_EQ(device.waitFor("OK\r\nZEL> LINE 1 <ZEL\r\nA/"), "AT@11\r\r\nOK\r\nZEL> LINE 1 <ZEL\r\nA/");
    EXPECT_EQ(device.waitFor("LINE 1 <ZEL\r\n"), "\r\r\nOK\r\nZEL> LINE 1 <ZEL\r\n");
}

} // namespace
} // namespace simtest
