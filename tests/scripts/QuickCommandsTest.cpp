/*
 * Checks the quick-command panel and the three modem-application buttons against the bytes each
 * must put on the port. Each command is sent to a fresh FakeHost, whose recorded writes, coloured
 * prints and messages are compared afterwards, and clearing writeSucceeds makes the write fail.
 * The panel table is compared by index, so QuickCommands must keep the panel's order as well as
 * its bytes.
 */
#include "FakeHost.h"

#include "scripts/QuickCommands.h"

#include <gtest/gtest.h>

#include <set>

namespace scripts_test {
namespace {

// The message expected after any failed port write, from the panel and from the modem-application
// buttons alike.
const std::string WritePortFailed = "O"
                                    "шибка записи в порт"; // Latin O

// Button, bytes sent: the panel's table written out again.
const std::vector<std::pair<std::string, std::string>> PanelBytes = {
    {"SpeedButton19", "at@okvdeb     \r"},
    {"SpeedButton5", "at+cfun=1      \r"},
    {"SpeedButton1", "at+wopen=0   \r"},
    {"SpeedButton2", "at+wopen=1   \r"},
    {"SpeedButton3", "at+wopen=3   \r"},
    {"SpeedButton4", "at+wopen=4   \r"},
    {"SpeedButton6", "at+wdwl        \r"},
    {"SpeedButton7", "at+wind=0     \r"},
    {"SpeedButton8", "at+wfm=1,61  \r"},
    {"SpeedButton9", "at+ifc=2,2      \r"},
    {"SpeedButton10", "at+ifc=0,0      \r"},
    {"SpeedButton11", "at&d0\r"},
    {"SpeedButton12", "at&d1\r"},
    {"SpeedButton13", "at&w\r"},
    {"SpeedButton14", "at+whcnf=0,0 \r"},
    {"SpeedButton22", "at+whcnf=3,0 \r"},
    {"SpeedButton15", "at+wgprs=9,1 \r"},
    {"SpeedButton16", "at+wcps=0,1  \r"},
    {"SpeedButton17", "at@okvstart    \r"},
    {"SpeedButton20", "at+cbst=71,0,1\r"},
    {"SpeedButton21", "at+stsf=2,\"1C1ADADC4E3468021F\"\r"},
    {"SpeedButton18", "at@okvstop    \r"},
};

// Each button writes its text once, trailing blanks and CR included, and echoes exactly those
// bytes in blue.
TEST(QuickPanel, EveryButtonSendsItsBytesInPanelOrderAndEchoesThemInBlue) {
    ASSERT_EQ(scripts::QuickCommands.size(), PanelBytes.size());
    for (std::size_t i = 0; i < PanelBytes.size(); ++i) {
        const auto& command = scripts::QuickCommands[i];
        EXPECT_EQ(command.button, PanelBytes[i].first);
        FakeHost host;
        EXPECT_TRUE(scripts::sendQuickCommand(host, command));
        EXPECT_EQ(host.writtenTexts(), std::vector<std::string>{PanelBytes[i].second}) << command.button;
        EXPECT_EQ(host.prints, (std::vector<Printed>{{PanelBytes[i].second, colour::Blue}}));
    }
}

// at+cfun=1 is 9 characters, plus six blanks and CR: 9 + 6 + 1 = 16 bytes.
TEST(QuickPanel, CfunButtonSendsSixteenBytes) {
    FakeHost host;
    scripts::sendQuickCommand(host, scripts::QuickCommands[1]);
    ASSERT_EQ(host.writtenTexts().size(), 1u);
    EXPECT_EQ(host.writtenTexts()[0].size(), 16u);
}

// Entries 11 to 13 are at&d0, at&d1 and at&w; their captions add 14, 14 and 15 blanks to the text,
// while the bytes sent, per PanelBytes, carry none.
TEST(QuickPanel, DtrAndSaveButtonsKeepBlanksInTheirCaptionsOnly) {
    for (std::size_t i : {11u, 12u, 13u}) {
        const auto& command = scripts::QuickCommands[i];
        EXPECT_EQ(command.caption(), std::string(command.text) + std::string(i == 13 ? 15 : 14, ' '));
    }
}

// The set's size equals the table's only if no button name repeats; descriptions are compared byte
// for byte, a trailing blank included.
TEST(QuickPanel, ButtonNamesAreDistinctAndDescriptionsAreSet) {
    std::set<std::string_view> names;
    for (const auto& command : scripts::QuickCommands) {
        names.insert(command.button);
        EXPECT_FALSE(command.description.empty()) << command.button;
    }
    EXPECT_EQ(names.size(), scripts::QuickCommands.size());
    EXPECT_EQ(scripts::QuickCommands[6].description, "Начать прошивку ");
    EXPECT_EQ(scripts::QuickCommands[20].description, "Для Beeline");
}

// The trace shows at&w with CR and then the write, so the padded first argument reaches neither
// console nor port; the error message comes after the failed write.
TEST(QuickPanel, FailedWriteIsReportedAfterTheEcho) {
    FakeHost host;
    host.writeSucceeds = false;
    EXPECT_FALSE(scripts::SendQuickCommand(host, "at&w               ", "at&w"));
    EXPECT_EQ(host.trace, "at&w\r[w]");
    EXPECT_EQ(host.messageTexts(), std::vector<std::string>{WritePortFailed});
}

// Without CTS nothing happens, not even an error, though the write would fail; with CTS the echo
// is the bare command in blue and the port gets it with CR added.
TEST(ModemApplication, ButtonsSendTheirCommandsOnlyWhileCtsIsOn) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Start", "AT@OKVSTART"}, {"Reset", "AT+CFUN=1"}, {"Stop", "AT@OKVSTOP"}};
    ASSERT_EQ(scripts::ModemAppCommands.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& command = scripts::ModemAppCommands[i];
        EXPECT_EQ(command.caption, expected[i].first);

        FakeHost off;
        off.writeSucceeds = false;
        EXPECT_FALSE(scripts::sendModemAppCommand(off, false, command));
        EXPECT_TRUE(off.trace.empty() && off.messages.empty()) << "nothing at all without CTS";

        FakeHost on;
        EXPECT_TRUE(scripts::sendModemAppCommand(on, true, command));
        EXPECT_EQ(on.prints, (std::vector<Printed>{{expected[i].second, colour::Blue}})) << "echo without CR";
        EXPECT_EQ(on.writtenTexts(), std::vector<std::string>{expected[i].second + "\r"});
    }
}

// Index 2 is the Stop button.
TEST(ModemApplication, FailedWriteIsReported) {
    FakeHost host;
    host.writeSucceeds = false;
    EXPECT_FALSE(scripts::sendModemAppCommand(host, true, scripts::ModemAppCommands[2]));
    EXPECT_EQ(host.messageTexts(), std::vector<std::string>{WritePortFailed});
}

} // namespace
} // namespace scripts_test
