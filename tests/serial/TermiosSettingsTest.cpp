// Line settings on pseudo-terminals: what Linux keeps there is written and read back; what it
// silently forces (8 data bits, no parity) or cannot do (1.5 stop bits) fails clearly.
#include "PtyPair.h"
#include "serial/Port.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using serial::LineSettings;
using serial::testing::PtyPair;

// Each test gets a fresh pty pair with the slave side opened as a serial port; a fatal assertion
// in SetUp makes gtest skip the test body, so no test runs with a null port.
class PtyPortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        serial::Status status;
        port = serial::openTerminalDevice(pty.slavePath(), status);
        ASSERT_TRUE(port) << status.text;
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void; if the read fails, the default LineSettings is returned and the caller's
    // comparison fails as well.
    LineSettings current() {
        LineSettings settings;
        const auto status = port->readSettings(settings);
        EXPECT_TRUE(status) << status.text;
        return settings;
    }

    PtyPair pty;
    std::unique_ptr<serial::Port> port;
};

// The parameter is a speed, a stop-bit count and whether the CTS/RTS handshake is on.
class SettingsThatStick : public PtyPortTest,
                          public ::testing::WithParamInterface<std::tuple<std::uint32_t, serial::StopBits, bool>> {};

TEST_P(SettingsThatStick, AreReadBackAsWritten) {
    const auto [speed, stopBits, handshake] = GetParam();
    LineSettings wanted;
    wanted.baudRate = speed;
    wanted.stopBits = stopBits;
    wanted.ctsOutputFlow = handshake;
    // The handshake flag sets both directions together: CTS output flow with RTS handshake, or no
    // CTS flow with RTS simply enabled.
    wanted.rtsControl = handshake ? serial::RtsControl::Handshake : serial::RtsControl::Enable;
    const auto status = port->writeSettings(wanted);
    ASSERT_TRUE(status) << status.text;
    // The comparison covers the whole struct, so fields left at their defaults, such as data bits
    // and parity, must also come back unchanged.
    EXPECT_EQ(current(), wanted);
}

// 15 speeds, 2 stop-bit counts and 2 handshake values give 60 cases.
INSTANTIATE_TEST_SUITE_P(EveryListedSpeed, SettingsThatStick,
                         ::testing::Combine(::testing::Values(110u, 300u, 600u, 1200u, 2400u, 4800u, 9600u, 14400u,
                                                              19200u, 38400u, 56000u, 57600u, 115200u, 128000u,
                                                              256000u),
                                            ::testing::Values(serial::StopBits::One, serial::StopBits::Two),
                                            ::testing::Bool()));

TEST_F(PtyPortTest, ASpeedOutsideTheTableGivesWayToAStandardOneWrittenLater) {
    LineSettings settings;
    settings.baudRate = 14400;
    ASSERT_TRUE(port->writeSettings(settings));
    settings.baudRate = 9600;
    ASSERT_TRUE(port->writeSettings(settings));
    // The standard speed must replace the earlier 14400 completely rather than leave it behind in
    // the line settings.
    EXPECT_EQ(current().baudRate, 9600u);
    settings.baudRate = 123457; // any speed at all goes through termios2
    ASSERT_TRUE(port->writeSettings(settings));
    EXPECT_EQ(current().baudRate, 123457u);
}

struct LineControlCase {
    serial::DtrControl dtr;
    serial::RtsControl rts;
    bool ctsOutputFlow;
};

class LineControlsOnAPty : public PtyPortTest, public ::testing::WithParamInterface<LineControlCase> {};

// A pty has no modem lines; the port remembers what was asked so a read-modify-write works.
TEST_P(LineControlsOnAPty, AreRememberedAndReportedBack) {
    LineSettings wanted;
    wanted.baudRate = 115200;
    wanted.dtrControl = GetParam().dtr;
    wanted.rtsControl = GetParam().rts;
    wanted.ctsOutputFlow = GetParam().ctsOutputFlow;
    ASSERT_TRUE(port->writeSettings(wanted));
    EXPECT_EQ(current(), wanted);
}

// Five mixes of DTR mode, RTS mode and CTS flow, each written at 115200 and expected back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Combinations, LineControlsOnAPty,
    ::testing::Values(LineControlCase{serial::DtrControl::Disable, serial::RtsControl::Disable, false},
                      LineControlCase{serial::DtrControl::Enable, serial::RtsControl::Disable, false},
                      LineControlCase{serial::DtrControl::Disable, serial::RtsControl::Enable, true},
                      LineControlCase{serial::DtrControl::Handshake, serial::RtsControl::Handshake, false},
                      LineControlCase{serial::DtrControl::Enable, serial::RtsControl::Handshake, true}));

