// What must never be opened as a port is refused, and refused before it is opened.
#include "FakeSystem.h"
#include "PtyPair.h"
#include "serial/DeviceChecks.h"
#include "serial/OpenTerminal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using serial::testing::FakeSystem;
using serial::testing::PtyPair;

// stat follows symlinks, so a dangling link counts as absent.
bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// code is the errno value that both the pre-open check and the open must report.
struct RefusedPath {
    const char* path;
    int code;
};

class RefusedBeforeOpening : public ::testing::TestWithParam<RefusedPath> {};

// Each of these is refused by the checks that run before open(), so trying them is harmless.
TEST_P(RefusedBeforeOpening, GivesAClearReasonAndAnErrnoLikeCode) {
    // A path missing on this machine is skipped unless ENOENT is the expected code. "/dev/tt" and
    // "" therefore always run.
    const auto [path, code] = GetParam();
    if (!exists(path) && code != ENOENT)
        GTEST_SKIP() << path << " does not exist here";
    const auto status = serial::checkBeforeOpen(path, serial::SystemLayout{});
    // Only once the pre-open check refuses is the full open tried, so a fault never opens them.
    ASSERT_EQ(status.code, code) << path << ": " << status.text;
    EXPECT_FALSE(status.text.empty());

    // The full open must fail with the same code the pre-open check gave.
    serial::Status opened;
    EXPECT_FALSE(serial::openTerminalDevice(path, opened));
    EXPECT_EQ(opened.code, code);
}

INSTANTIATE_TEST_SUITE_P(Paths, RefusedBeforeOpening,
                         ::testing::Values(RefusedPath{"/dev/tty", EACCES}, RefusedPath{"/dev/console", EBUSY},
                                           RefusedPath{"/dev/tty0", EACCES}, RefusedPath{"/dev/tty1", EACCES},
                                           RefusedPath{"/dev/ptmx", ENOTTY}, RefusedPath{"/dev", ENOTTY},
                                           RefusedPath{"/dev/pts", ENOTTY}, RefusedPath{"/dev/tt", ENOENT},
                                           RefusedPath{"/dev/ttyUSB-none", ENOENT}, RefusedPath{"", ENOENT}));

// The exact refusal text is checked along with ENOTTY. The file is removed at the end; a failed
// EXPECT does not stop the test before the removal.
TEST(Refusal, ARegularFileIsNotASerialPort) {
    const auto file = std::filesystem::temp_directory_path() / "serial-refusal-plain-file";
    std::ofstream(file) << "x";
    serial::Status status;
    EXPECT_FALSE(serial::openTerminalDevice(file.string(), status));
    EXPECT_EQ(status.code, ENOTTY);
    EXPECT_EQ(status.text, "не последовательный порт");
    std::filesystem::remove(file);
}

// /dev/null is a character device, so the refusal must come from a check beyond the file type.
TEST(Refusal, ACharacterDeviceThatIsNoTerminalIsNotASerialPort) {
    serial::Status status;
    EXPECT_FALSE(serial::openTerminalDevice("/dev/null", status));
    EXPECT_EQ(status.code, ENOTTY);
}

// This machine's console may well be a serial port (ttyS0): it is only ever stat()ed here.
TEST(Refusal, TheRealSystemConsolePortsAreRefusedBeforeOpening) {
    // The active file lists console names separated by whitespace. Each one that exists under /dev
    // must be refused, and never with ENOENT, since it does exist.
    std::ifstream in("/sys/class/tty/console/active");
    std::string name;
    int checked = 0;
    while (in >> name) {
        const std::string path = "/dev/" + name;
        if (!exists(path))
            continue;
        const auto status = serial::checkBeforeOpen(path, serial::SystemLayout{});
        EXPECT_FALSE(status) << path << " would be opened";
        EXPECT_NE(status.code, ENOENT);
        ++checked;
    }
    if (checked == 0)
        GTEST_SKIP() << "no active console device here";
}

// Both the fake system root and the pseudo-terminal must be ready, or every test here is
// meaningless.
class ConsoleRules : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(system.ok());
        ASSERT_TRUE(pty.ok());
    }
    FakeSystem system;
    PtyPair pty;
};

TEST_F(ConsoleRules, ASerialPortNamedAsActiveConsoleIsRefusedUnderAnyName) {
    // The tty entry records the slave's device numbers, and /dev/ttyS7 links to the slave. Opening
    // the slave by its own path is still refused, so the match goes by device, not by name.
    system.addTty("ttyS7", pty.slavePath(), true, 4);
    system.setActiveConsoles("tty0 ttyS7");

    serial::Status status;
    EXPECT_FALSE(serial::openTerminalDeviceIn(pty.slavePath(), system.layout(), status));
    EXPECT_EQ(status.code, EBUSY);
    EXPECT_NE(status.text.find("консол"), std::string::npos) << status.text;
    // The /dev link resolves to the same device.
    EXPECT_EQ(serial::checkBeforeOpen(system.devPath("ttyS7"), system.layout()).code, EBUSY);
}

// The same device as in the console test, now missing from the active list, must open.
TEST_F(ConsoleRules, APortIsAllowedOnceItIsNoLongerTheConsole) {
    system.addTty("ttyS7", pty.slavePath(), true, 4);
    system.setActiveConsoles("tty0");
    serial::Status status;
    EXPECT_TRUE(serial::openTerminalDeviceIn(pty.slavePath(), system.layout(), status)) << status.text;
}

TEST_F(ConsoleRules, TheControllingTerminalIsRefusedByItsDeviceNumber) {
    // The device numbers are packed into the tty_nr field of the fake stat line, e.g. major 136,
    // minor 3 gives (136 << 8) | 3 = 34819.
    system.setControllingTerminal(pty.slavePath());
    serial::Status status;
    EXPECT_FALSE(serial::openTerminalDeviceIn(pty.slavePath(), system.layout(), status));
    EXPECT_EQ(status.code, EACCES);
}

TEST(ConsoleList, ReadsEveryActiveConsoleAndSkipsUnknownOnes) {
    FakeSystem system;
    PtyPair first;
    PtyPair second;
    ASSERT_TRUE(system.ok() && first.ok() && second.ok());
    system.addTty("ttyS1", first.slavePath(), true, 4);
    system.addTty("ttyUSB0", second.slavePath(), true);
    // Of the four names, only ttyS1 and ttyUSB0 are counted. ttyMissing has no entry, and
    // "../ttyUSB0" does not add a third device.
    system.setActiveConsoles("ttyS1 ttyMissing ../ttyUSB0 ttyUSB0");
    EXPECT_EQ(serial::systemConsoleDevices(system.layout()).size(), 2u);
}

} // namespace
