// The modem simulator's restart as a terminal program lives it: by each trigger the old
// terminal hangs up, the link points to a new terminal after the away time, and the modem
// answers there with its power-on settings; an upload changes what ATI reports; the fake USB
// tree returns renumbered; a message sent while the modem was away reaches it afterwards.
#include "ModemExchange.h"
#include "RunningModem.h"
#include "XmodemBlocks.h"

#include <gtest/gtest.h>

#include <poll.h>

namespace simtest {
namespace {

// This is how long the modem must stay gone after a restart; comeBack checks that at least this
// much time has passed.
constexpr Millis Away = 60ms;

class Restart : public testing::Test {
  protected:
    // The link, the fake USB root and the image file all sit in the temporary directory, so
    // nothing outside the test is touched.
    modemsim::ModemSimOptions options() {
        auto o = fastModemOptions(dir_.pathText(), "resetting");
        o.linkPath = link();
        o.sysfsRoot = dir_.pathText() + "/root";
        o.imagePath = dir_.pathText() + "/image.bin";
        o.reset.away = Away;
        // The modem waits only 30ms for the next file of a group before it restarts.
        o.modem.timings.nextImageWindow = 30ms;
        o.modem.timings.registration = 100s; // a second at 1 %: still searching when asked
        return o;
    }
    std::string link() const { return dir_.pathText() + "/modem"; }

    // first_ records the terminal the link names before any restart, so that comeBack can see the
    // link move.
    void openModem() {
        ASSERT_TRUE(modem_.started()) << modem_.error();
        first_ = readLink(link());
        ASSERT_EQ(first_, modem_.path());
        ASSERT_TRUE(t_.open(link()));
    }
    // A completed upload of `blocks`; the modem restarts once no next file follows.
    void upload(const std::string& blocks) {
        // After +WDWL the modem sends NAK to ask for checksum blocks. Echo is still on for this
        // command, which is why the answer is only checked at its end.
        EXPECT_TRUE(ask(t_, "ATE0+WDWL", std::string(1, NAK)).ends_with("\r\n+WDWL: 0\r\n" + std::string(1, NAK)));
        t_.send(blocks);
        // The count assumes 132 bytes per block, the XMODEM checksum frame. One ACK is expected
        // for each block.
        ASSERT_EQ(t_.receive(blocks.size() / 132), std::string(blocks.size() / 132, ACK));
        t_.send(std::string(1, EOT));
        // The away time is measured from here, after the final OK, because the restart follows the
        // upload.
        ASSERT_EQ(t_.waitFor(OK), ACK + OK);
        restarted_ = std::chrono::steady_clock::now();
    }
    // Triggers that are not uploads record the instant before they fire.
    void restarting() { restarted_ = std::chrono::steady_clock::now(); }
    // Waits for the hang-up and the return; opens the new terminal.
    void comeBack() {
        // The old terminal must hang up before the link moves.
        ASSERT_TRUE(t_.hungUp()) << "the old terminal is still there";
        const std::string moved = waitForLinkToMove(link(), first_);
        ASSERT_FALSE(moved.empty()) << "the link did not move";
        EXPECT_GE(std::chrono::steady_clock::now() - restarted_, Away) << "back too early";
        EXPECT_EQ(moved, modem_.path());
        // The old descriptor is closed before the new terminal is opened.
        t_.close();
        ASSERT_TRUE(t_.open(link()));
    }

