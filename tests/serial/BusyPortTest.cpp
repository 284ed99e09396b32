// Who holds a busy port, found through a prepared /proc tree: the refusal names that process, or
// says only that another program holds the port when none is seen.
#include "serial/BusyPort.h"
#include "FakeSystem.h"
#include "PtyPair.h"
#include "serial/OpenTerminal.h"
#include "serial/PortHolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using serial::testing::FakeSystem;
using serial::testing::PtyPair;

// Where a fake process's descriptor leads.
enum class Target { ThePort, AnotherTerminal, DevNull, PlainFile, Vanished };

// addProcesses swaps this value for the real getpid(), so a case can place the test process itself
// in the tree.
constexpr long ThisProcess = 0; // stands for the test's own PID

// One process of the fake /proc tree: its PID, its name, and each open descriptor given as the
// kind of path it leads to.
struct FakeProcess {
    long pid;
    const char* name;
    std::vector<Target> descriptors;
};

// One parameterised case: name becomes the test's name, processes build the tree, and
// modemManagerAdvice asks for the extra advice text after the expected wording.
struct HolderCase {
    const char* name;
    std::vector<FakeProcess> processes;
    const char* says; // after the system's reason
    bool modemManagerAdvice;
};

class BusyPortHolder : public ::testing::TestWithParam<HolderCase> {
  protected:
    // The fake system and both pseudo-terminals must be usable, and the plain file is written so
    // that a descriptor can lead to a real file that is not a terminal.
    void SetUp() override {
        ASSERT_TRUE(system.ok());
        ASSERT_TRUE(port.ok());
        ASSERT_TRUE(other.ok());
        std::ofstream(plainFile) << "x";
    }
    void TearDown() override { std::filesystem::remove(plainFile); }

    // Turns a Target into a path; Vanished gives a path that does not exist, standing for a
    // descriptor whose file has gone.
    std::string target(Target t) const {
        switch (t) {
        case Target::ThePort:
            return port.slavePath();
        case Target::AnotherTerminal:
            return other.slavePath();
        case Target::DevNull:
            return "/dev/null";
        case Target::PlainFile:
            return plainFile;
        case Target::Vanished:
            return "/nonexistent/ttyUSB9";
        }
        return {};
    }
    // Registers every process of the case before the status is built; a process with no
    // descriptors is registered with an empty list.
    void addProcesses() {
        for (const FakeProcess& process : GetParam().processes) {
            std::vector<std::string> targets;
            for (Target t : process.descriptors)
                targets.push_back(target(t));
            system.addProcess(process.pid == ThisProcess ? ::getpid() : process.pid, process.name, targets);
        }
    }

    FakeSystem system;
    PtyPair port;
    PtyPair other;
    std::string plainFile = (std::filesystem::temp_directory_path() / "busy-port-plain-file").string();
};

TEST_P(BusyPortHolder, TheRefusalKeepsTheReasonAndNamesWhoHoldsThePort) {
    addProcesses();
    // The status keeps EBUSY as its code and appends the holder text to the system's message.
    const serial::Status status = serial::busyPortStatus(EBUSY, port.slavePath(), system.layout());
    EXPECT_EQ(status.code, EBUSY);
    const std::string expected = std::string(std::strerror(EBUSY)) + GetParam().says;
    // Without advice, the text must match exactly.
    if (!GetParam().modemManagerAdvice) {
        EXPECT_EQ(status.text, expected);
        return;
    }
    // With advice, the exact prefix comes first and the advice follows; the advice is checked only
    // for the parts it contains.
    ASSERT_EQ(status.text.substr(0, expected.size()), expected) << status.text;
    // The udev rule names the device by its file name alone; a port at /dev/ttyUSB0, for example,
    // would give KERNEL=="ttyUSB0".
    const std::string kernelName = std::filesystem::path(port.slavePath()).filename().string();
    for (const std::string& part : {"KERNEL==\"" + kernelName + "\"", std::string("ENV{ID_MM_DEVICE_IGNORE}=\"1\""),
                                    std::string("sudo systemctl stop ModemManager")})
        EXPECT_NE(status.text.find(part), std::string::npos) << part << " missing from: " << status.text;
}

