// The poll's text path: filter, accumulator and frame cutting, fed as reads arrive.
#include <gtest/gtest.h>

#include "monitor/FramePump.h"
#include "monitor/ReceiveFilter.h"
#include "tests/monitor/RecordingSink.h"

namespace monitor {
namespace {

using namespace std::string_literals;

// Bundles the state, lamp blink counters and recording sink that FramePump::feed writes into. feed
// returns the pump's result, and text() shows what the pump holds back between reads.
struct Pump {
    DeviceState state;
    LampBlinks blinks;
    test::RecordingSink sink;
    FramePump pump;

    bool feed(std::string_view bytes) { return pump.feed(bytes, {state, blinks, sink}); }
    std::string_view text() const { return pump.receiveText().text(); }
};

// Every byte value is fed once. Only 74 survive, in ascending order: the space, a few punctuation
// marks, digits, both letter cases and the underscore.
TEST(FilterReceived, KeepsExactlyTheSeventyFourCharacters) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string kept = FilterReceived(all);
    EXPECT_EQ(kept, " #*+,-.0123456789:<=>ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(kept.size(), 74u);
}

// Removed bytes leave no gap, so "ZEL>\tLINE" becomes "ZEL>LINE" and the zero byte does not end
// the string.
TEST(FilterReceived, DropsLineEndsTabsAndCyrillicBytesInPlace) {
    EXPECT_EQ(FilterReceived("ZEL>\tLINE\r\n1 @/%!\xC0\xFF\x00<ZEL"s), "ZEL>LINE1 <ZEL");
}

TEST(FrameCutting, SeveralFramesInOneReadWithLineEndsBetween) {
    Pump p;
    p.feed("xyz ZEL> LINE 2 <ZEL\r\nZEL> MODE METER VOLTAGE <ZEL");
    EXPECT_EQ(p.state.Line, 2);
    EXPECT_EQ(p.state.Mode, 1);
    EXPECT_EQ(p.text(), "");
}

TEST(FrameCutting, FramesFollowingEachOtherDirectly) {
    Pump p;
    p.feed("ZEL> LINE 3 <ZELZEL> CONNECT ON <ZELZEL> COMMUTATOR: OFF <ZEL");
    EXPECT_EQ(p.state.Line, 3);
    EXPECT_TRUE(p.state.GsmConnected);
    EXPECT_EQ(p.state.Commutator, 0);
}

class SplitFrame : public ::testing::TestWithParam<std::size_t> {};

// The 16-character frame is split at each position from 1 to 15. The first part alone applies
// nothing, and the line is set only when the rest arrives, leaving no held text.
TEST_P(SplitFrame, WaitsForItsSecondPartAndThenApplies) {
    const std::string frame = "ZEL> LINE 1 <ZEL";
    const std::size_t cut = GetParam();
    Pump p;
    p.feed(frame.substr(0, cut));
    EXPECT_EQ(p.state.Line, 0);
    p.feed(frame.substr(cut));
    EXPECT_EQ(p.state.Line, 1);
    EXPECT_EQ(p.text(), "");
}

// After "<Z", and at every other place, including inside the opening tag.
INSTANTIATE_TEST_SUITE_P(EveryCut, SplitFrame, ::testing::Range<std::size_t>(1, 16));

// A read that filters down to nothing must not throw away the half frame held from before.
TEST(FrameCutting, AnIncompleteFrameSurvivesAFollowingTextlessPoll) {
    Pump p;
    p.feed("junk ZEL> LINE 1 <Z");
    p.feed("\r\n");
    EXPECT_EQ(p.state.Line, 0);
    p.feed("EL");
    EXPECT_EQ(p.state.Line, 1);
}

TEST(FrameCutting, TheInnerOpeningTagWins) {
    Pump p;
    p.feed("ZEL> LINE 2 ZEL> LINE 3 <ZEL");
    EXPECT_EQ(p.state.Line, 3);
}

// The closing tag with no opening tag before it is dropped together with the text up to the next
// opening tag, so nothing is held.
TEST(FrameCutting, AStrayClosingTagIsDroppedWithTheTextBeforeTheNextFrame) {
    Pump p;
    p.feed("LINE 3 <ZEL ZEL> LINE 1 <ZEL");
    EXPECT_EQ(p.state.Line, 1);
    EXPECT_EQ(p.text(), "");
}

TEST(FrameCutting, ATabAfterTheOpeningTagDisappearsAndTheFrameMatchesNothing) {
    Pump p;
    p.state.Line = 2;
    p.feed("ZEL>\tLINE 1 <ZEL");
    EXPECT_EQ(p.state.Line, 2);
}

TEST(FrameCutting, TextWithoutAnOpeningTagIsDropped) {
    Pump p;
    p.feed("LINE 1 <ZEL and more");
    EXPECT_EQ(p.text(), "");
}

// After the last complete frame, only a trailing beginning of "ZEL>" is kept. "ZE" is kept first,
// then the final "Z" of "junk Z Z". After "junk ZEZ" only the last Z is kept, because "ZEZ" does
// not begin the tag.
TEST(FrameCutting, KeepsOnlyABeginningOfTheOpeningTagAtTheEnd) {
    Pump p;
    p.feed("ZEL> LINE 1 <ZEL junk ZE");
    EXPECT_EQ(p.text(), "ZE");
    p.feed("junk Z Z");
    EXPECT_EQ(p.text(), "Z");
    p.feed("junk ZEZ");
    EXPECT_EQ(p.text(), "Z");
}

TEST(StartEcho, LeavesNoTrace) {
    Pump p;
    p.feed("AT@02\r\r\nOK\r\n");
    EXPECT_EQ(p.text(), "");
    p.feed("ZEL> LINE 2 <Z");
    p.feed("EL");
    EXPECT_EQ(p.state.Line, 2);
}

TEST(StartEcho, IsRemovedEvenInsideAFrameButOnlyOncePerRead) {
    Pump p;
    p.feed("ZEL> LINE AT02OK1 <ZEL");
    EXPECT_EQ(p.state.Line, 1);
    p.feed("ZEL> LINE AT02OKAT02OK2 <ZEL");
    EXPECT_EQ(p.state.Line, 1);
}

TEST(ZeroBytes, DoNotCutTheRestOfTheRead) {
    Pump p;
    p.feed("ZEL> LINE 2 <ZEL\0ZEL> MODE CMD_36 <ZEL"s);
    EXPECT_EQ(p.state.Line, 2);
    EXPECT_EQ(p.state.Mode, 6);
}

TEST(PictureFailure, LeavesTheFollowingFramesForTheNextPoll) {
    Pump p;
    p.sink.picturesLoad = false;
    EXPECT_FALSE(p.feed("ZEL> GSM_Signal_Level = -70 <ZEL ZEL> LINE 3 <ZEL"));
    EXPECT_EQ(p.state.Line, 0);
    EXPECT_EQ(p.text(), " ZEL> LINE 3 <ZEL");
    p.sink.picturesLoad = true;
    EXPECT_TRUE(p.feed("ZEL> CONNECT ON <ZEL"));
    EXPECT_EQ(p.state.Line, 3);
    EXPECT_TRUE(p.state.GsmConnected);
}

} // namespace
} // namespace monitor
