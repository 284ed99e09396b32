#include "serial/PortListing.h"
#include "FakeSystem.h"
#include "PtyPair.h"
#include "serial/DeviceChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace {

using serial::testing::FakeSystem;
using serial::testing::PtyPair;

TEST(PortListing, ListsRealSerialDevicesThatOpenInNaturalOrder) {
    FakeSystem system;
    ASSERT_TRUE(system.ok());
    std::vector<std::unique_ptr<PtyPair>> ptys;
    auto add = [&](const std::string& name, bool hasDevice, int uartType = -1) {
        ptys.push_back(std::make_unique<PtyPair>());
        ASSERT_TRUE(ptys.back()->ok());
        system.addTty(name, ptys.back()->slavePath(), hasDevice, uartType);
    };
    add("ttyUSB10", true);
    add("ttyUSB2", true);
    add("ttyS7", true, 4);
    add("ttyS3", true, 0); // UART slot without hardware
    add("ttyS4", true, 4); // the console
    add("ttyACM0", false); // no device behind it: not a serial port
    add("ttyUSB5", true);  // held by another program
    system.setActiveConsoles("tty0 ttyS4");

    serial::Status status;
    auto holder = serial::openTerminalDevice(ptys.back()->slavePath(), status);
    ASSERT_TRUE(holder) << status.text;

    EXPECT_EQ(
        serial::listSerialDevicesIn(system.layout()),
        (std::vector<std::string>{system.devPath("ttyS7"), system.devPath("ttyUSB2"), system.devPath("ttyUSB10")}));
}

TEST(PortListing, LeavesAListedPortFreeForTheProgramToOpen) {
    FakeSystem system;
    PtyPair pty;
    ASSERT_TRUE(system.ok() && pty.ok());
    system.addTty("ttyUSB0", pty.slavePath(), true);
    ASSERT_EQ(serial::listSerialDevicesIn(system.layout()).size(), 1u);
    serial::Status status;
    EXPECT_TRUE(serial::openTerminalDevice(pty.slavePath(), status)) << status.text;
}

// Listing the real system must never open the console. The guard checks the refusal first so
// a fault there stops the test before the listing could open anything.
TEST(PortListing, TheRealListIsSortedAndNeverHoldsTheConsole) {
    std::vector<std::string> consoles;
    std::ifstream in("/sys/class/tty/console/active");
    for (std::string name; in >> name;)
        consoles.push_back("/dev/" + name);
    for (const auto& console : consoles)
        ASSERT_FALSE(serial::checkBeforeOpen(console, serial::SystemLayout{})) << console;

    const auto listed = serial::listSerialDevices();
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(), serial::naturalLess));
    for (const auto& console : consoles)
        EXPECT_EQ(std::count(listed.begin(), listed.end(), console), 0) << console;
}

} // namespace
