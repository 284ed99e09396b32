// The firmware loader's XMODEM receiver, driven with hand-made blocks and made-up times.
#include "XmodemReceiver.h"
#include "XmodemBlocks.h"

#include <gtest/gtest.h>

namespace simtest {
namespace {

using modemsim::XmodemReceiver;
using namespace std::chrono_literals;

// The short announce interval and one-second block time-out are the deadlines the tests reach with
// made-up times. Three errors are allowed before the receiver cancels.
XmodemReceiver::Timing timing() {
    XmodemReceiver::Timing t;
    t.announceInterval = 100ms;
    t.blockTimeout = 1000ms;
    t.maxErrors = 3;
    return t;
}

struct BlockCase {
    const char* name;
    std::vector<std::string> blocks;
    std::string replies;
    int stored;
};

class XmodemBlocks : public testing::TestWithParam<BlockCase> {};

TEST_P(XmodemBlocks, AreAnsweredAndStoredAsTheProtocolRequires) {
    const auto& c = GetParam();
    XmodemReceiver rx(timing());
    // Time never moves in this test, so only feed drives the receiver.
    sim::TimePoint t{};
    std::string replies;
    rx.start(t, replies);
    // start writes the first NAK announcement. It is cleared so that only the answers to the
    // blocks are compared.
    replies.clear();
    for (const auto& b : c.blocks)
        rx.feed(b, t, replies);
    EXPECT_EQ(replies, c.replies);
    EXPECT_EQ(rx.blocksStored(), c.stored);
}

// A block numbered 0 before any block is stored is no repeat, so it gets a NAK. A repeat of the
// last good block is acknowledged but stored once. A gap in numbering (1 then 3) is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, XmodemBlocks,
    testing::Values(BlockCase{"GoodBlock", {block(1, 'a')}, {ACK}, 1},
                    BlockCase{"BadChecksum", {block(1, 'a', {true, false})}, {NAK}, 0},
                    BlockCase{"BadComplement", {block(1, 'a', {false, true})}, {NAK}, 0},
                    BlockCase{"NumberOutOfSequence", {block(2, 'a')}, {NAK}, 0},
                    BlockCase{"RepeatOfTheLastBlockNotStoredTwice", {block(1, 'a'), block(1, 'a')}, {ACK, ACK}, 1},
                    BlockCase{"RepeatBeforeAnyBlockIsRejected", {block(0, 'a')}, {NAK}, 0},
                    BlockCase{"BadBlockThenItsRepeat", {block(1, 'a', {true, false}), block(1, 'a')}, {NAK, ACK}, 1},
                    BlockCase{"SkippedBlock", {block(1, 'a'), block(3, 'c')}, {ACK, NAK}, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(XmodemReceiver, AnnouncesWithNakUntilTheFirstBlockBegins) {
    XmodemReceiver rx(timing());
    sim::TimePoint t{};
    std::string out;
    rx.start(t, out);
    EXPECT_EQ(out, std::string(1, NAK));
    // The next announcement is due 100 ms after start, so 99 ms adds nothing, while 100 ms and 200
    // ms add one NAK each.
    rx.tick(t + 99ms, out);
    EXPECT_EQ(out.size(), 1u);
    rx.tick(t + 100ms, out);
    rx.tick(t + 200ms, out);
    EXPECT_EQ(out, std::string(3, NAK));
    // A lone SOH already counts as a block begun and stops the announcements.
    rx.feed(std::string(1, SOH), t + 250ms, out);
    rx.tick(t + 900ms, out);
    EXPECT_EQ(out.size(), 3u) << "no announcement once a block has begun";
}

TEST(XmodemReceiver, BlockSplitAcrossReadsAndUploadEndingWithEot) {
    XmodemReceiver rx(timing());
    sim::TimePoint t{};
    std::string out;
    rx.start(t, out);
    out.clear();
    std::string bytes = block(1, 'a') + block(2, 'b') + EOT;
    // Feeding one byte at a time makes the receiver assemble blocks across reads. EOT gets the
    // third ACK and finishes the upload.
    for (char c : bytes)
        rx.feed(std::string_view(&c, 1), t, out);
    EXPECT_EQ(out, (std::string{ACK, ACK, ACK}));
    EXPECT_EQ(rx.status(), XmodemReceiver::Status::Finished);
    EXPECT_EQ(rx.image(), block(1, 'a').substr(3, 128) + block(2, 'b').substr(3, 128));
}

TEST(XmodemReceiver, BlockNumbersWrapFrom255ToZero) {
    XmodemReceiver rx(timing());
    sim::TimePoint t{};
    std::string out;
    rx.start(t, out);
    out.clear();
    // Numbers go out modulo 256, so block 256 is sent as 0 and block 257 as 1, and both must be
    // accepted as following 255. The last block's data sits at offset 256 × 128.
    for (unsigned n = 1; n <= 257; ++n)
        rx.feed(block(n, static_cast<char>(n)), t, out);
    EXPECT_EQ(out, std::string(257, ACK));
    EXPECT_EQ(rx.blocksStored(), 257);
    EXPECT_EQ(rx.image().substr(256 * 128, 128), block(257, static_cast<char>(257)).substr(3, 128));
}

TEST(XmodemReceiver, IncompleteBlockIsDroppedWithNakAfterSilence) {
    XmodemReceiver rx(timing());
    sim::TimePoint t{};
    std::string out;
    rx.start(t, out);
    out.clear();
    // Sixty of the 132 bytes arrive. At 999 ms nothing is sent; at 1000 ms the partial block is
    // dropped with a NAK, and the full block sent again is accepted.
    rx.feed(block(1, 'a').substr(0, 60), t, out);
    rx.tick(t + 999ms, out);
    EXPECT_EQ(out, "");
    rx.tick(t + 1000ms, out);
    EXPECT_EQ(out, std::string(1, NAK));
    rx.feed(block(1, 'a'), t + 1100ms, out);
    EXPECT_EQ(out, (std::string{NAK, ACK}));
}

TEST(XmodemReceiver, TwoCanBytesCancel) {
    XmodemReceiver rx(timing());
    sim::TimePoint t{};
    std::string out;
    rx.start(t, out);
    EXPECT_EQ(rx.feed(std::string{CAN, CAN}, t, out), XmodemReceiver::Status::Cancelled);
}

TEST(XmodemReceiver, TooManyErrorsInARowCancelWithCan) {
    XmodemReceiver rx(timing());
    sim::TimePoint t{};
    std::string out;
    rx.start(t, out);
    out.clear();
    // With maxErrors 3, the first three bad blocks each get a NAK, and the fourth gets three CAN
    // bytes instead.
    for (int i = 0; i < 4; ++i)
        rx.feed(block(1, 'a', {true, false}), t, out);
    EXPECT_EQ(out, (std::string{NAK, NAK, NAK, CAN, CAN, CAN}));
    EXPECT_EQ(rx.status(), XmodemReceiver::Status::Cancelled);
}

} // namespace
} // namespace simtest
