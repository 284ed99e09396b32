// An acceptance that arrives while a transfer runs starts it over; when the new start fails,
// everything stops with its message and nothing that is not the file goes out.
#include "TransferTestSupport.h"
#include "transfer/FileTransfer.h"
#include "transfer/sim/VirtualTimers.h"

#include <gtest/gtest.h>

#include <functional>

namespace transfer::test {
namespace {

using namespace std::chrono_literals;

// The receiver's acceptance, which starts the send (or starts it over while a transfer runs).
const std::string Accept = "FOFO0RECEIVEOKFOFO1";

// The number padded to 10 bytes between its markers, so ack(2) is 20 bytes.
std::string ack(int number) {
    const std::string digits = std::to_string(number);
    return "DODO0" + digits + zeros(10 - digits.size()) + "DODO1";
}

class Restart : public ::testing::Test {
  protected:
    void deliver(const std::string& data) {
        transfer.processInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    }
    // A file of three packets whose packet 2 is on its way.
    void midTransfer() {
        // The chosen file is three full packets; after the offer, the Accept starts sending.
        sender().chooseSendFile(path);
        sender().offer();
        deliver(Accept);
        // A 10 ms advance lets the next packet go out; the acknowledgement of packet 1 then makes
        // packet 2 the one under way.
        time.advance(10ms);
        deliver(ack(1));
        time.advance(10ms);
        // An ASSERT in a void helper returns only from the helper, so the calling test carries on
        // unless it checks for failure itself.
        ASSERT_EQ(sender().window().packet, "2");
        // Clearing leaves only what the restart causes in the recorder.
        rec.clear();
    }
    FileSender& sender() { return transfer.sender(); }
    bool active(std::string_view name) { return time.timer(name)->active(); }

    ScratchDir dir;
    Recorder rec;
    sim::VirtualTimers time;
    FileTransfer transfer{rec.host(), time, time, dir.path()};
    // 3 × 32768 bytes, so the file fills exactly three full packets.
    const std::filesystem::path path = dir.write("data.bin", randomBytes(3 * 32768, 4));
};

struct FailedRestart {
    std::string name;
    // Runs after midTransfer and before the second Accept, and breaks one thing the restart needs.
    std::function<void(Restart&, FileSender&, const std::filesystem::path& file, const ScratchDir& dir)> cause;
    std::string message; // found in the one message shown
};

class RestartThatFails : public Restart, public ::testing::WithParamInterface<FailedRestart> {};

TEST_P(RestartThatFails, StopsTheTransferWithItsMessageAndSendsNothingMore) {
    midTransfer();
    // The cause breaks the restart, then the Accept arrives while packet 2 is still under way.
    GetParam().cause(*this, sender(), path, dir);
    deliver(Accept);
    ASSERT_EQ(rec.messageTexts().size(), 1u);
    EXPECT_NE(rec.messageTexts()[0].find(GetParam().message), std::string::npos) << rec.messageTexts()[0];
    EXPECT_FALSE(sender().window().shown);
    // Both the send timer and the session timer must be stopped, or a later tick could send
    // frames.
    EXPECT_FALSE(active("FileDataSend"));
    EXPECT_FALSE(active("TimerSendSession"));
    // The old acknowledgement and 600 s of time passing must send nothing and add no message.
    deliver(ack(2)); // the old transfer's acknowledgement changes nothing either
    time.advance(600s);
    EXPECT_TRUE(rec.writes.empty()) << rec.writes.size() << " frames went out";
    EXPECT_EQ(rec.messageTexts().size(), 1u);
}

// The restart needs the file, the Logs folder for FileLog.atl and a positive number in the size
// box; each case removes one of them.
INSTANTIATE_TEST_SUITE_P(Causes, RestartThatFails,
                         ::testing::Values(FailedRestart{"TheFileIsGone",
                                                         [](Restart&, FileSender&, const std::filesystem::path& file,
                                                            const ScratchDir&) { std::filesystem::remove(file); },
                                                         "data.bin"},
                                           FailedRestart{"TheLogDoesNotOpen",
                                                         [](Restart&, FileSender&, const std::filesystem::path&,
                                                            const ScratchDir& dir) {
                                                             std::filesystem::remove_all(dir.path() / "Logs");
                                                         },
                                                         "FileLog.atl"},
                                           FailedRestart{"TheSizeBoxHoldsNoNumber",
                                                         [](Restart&, FileSender& s, const std::filesystem::path&,
                                                            const ScratchDir&) { s.setSizeText("abc"); },
                                                         "'abc' не является целым числом"},
                                           FailedRestart{"TheSizeBoxSaysZero",
                                                         [](Restart&, FileSender& s, const std::filesystem::path&,
                                                            const ScratchDir&) { s.setSizeText("0"); },
                                                         "Файл пуст, размер = 0 байт"}),
                         [](const ::testing::TestParamInfo<FailedRestart>& c) { return c.param.name; });

TEST_F(Restart, ASuccessfulRestartSendsTheFileFromItsFirstPacket) {
    midTransfer();
    // The restart sends packet 1 again. Its payload lies after the 23-byte header (5 + 10 + 8) and
    // before the 5-byte trailer, and it must equal the first 32768 bytes of the file.
    deliver(Accept);
    time.advance(10ms);
    ASSERT_EQ(rec.writes.size(), 1u);
    EXPECT_EQ(text(rec.writes[0]).substr(0, 6), "DTDT01");
    const Bytes file = dir.read("data.bin");
    EXPECT_EQ(Bytes(rec.writes[0].begin() + 23, rec.writes[0].end() - 5), Bytes(file.begin(), file.begin() + 32768));
}

TEST_F(Restart, AFileShorterThanItsSizeBoxEndsTheTransferInsteadOfSendingZeros) {
    sender().chooseSendFile(path);
    // The size box claims four packets while the file holds three, so sending stops after ack 3.
    sender().setSizeText(std::to_string(4 * 32768));
    sender().offer();
    deliver(Accept);
    for (int k = 1; k <= 3; ++k) {
        time.advance(10ms);
        deliver(ack(k));
    }
    rec.clear();
    // The fourth packet finds no bytes left: nothing is sent, one message names the file and the
    // window closes. Later time sends nothing either.
    time.advance(10ms);
    EXPECT_TRUE(rec.writes.empty());
    ASSERT_EQ(rec.messageTexts().size(), 1u);
    EXPECT_EQ(rec.messageTexts()[0], "Передача файла прервана: файл короче указанного размера " + path.string());
    EXPECT_FALSE(sender().window().shown);
    time.advance(600s);
    EXPECT_TRUE(rec.writes.empty());
}

} // namespace
} // namespace transfer::test
