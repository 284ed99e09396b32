// The two simulator programs as an engineer starts them: the first line of output is the
// terminal's path, --link makes a stable path to it, SIGUSR1 restarts them on a new terminal,
// and SIGTERM ends them cleanly.
#include "ModemExchange.h"
#include "RunningModem.h"
#include "TestTerminal.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <fstream>
#include <sys/stat.h>

namespace simtest {
namespace {

// A simulator started as a child process with its standard output on a pipe.
class Child : public test_support::ChildProcess {
  public:
    // The process starts on construction. A failure is only a non-fatal expectation carrying the
    // error text, so the test goes on with a child that never started.
    explicit Child(std::vector<std::string> args) {
        test_support::ChildOptions options;
        options.stdoutPipe = true;
        std::string error;
        EXPECT_TRUE(start(std::move(args), options, error)) << error;
    }
};

// One byte is left free, and empty is returned on failure or an empty target, so callers can
// compare directly.
std::string linkTarget(const std::string& path) {
    char buf[PATH_MAX] = {};
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// lstat looks at the link itself, so a link whose target has vanished still counts as existing.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The first output line is the pts path, and the second announces the call name with its socket
// under --call-dir. After a SIGTERM exit with status 0, both the link and the socket file are
// gone.
TEST(ModemSimProgram, PrintsItsTerminalHonoursItsOptionsAndCleansUp) {
    TempDir dir;
    std::string link = dir.pathText() + "/modem0";
    Child sim({MODEM_SIM_EXE, "--link", link, "--echo=off", "--call-dir", dir.pathText(), "--name", "desk"});
    std::string path = sim.line();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    EXPECT_EQ(sim.line(), "modem-sim: call name desk (socket " + dir.pathText() + "/desk)");
    EXPECT_EQ(linkTarget(link), path);
    TestTerminal terminal;
    ASSERT_TRUE(terminal.open(link));
    terminal.send("AT\r");
    EXPECT_EQ(terminal.waitFor("OK\r\n"), "\r\nOK\r\n") << "no echo with --echo=off";
    EXPECT_EQ(sim.terminate(), 0);
    EXPECT_FALSE(exists(link));
    EXPECT_FALSE(exists(dir.pathText() + "/desk"));
}

TEST(ZelSimProgram, PlaysItsScriptOnTheLinkedTerminal) {
    TempDir dir;
    std::string link = dir.pathText() + "/zel0";
    std::string script = dir.pathText() + "/demo.zs";
    // The script waits 50 ms and then sends one line, which the device side reads with a CR LF
    // ending.
    std::ofstream(script) << "sleep 50\nZEL> LINE 3 <ZEL\n";
    Child sim({ZEL_SIM_EXE, "--script", script, "--link", link});
    std::string path = sim.line();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    EXPECT_EQ(linkTarget(link), path);
    TestTerminal device;
    ASSERT_TRUE(device.open(link));
    EXPECT_EQ(device.waitFor("<ZEL\r\n"), "ZEL> LINE 3 <ZEL\r\n");
    EXPECT_EQ(sim.terminate(), 0);
    EXPECT_FALSE(exists(link));
}

struct RestartCase {
    const char* name;
    std::vector<std::string> args; // the link and the away time are added
    std::string command;           // sent after the restart
    std::string answer;            // the start of what comes back
};

class ProgramRestart : public testing::TestWithParam<RestartCase> {};

TEST_P(ProgramRestart, OnSigusr1TheLinkMovesToANewTerminalThatAnswers) {
    TempDir dir;
    const std::string link = dir.pathText() + "/device";
    auto args = GetParam().args;
    // Each const char* is copied into a std::string before it is appended. The 50 ms away time
    // keeps the restart short.
    for (std::string extra : {"--link", link.c_str(), "--reset-away", "50"})
        args.push_back(extra);
    // Only the modem takes --call-dir, which keeps its call socket inside the temporary directory.
    if (std::string(GetParam().name) == "Modem")
        args.insert(args.end(), {"--call-dir", dir.pathText()});
    Child sim(args);
    const std::string first = sim.line();
    ASSERT_EQ(linkTarget(link), first);
    ASSERT_EQ(::kill(sim.pid(), SIGUSR1), 0);
    // The result is empty if the link still points at the first terminal when the wait ends.
    const std::string moved = waitForLinkToMove(link, first);
    ASSERT_FALSE(moved.empty()) << "no new terminal";
    TestTerminal terminal;
    ASSERT_TRUE(terminal.open(link));
    terminal.send(GetParam().command + "\r");
    // The answer starts with the echoed command and CR. ends_with tolerates output the device
    // printed before it, such as the log the Zel simulator may emit on starting.
    const std::string got = terminal.waitFor(GetParam().answer); // after the device's log, if any
    EXPECT_TRUE(got.ends_with(GetParam().answer)) << got;
    EXPECT_EQ(sim.terminate(), 0);
    EXPECT_FALSE(exists(link));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramRestart,
    testing::Values(RestartCase{"Modem", {MODEM_SIM_EXE, "--name", "restarted"}, "AT", "AT\r\r\nOK"},
                    RestartCase{"Zel", {ZEL_SIM_EXE, "--seed", "1"}, "AT@11", "AT@11\r\r\nOK"}),
    [](const auto& p) { return std::string(p.param.name); });

struct Invocation {
    const char* name;
    std::vector<std::string> args;
    int status;
};

class ProgramCommandLine : public testing::TestWithParam<Invocation> {};

// The child is waited for up to 10 s, and its exit status is compared.
TEST_P(ProgramCommandLine, EndsWithItsStatus) {
    Child sim(GetParam().args);
    EXPECT_EQ(sim.wait(std::chrono::seconds(10)), GetParam().status);
}

// Status 0 is for --help, 2 for a bad or incomplete option, and 1 when the given script cannot be
// opened.
INSTANTIATE_TEST_SUITE_P(Table, ProgramCommandLine,
                         testing::Values(Invocation{"ModemHelp", {MODEM_SIM_EXE, "--help"}, 0},
                                         Invocation{"ModemUnknownOption", {MODEM_SIM_EXE, "--bogus"}, 2},
                                         Invocation{"ModemBadEcho", {MODEM_SIM_EXE, "--echo", "maybe"}, 2},
                                         Invocation{"ModemMissingValue", {MODEM_SIM_EXE, "--guard-ms"}, 2},
                                         Invocation{"ZelHelp", {ZEL_SIM_EXE, "--help"}, 0},
                                         Invocation{"ZelBadInterval", {ZEL_SIM_EXE, "--interval", "0"}, 2},
                                         Invocation{
                                             "ZelMissingScript", {ZEL_SIM_EXE, "--script", "/nonexistent/x.zs"}, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace simtest