    // dir_ is declared before modem_, so it exists when options() runs in modem_'s initializer,
    // and it outlives the modem.
    TempDir dir_;
    RunningModem modem_{options()};
    TestTerminal t_;
    std::string first_;
    std::chrono::steady_clock::time_point restarted_;
};

enum class Trigger { Command, Signal, Console, Upload };

class RestartBy : public Restart, public testing::WithParamInterface<Trigger> {};

TEST_P(RestartBy, TheOldTerminalHangsUpAndTheModemAnswersOnANewOneWithItsDefaults) {
    openModem();
    // ATE0 only takes effect after this line, so the line itself is still echoed.
    ASSERT_EQ(ask(t_, "ATE0;+CMEE=2;+CREG=2"), "ATE0;+CMEE=2;+CREG=2\r" + OK);
    switch (GetParam()) {
    case Trigger::Command:
        restarting();
        // The modem answers OK before it restarts.
        EXPECT_EQ(ask(t_, "AT+CFUN=1,1"), OK) << "OK comes first";
        break;
    case Trigger::Signal:
        restarting();
        modem_.requestReset();
        break;
    case Trigger::Console:
        restarting();
        modem_.console("reset");
        break;
    case Trigger::Upload:
        upload(block(1, 'a'));
        break;
    }
    comeBack();
    EXPECT_EQ(ask(t_, "AT"), "AT\r" + OK) << "echo is on again";
    // The settings are back at their power-on values. The status of 2 means searching, since the
    // registration takes a second at 1%.
    EXPECT_EQ(ask(t_, "AT+CMEE?;+CREG?"), "AT+CMEE?;+CREG?\r\r\n+CMEE: 0\r\n\r\n+CREG: 0,2\r\n" + OK)
        << "the network is searched for again";
    EXPECT_TRUE(modem_.waitForReport("back on " + modem_.path()));
}

std::string triggerName(const testing::TestParamInfo<Trigger>& info) {
    switch (info.param) {
    case Trigger::Command:
        return "CfunOneOne";
    case Trigger::Signal:
        return "Signal";
    case Trigger::Console:
        return "Console";
    case Trigger::Upload:
        return "CompletedUpload";
    }
    // This is reached only for a value outside the four triggers.
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Triggers, RestartBy,
                         testing::Values(Trigger::Command, Trigger::Signal, Trigger::Console, Trigger::Upload),
                         triggerName);

struct FirmwareCase {
    const char* name;
    std::string blocks;
    std::string revision;
};

class NewFirmware : public Restart, public testing::WithParamInterface<FirmwareCase> {};

TEST_P(NewFirmware, IsWhatTheModemReportsAfterItsRestart) {
    openModem();
    // Before any upload the modem reports its built-in revision.
    EXPECT_EQ(ask(t_, "ATE0+CGMR"), "ATE0+CGMR\r\r\nmodem-sim 1.0\r\n" + OK);
    upload(GetParam().blocks);
    comeBack();
    const std::string& revision = GetParam().revision;
    EXPECT_EQ(ask(t_, "ATI"), "ATI\r\r\nMODEM-SIM GSM modem simulator\r\nRevision: " + revision + "\r\n" + OK);
    EXPECT_EQ(ask(t_, "AT+CGMR"), "AT+CGMR\r\r\n" + revision + "\r\n" + OK);
}

// The literal is split because \x7f followed by E would be read as one longer hex escape. The
// revision stops at the first blank after the mark.
INSTANTIATE_TEST_SUITE_P(Table, NewFirmware,
                         testing::Values(FirmwareCase{"MarkedRevision",
                                                      blockOf(1, "\x7f"
                                                                 "ELF REV:3.1.4-test build 7"),
                                                      "3.1.4-test"},
                                         // 'a'..'a'+127 and 'b'..'b'+127: 20544 + 20672 = 41216 = 0xA100
                                         FirmwareCase{"SizeAndSum", block(1, 'a') + block(2, 'b'),
                                                      "image 256 bytes sum A100"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Restart, AGroupsNextFileKeepsTheModemUntilTheLastOne) {
    openModem();
    upload(block(1, 'a'));
    // The second file arrives within the 30ms window. The EOT earns a second ACK before the OK,
    // and only the last file becomes the firmware.
    t_.send(block(1, 'x') + EOT); // the next file of a group, at once
    EXPECT_EQ(t_.waitFor(OK), std::string(2, ACK) + OK);
    comeBack();
    // 'x'..'x'+127: 128 * 120 + 8128 = 23488 = 0x5BC0
    EXPECT_EQ(ask(t_, "ATE0+CGMR"), "ATE0+CGMR\r\r\nimage 128 bytes sum 5BC0\r\n" + OK);
}

TEST_F(Restart, TheUsbTreeReturnsUnderTheNextNumberWithTheSameStableName) {
    openModem();
    const std::string root = dir_.pathText() + "/root";
    const std::string byId = root + "/dev/serial/by-id/usb-MODEM-SIM_GSM_modem_simulator_356000000000001-if02-port0";
    // The stable by-id name stays the same; only the tty number it points to changes.
    EXPECT_EQ(readLink(byId), "../../ttyUSB0");
    EXPECT_EQ(readLink(root + "/dev/ttyUSB0"), first_);
    restarting();
    modem_.requestReset();
    comeBack();
    EXPECT_EQ(readLink(byId), "../../ttyUSB1");
    EXPECT_EQ(readLink(root + "/dev/ttyUSB1"), modem_.path());
    EXPECT_EQ(readLink(root + "/dev/ttyUSB0"), "") << "the old number is gone";
    EXPECT_EQ(readLink(root + "/sys/class/tty/ttyUSB0"), "");
    // The dev file of the new node follows the new number.
    EXPECT_EQ(TempDir::readFile(root + "/sys/class/tty/ttyUSB1/dev"), "188:1\n");
}

TEST(RestartMessages, AMessageSentWhileTheModemIsAwayReachesItWhenItIsBack) {
    TempDir dir;
    auto awayLonger = fastModemOptions(dir.pathText(), "beta");
    // Beta is away longer than the default 50ms, so alpha has time to send before beta returns.
    awayLonger.reset.away = 150ms; // long enough to send a message meanwhile
    awayLonger.linkPath = dir.pathText() + "/beta";
    RunningModem alpha(fastModemOptions(dir.pathText(), "alpha"));
    RunningModem beta(awayLonger);
    TestTerminal a, b;
    ASSERT_TRUE(alpha.started() && beta.started() && a.open(alpha.path()) && b.open(beta.path()));
    const std::string old = beta.path();
    beta.requestReset();
    ASSERT_TRUE(b.hungUp());
    // The prompt "> " ends the first answer. The text is then closed with the 0x1A that ends an
    // SMS.
    ASSERT_EQ(ask(a, "ATE0;+CMGF=1;+CMGS=\"beta\"", "> "), "ATE0;+CMGF=1;+CMGS=\"beta\"\r\r\n> ");
    a.send("while away\x1a");
    // The message is accepted with index 1 while beta is still away.
    ASSERT_EQ(a.waitFor(OK), "\r\n+CMGS: 1\r\n" + OK);
    ASSERT_FALSE(waitForLinkToMove(dir.pathText() + "/beta", old).empty());
    b.close();
    ASSERT_TRUE(b.open(dir.pathText() + "/beta"));
    // On return, beta announces the stored message at SIM index 1.
    EXPECT_EQ(b.waitFor("\r\n+CMTI: \"SM\",1\r\n"), "\r\n+CMTI: \"SM\",1\r\n");
    // comparable turns the message's timestamp into <time> so the answer can be compared exactly.
    EXPECT_EQ(comparable(ask(b, "ATE0;+CMGF=1;+CMGR=1")),
              "ATE0;+CMGF=1;+CMGR=1\r\r\n+CMGR: \"REC UNREAD\",\"alpha\",,\"<time>\"\r\nwhile away\r\n" + OK);
}

} // namespace
} // namespace simtest