// what names the case and becomes the test name; change edits the wanted settings into the one
// value the pty refuses.
struct RejectedCase {
    const char* what;
    std::function<void(LineSettings&)> change;
};

class SettingsAPtyCannotTake : public PtyPortTest, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(SettingsAPtyCannotTake, FailClearlyAndLeaveTheLineAsItWas) {
    LineSettings before;
    before.baudRate = 57600;
    before.stopBits = serial::StopBits::Two;
    // Speed and stop bits differ from the defaults, so a failed write that quietly reset the line
    // would change what current() returns.
    ASSERT_TRUE(port->writeSettings(before));

    LineSettings wanted = before;
    // The speed also changes with each rejected value, so a write that set the speed before
    // refusing the rest would be caught by the final comparison.
    wanted.baudRate = 19200;
    GetParam().change(wanted);
    const auto status = port->writeSettings(wanted);

    EXPECT_EQ(status.code, EINVAL);
    EXPECT_FALSE(status.text.empty());
    EXPECT_EQ(current(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsAPtyCannotTake,
    ::testing::Values(RejectedCase{"5 data bits", [](LineSettings& s) { s.dataBits = 5; }},
                      RejectedCase{"6 data bits", [](LineSettings& s) { s.dataBits = 6; }},
                      RejectedCase{"7 data bits", [](LineSettings& s) { s.dataBits = 7; }},
                      RejectedCase{"odd parity", [](LineSettings& s) { s.parity = serial::Parity::Odd; }},
                      RejectedCase{"even parity", [](LineSettings& s) { s.parity = serial::Parity::Even; }},
                      RejectedCase{"mark parity", [](LineSettings& s) { s.parity = serial::Parity::Mark; }},
                      RejectedCase{"space parity", [](LineSettings& s) { s.parity = serial::Parity::Space; }},
                      RejectedCase{"1.5 stop bits", [](LineSettings& s) { s.stopBits = serial::StopBits::OneAndHalf; }},
                      RejectedCase{"9 data bits", [](LineSettings& s) { s.dataBits = 9; }},
                      RejectedCase{"speed 0", [](LineSettings& s) { s.baudRate = 0; }}),
    [](const auto& testCase) {
        // gtest test names may hold only letters, digits and underscores, so every other character
        // becomes '_', as in "1.5 stop bits" becoming "1_5_stop_bits"; each case's what must stay
        // unique after this.
        std::string name = testCase.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// Raw mode: no CR/NL translation, no signals from ^C, no echo back to the sender.
TEST_F(PtyPortTest, PassesEveryByteValueUnchangedBothWays) {
    // Every byte value from 0 to 255 once, including CR, NL and the control characters a cooked
    // terminal would act on.
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<std::uint8_t>(i);
    // Bytes written to the master side arrive as input on the slave, which the port has open.
    ASSERT_EQ(::write(pty.master(), all.data(), all.size()), 256);

    std::vector<std::uint8_t> got;
    // The input may come in several chunks, so reads repeat until all 256 bytes are in or a 2 s
    // wait does not report Ready.
    while (got.size() < all.size() && port->waitForInput(2000) == serial::WaitResult::Ready) {
        std::uint8_t buffer[512];
        std::size_t n = 0;
        ASSERT_TRUE(port->read(buffer, sizeof buffer, n));
        got.insert(got.end(), buffer, buffer + n);
    }
    EXPECT_EQ(got, all);

    // Now the other direction: the port writes, and the master side reads.
    std::size_t written = 0;
    ASSERT_TRUE(port->write(all.data(), all.size(), written, 2000));
    std::vector<std::uint8_t> echoed(512);
    // Non-blocking, so an empty master returns at once and the loop below can give up instead of
    // hanging.
    pty.setMasterNonBlocking();
    std::size_t total = 0;
    // At most 200 tries, sleeping 1 ms after each empty read, so about 200 ms without data ends
    // the loop.
    for (int tries = 0; total < all.size() && tries < 200; ++tries) {
        // The buffer holds twice the expected bytes, so extra bytes are kept and make the
        // comparison fail rather than being cut off.
        const auto n = ::read(pty.master(), echoed.data() + total, echoed.size() - total);
        if (n > 0)
            total += static_cast<std::size_t>(n);
        else
            ::usleep(1000);
    }
    echoed.resize(total);
    EXPECT_EQ(echoed, all);
}

} // namespace
