// The device simulator's restart: on "AT@00" (after its echo and "OK") and on the reset
// signal the old terminal hangs up, the link moves to a new terminal after the away time, and
// the device's log starts again as after power-on.
#include "ModemExchange.h"
#include "RunningZel.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <poll.h>

namespace simtest {
namespace {

using test_support::TempDir;

// Restarts the simulated device in two ways, by the "AT@00" command and by the reset signal. Each
// way must hang up the terminal in use, move the link to a new terminal no sooner than the away
// time, and begin the log again. The first test runs once per Trigger value. With a fixed seed,
// the first 400 bytes read before and after the restart must match. The second test sets the line
// with "AT@13", restarts, and reads the state report to find the line back at its power-on value.
enum class Trigger { Command, Signal };

class ZelRestart : public testing::TestWithParam<Trigger> {};

TEST_P(ZelRestart, TheLogStartsAgainOnANewTerminal) {
    TempDir dir;
    zelsim::ZelSimOptions options;
    // A given seed makes the log repeatable, so the opening read before the restart can be
    // compared with the one after it.
    options.seed = 11;
    options.seedGiven = true;
    options.interval = 10ms;
    options.splitDelay = 5ms;
    options.linkPath = dir.pathText() + "/zel";
    options.reset.away = 60ms;
    RunningZel zel(options);
    ASSERT_TRUE(zel.started()) << zel.error();
    const std::string first = readLink(options.linkPath);
    TestTerminal device;
    ASSERT_TRUE(device.open(options.linkPath));
    const std::string opening = device.receive(400);
    ASSERT_EQ(opening.size(), 400u);
    ASSERT_TRUE(opening.starts_with("ZEL> Velmo_ZEL_")) << opening;

    // Taken before the trigger, so the away time checked below is measured from the request
    // itself.
    const auto restarted = std::chrono::steady_clock::now();
    if (GetParam() == Trigger::Command) {
        device.send("AT@00\r");
        // The command is still echoed and answered "OK" before the terminal hangs up.
        EXPECT_NE(device.waitFor("AT@00\r\r\nOK\r\n"), "");
    } else {
        zel.requestReset();
    }
    ASSERT_TRUE(device.hungUp());
    const std::string moved = waitForLinkToMove(options.linkPath, first);
    ASSERT_FALSE(moved.empty());
    EXPECT_GE(std::chrono::steady_clock::now() - restarted, options.reset.away);
    EXPECT_EQ(moved, zel.path());
    device.close();
    ASSERT_TRUE(device.open(options.linkPath));
    EXPECT_EQ(device.receive(400), opening) << "the same seed, the same log from power-on";
}

INSTANTIATE_TEST_SUITE_P(Triggers, ZelRestart, testing::Values(Trigger::Command, Trigger::Signal), [](const auto& p) {
    return std::string(p.param == Trigger::Command ? "AtZeroZero" : "Signal");
});

TEST(ZelRestartState, TheDeviceForgetsWhatCommandsSet) {
    TempDir dir;
    // A script with only a comment line, so the device says nothing but its answers to commands.
    std::ofstream(dir.pathText() + "/quiet.zs") << "# nothing of its own\n";
    zelsim::ZelSimOptions options;
    options.scriptPath = dir.pathText() + "/quiet.zs";
    options.linkPath = dir.pathText() + "/zel";
    options.reset.away = 20ms;
    RunningZel zel(options);
    ASSERT_TRUE(zel.started()) << zel.error();
    TestTerminal device;
    ASSERT_TRUE(device.open(options.linkPath));
    device.send("AT@13\r");
    ASSERT_EQ(device.waitFor("LINE 3 <ZEL\r\n"), "AT@13\r\r\nOK\r\nZEL> LINE 3 <ZEL\r\n");
    // Read after the line is set, so the move awaited below is the one the restart causes.
    const std::string first = readLink(options.linkPath);
    device.send("AT@00\r");
    ASSERT_TRUE(device.hungUp());
    ASSERT_FALSE(waitForLinkToMove(options.linkPath, first).empty());
    device.close();
    ASSERT_TRUE(device.open(options.linkPath));
    device.send("AT@02\r");
    const std::string report = device.waitFor("GSM_Signal_Level = -75 <ZEL\r\n");
    EXPECT_NE(report.find("ZEL> LINE OFF <ZEL"), std::string::npos) << report;
}

} // namespace
} // namespace simtest