// In short: only a descriptor on the port counts, so links to other terminals or vanished paths
// name nobody; the test's own PID is not another program; several holders are listed by rising
// PID, with screen's two descriptors on the port naming it once; and an empty name leaves just the
// PID.
INSTANTIATE_TEST_SUITE_P(
    ProcTrees, BusyPortHolder,
    ::testing::Values(
        HolderCase{"OneHolderAmongOthers",
                   {{100, "bash", {Target::DevNull, Target::AnotherTerminal, Target::PlainFile}},
                    {1234, "minicom", {Target::DevNull, Target::ThePort}}},
                   ": порт занят программой minicom (PID 1234)",
                   false},
        HolderCase{"ModemManager",
                   {{812, "ModemManager", {Target::ThePort}}},
                   ": порт занят программой ModemManager (PID 812)",
                   true},
        HolderCase{"NobodySeen",
                   {{100, "bash", {Target::AnotherTerminal, Target::Vanished}}, {101, "cat", {}}},
                   ": порт занят другой программой",
                   false},
        HolderCase{"ThisProcessIsNotAnotherProgram",
                   {{ThisProcess, "tests", {Target::ThePort}}},
                   ": порт занят другой программой",
                   false},
        HolderCase{"SeveralHoldersLowestPidFirst",
                   {{4000, "picocom", {Target::ThePort}}, {37, "screen", {Target::ThePort, Target::ThePort}}},
                   ": порт занят программами screen (PID 37), picocom (PID 4000)",
                   false},
        HolderCase{"NamelessHolder", {{55, "", {Target::ThePort}}}, ": порт занят программой (PID 55)", false}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The same tree seen through the open itself: a lock refused in this process is named after
// the fake holder, while the listing's probe keeps the system's text alone.
TEST(BusyPortOpen, ARefusedOpenNamesTheHolderAndTheProbeDoesNotLook) {
    FakeSystem system;
    PtyPair pty;
    ASSERT_TRUE(system.ok() && pty.ok());
    system.addProcess(1234, "minicom", {pty.slavePath()});
    serial::Status status;
    // The first open takes the port in this process; the second open of the same path is refused
    // with EBUSY and then consults the fake tree, where minicom holds the port.
    auto first = serial::openTerminalDeviceIn(pty.slavePath(), system.layout(), status);
    ASSERT_TRUE(first) << status.text;

    EXPECT_FALSE(serial::openTerminalDeviceIn(pty.slavePath(), system.layout(), status));
    EXPECT_EQ(status.code, EBUSY);
    EXPECT_EQ(status.text, std::string(std::strerror(EBUSY)) + ": порт занят программой minicom (PID 1234)");

    // The probe reports the same code but does not look for holders, so its text is strerror
    // alone.
    const serial::Status probe = serial::probeTerminalDevice(pty.slavePath(), system.layout());
    EXPECT_EQ(probe.code, EBUSY);
    EXPECT_EQ(probe.text, std::strerror(EBUSY));
}

// The real /proc: this process holds a pseudo-terminal, and only itself, so nobody is named.
TEST(BusyPortOpen, TheRealProcLeavesThisProcessOut) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    serial::Status status;
    // The real /proc is used here, and after this open this process is the only holder of the pty.
    auto first = serial::openTerminalDevice(pty.slavePath(), status);
    ASSERT_TRUE(first) << status.text;
    struct stat info {};
    ASSERT_EQ(::stat(pty.slavePath().c_str(), &info), 0);
    // findPortHolders leaves this process out, so the list is empty.
    EXPECT_TRUE(serial::findPortHolders(info.st_rdev, serial::SystemLayout{}).empty());
    // A second open is refused, and since no holder is found it falls back to the generic wording.
    EXPECT_FALSE(serial::openTerminalDevice(pty.slavePath(), status));
    EXPECT_EQ(status.text, std::string(std::strerror(EBUSY)) + ": порт занят другой программой");
}

} // namespace
