// The simulated device's port: the restart's steps driven with made-up instants, the fake USB
// tree as a port lister reads it, and a terminal that goes away and comes back under a new name.
#include "DeviceTerminal.h"
#include "FakeUsbTree.h"
#include "ResetCycle.h"
#include "TestTerminal.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <poll.h>
#include <unistd.h>

namespace simtest {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;
using Step = sim::ResetCycle::Step;
using Phase = sim::ResetCycle::Phase;

const sim::TimePoint T0{};

sim::ResetCycle cycle() {
    return sim::ResetCycle(sim::ResetTiming{300ms, 100ms, 5ms});
}

// Trace of the timing: start at T0 sets the first look for T0 + 5ms. Bytes still unread at a look
// (6 here) hold the cycle. After that, each empty look is followed by another 5 ms later, and the
// second empty look in a row unplugs. The device then stays away for 300 ms: 15 + 300 = 315.
TEST(ResetCycle, GoesWhenTheLastAnswerIsReadAndComesBackAfterTheAwayTime) {
    auto reset = cycle();
    // Before start, a tick returns None even with nothing unread, so ticking an idle cycle is
    // harmless.
    EXPECT_EQ(reset.tick(T0, 0), Step::None);
    reset.start(T0);
    EXPECT_EQ(reset.phase(), Phase::Draining);
    EXPECT_EQ(reset.deadline(), T0 + 5ms);
    EXPECT_EQ(reset.tick(T0 + 1ms, 0), Step::None) << "the answer may not have reached the terminal yet";
    EXPECT_EQ(reset.tick(T0 + 5ms, 6), Step::None) << "\\r\\nOK\\r\\n not read yet";
    // The first empty look does not unplug; it moves the deadline on by the 5 ms look interval.
    EXPECT_EQ(reset.tick(T0 + 10ms, 0), Step::None) << "read: one look";
    EXPECT_EQ(reset.deadline(), T0 + 15ms);
    EXPECT_EQ(reset.tick(T0 + 15ms, 0), Step::Unplug) << "and a second";
    EXPECT_EQ(reset.phase(), Phase::Away);
    EXPECT_EQ(reset.deadline(), T0 + 315ms);
    // This start comes while the device is Away, and the Plug still falls at 315 ms, so the later
    // request did not restart the away time.
    reset.start(T0 + 20ms); // a second request while away changes nothing
    EXPECT_EQ(reset.tick(T0 + 314ms, 0), Step::None);
    EXPECT_EQ(reset.tick(T0 + 315ms, 0), Step::Plug);
    EXPECT_EQ(reset.phase(), Phase::Running);
    // deadline() gives an empty optional while Running, because nothing is scheduled until the
    // next start.
    EXPECT_FALSE(reset.deadline());
}

// Six bytes stay unread at every look from 0 to 95 ms. At 100 ms, the second timing value, the
// cycle unplugs anyway rather than wait for the terminal to read them.
TEST(ResetCycle, AnAnswerNobodyReadsHoldsItOnlyUpToTheLimit) {
    auto reset = cycle();
    reset.start(T0);
    for (auto t = T0; t < T0 + 100ms; t += 5ms)
        EXPECT_EQ(reset.tick(t, 6), Step::None);
    EXPECT_EQ(reset.tick(T0 + 100ms, 6), Step::Unplug);
}

// This uses the error_code overload, so a missing file or a non-link yields an empty string
// instead of throwing.
std::string linkTarget(const fs::path& path) {
    std::error_code ec;
    return fs::read_symlink(path, ec).string();
}

// When there is no newline, find gives npos and the whole text is returned.
std::string firstLine(const fs::path& file) {
    std::string text = TempDir::readFile(file);
    return text.substr(0, text.find('\n'));
}

// The final 2 shows up below as the "02" in bInterfaceNumber, the "if02" in the by-id name and the
// ":1.2" in the interface paths.
sim::UsbIdentity modemIdentity(std::string serial) {
    return {"1209", "0a01", "MODEM-SIM", "GSM modem", std::move(serial), 2};
}

TEST(FakeUsbTree, LaysOutTheDeviceAsTheKernelAndUdevDo) {
    TempDir root;
    sim::FakeUsbTree tree(root.pathText(), modemIdentity("3560001"));
    std::string error;
    ASSERT_TRUE(tree.plug("/dev/pts/77", error)) << error;
    ASSERT_EQ(tree.ttyName(), "ttyUSB0");
    const fs::path usb = root.path() / "sys/devices/pci0000:00/0000:00:14.0/usb1/1-1";
    const fs::path entry = root.path() / "sys/class/tty/ttyUSB0";
    // The class entry and its device link are relative links, and the canonical check confirms
    // both lead to the same interface-level tty directory.
    EXPECT_EQ(linkTarget(entry), "../../devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.2/ttyUSB0/tty/ttyUSB0");
    EXPECT_EQ(linkTarget(entry / "device"), "../../../ttyUSB0");
    EXPECT_EQ(fs::canonical(entry / "device"), fs::canonical(usb / "1-1:1.2/ttyUSB0"));
    EXPECT_EQ(firstLine(entry / "dev"), "188:0");
    // The interface number is read through device/.., which is the interface directory and not the
    // USB device directory.
    EXPECT_EQ(firstLine(entry / "device/../bInterfaceNumber"), "02");
    const std::pair<const char*, const char*> attributes[] = {{"idVendor", "1209"},
                                                              {"idProduct", "0a01"},
                                                              {"manufacturer", "MODEM-SIM"},
                                                              {"product", "GSM modem"},
                                                              {"serial", "3560001"}};
    // On a failure the attribute's file name is streamed, so the message shows which attribute
    // differs.
    for (const auto& [file, value] : attributes)
        EXPECT_EQ(firstLine(usb / file), value) << file;
    EXPECT_EQ(linkTarget(root.path() / "dev/ttyUSB0"), "/dev/pts/77");
    // The by-id name joins the manufacturer, the product with its blank turned into an underscore,
    // the serial and the interface. The by-path name encodes USB port 1 and interface 1.2.
    EXPECT_EQ(linkTarget(root.path() / "dev/serial/by-id/usb-MODEM-SIM_GSM_modem_3560001-if02-port0"), "../../ttyUSB0");
    EXPECT_EQ(linkTarget(root.path() / "dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.2-port0"), "../../ttyUSB0");
}

// After unplug, nothing of the device is left. The next plug takes ttyUSB1 instead of reusing 0,
// while the by-path name stays the same because the USB port is the same.
TEST(FakeUsbTree, ReturnsUnderANewNumberAndLeavesNothingWhileAway) {
    TempDir root;
    sim::FakeUsbTree tree(root.pathText(), modemIdentity("1"));
    std::string error;
    ASSERT_TRUE(tree.plug("/dev/pts/1", error));
    tree.unplug();
    EXPECT_FALSE(tree.plugged());
    // symlink_status is used so that a dangling link would still count as present.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root.path() / "sys/class/tty/ttyUSB0")));
    EXPECT_FALSE(fs::exists(root.path() / "sys/devices/pci0000:00/0000:00:14.0/usb1/1-1"));
    EXPECT_TRUE(fs::is_empty(root.path() / "dev/serial/by-id"));
    ASSERT_TRUE(tree.plug("/dev/pts/2", error));
    EXPECT_EQ(tree.ttyName(), "ttyUSB1");
    EXPECT_EQ(linkTarget(root.path() / "dev/serial/by-id" / tree.byIdName()), "../../ttyUSB1");
    EXPECT_EQ(tree.byPathName(), "pci-0000:00:14.0-usb-0:1:1.2-port0") << "the same USB port";
}

// The second tree under the same root takes USB port 2 (the "0:2" in by-path) and the next tty
// number. Its empty serial drops the serial segment from by-id and leaves no serial attribute
// file.
TEST(FakeUsbTree, TwoDevicesUnderOneRootTakePortsAndNumbersOfTheirOwn) {
    TempDir root;
    sim::FakeUsbTree first(root.pathText(), modemIdentity("A"));
    sim::FakeUsbTree second(root.pathText(), modemIdentity(""));
    std::string error;
    ASSERT_TRUE(first.plug("/dev/pts/1", error) && second.plug("/dev/pts/2", error)) << error;
    EXPECT_EQ(first.ttyName(), "ttyUSB0");
    EXPECT_EQ(second.ttyName(), "ttyUSB1");
    EXPECT_EQ(second.byPathName(), "pci-0000:00:14.0-usb-0:2:1.2-port0");
    EXPECT_EQ(second.byIdName(), "usb-MODEM-SIM_GSM_modem-if02-port0") << "no serial number";
    EXPECT_FALSE(fs::exists(root.path() / "sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/serial"));
}

// A terminal program reading the port sees the hang-up when the device goes.
bool hungUp(int fd) {
    // This waits up to 1 s. It returns false on a timeout, and also when a real byte is read. A
    // hang-up shows as POLLHUP or as a read that returns end of file or an error.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 1000) != 1)
        return false;
    char c;
    return (p.revents & POLLHUP) || ::read(fd, &c, 1) <= 0;
}

TEST(DeviceTerminal, UnplugHangsUpTheProgramAndPlugMovesTheLinkToANewTerminal) {
    TempDir dir;
    const std::string link = dir.pathText() + "/modem";
    // The options are the stable link path, the fake tree's root and the USB identity.
    sim::DeviceTerminal port({link, dir.pathText() + "/root", modemIdentity("9")});
    std::string error;
    ASSERT_TRUE(port.plug(error)) << error;
    const std::string first = port.path();
    EXPECT_EQ(linkTarget(link), first);
    TestTerminal program;
    ASSERT_TRUE(program.open(link));

    // Unplugging hangs up the open terminal and removes both the stable link and the tree's device
    // node.
    port.unplug();
    EXPECT_TRUE(hungUp(program.fd()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(link))) << "the link goes with the device";
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "root/dev/ttyUSB0")));

    // Each plug makes a fresh pseudo-terminal, so the path differs from the first. The link and
    // the new ttyUSB1 node are both retargeted to it.
    ASSERT_TRUE(port.plug(error)) << error;
    EXPECT_NE(port.path(), first);
    EXPECT_EQ(linkTarget(link), port.path());
    EXPECT_EQ(linkTarget(dir.path() / "root/dev/ttyUSB1"), port.path());
    TestTerminal again;
    ASSERT_TRUE(again.open(link));
    // A byte written on the master side arrives at a program that reopened the link, proving the
    // link reaches the live terminal.
    ASSERT_EQ(::write(port.master(), "x", 1), 1);
    EXPECT_EQ(again.receive(1), "x");
}

// plug fails with a message when a regular file sits at the link path, and it leaves that file's
// contents untouched.
TEST(DeviceTerminal, ALinkOverAnotherKindOfFileIsRefused) {
    TempDir dir;
    dir.write("taken", "a file");
    sim::DeviceTerminal port({dir.pathText() + "/taken", "", {}});
    std::string error;
    EXPECT_FALSE(port.plug(error));
    EXPECT_NE(error.find("not a symbolic link"), std::string::npos) << error;
    EXPECT_EQ(dir.read("taken"), "a file");
}

} // namespace
} // namespace simtest
