// When the reader wakes the window: at once for a chunk after a quiet frame, at the end of the
// frame for chunks that come sooner, never twice a frame while paced, and only every other
// frame while data stream in; unpaced, at once always. While data stream in, the reader rests
// between reads.
#include "terminal/HandOverPacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using terminal::HandOverPacer;
using namespace std::chrono_literals;

// Each test starts at a fixed instant on a clock the test owns and moves by hand, so every frame
// boundary is exact.
class HandOverPacerTest : public ::testing::Test {
  protected:
    HandOverPacer::Clock::time_point now{std::chrono::seconds(1000)};
    // The pacer reads time only through this lambda. As the tests below show, the spans are the 16
    // ms short frame, the 33 ms frame while data stream in, and the least gap of 8 ms between two
    // reads.
    HandOverPacer pacer{[this] { return now; }, 16ms, 33ms, 8ms};

    // A chunk a millisecond until the first frame is over: data stream in from then on.
    void startStream() {
        // Leaves the clock 16 ms after the first hand-over. The next frame is a 33 ms one, because
        // this frame ended with chunks held.
        ASSERT_TRUE(pacer.chunkQueued(true));
        for (int ms = 1; ms < 16; ++ms) {
            now += 1ms;
            ASSERT_FALSE(pacer.chunkQueued(true)) << "held to the frame's end";
        }
        now += 1ms;
        ASSERT_TRUE(pacer.heldDue());
    }
};

TEST_F(HandOverPacerTest, AChunkAfterAQuietFrameIsHandedOverAtOnce) {
    EXPECT_TRUE(pacer.chunkQueued(true));
    EXPECT_EQ(pacer.waitLimitMs(), -1) << "nothing held, the reader may wait for input without limit";
    now += 16ms;
    EXPECT_TRUE(pacer.chunkQueued(true)) << "a frame after the last hand-over";
}

TEST_F(HandOverPacerTest, ChunksWithinAFrameAreHeldUntilItsEnd) {
    ASSERT_TRUE(pacer.chunkQueued(true));
    now += 1ms;
    EXPECT_FALSE(pacer.chunkQueued(true)) << "the window took the first chunk; the second waits";
    EXPECT_TRUE(pacer.holding());
    // The 16 ms frame less the 1 ms gone: 15.
    EXPECT_EQ(pacer.waitLimitMs(), 15);
    now += 500us;
    // 14.5 ms remain and are reported as 15, not 14.
    EXPECT_EQ(pacer.waitLimitMs(), 15) << "rounded up, so the reader never wakes early";
    EXPECT_FALSE(pacer.chunkQueued(false)) << "more chunks join the held hand-over";
    EXPECT_FALSE(pacer.heldDue());
    now += 14500us;
    // 1.5 + 14.5 = 16 ms since the hand-over, so nothing is left to wait.
    EXPECT_EQ(pacer.waitLimitMs(), 0);
    EXPECT_TRUE(pacer.heldDue()) << "the frame is over";
    EXPECT_FALSE(pacer.holding());
    EXPECT_FALSE(pacer.heldDue()) << "made once";
    now += 1ms;
    EXPECT_FALSE(pacer.chunkQueued(true)) << "the next frame started with that hand-over";
}

TEST_F(HandOverPacerTest, WhileDataStreamInAFrameLastsTwiceAsLongUntilAQuietOne) {
    ASSERT_TRUE(pacer.chunkQueued(true));
    now += 1ms;
    ASSERT_FALSE(pacer.chunkQueued(true));
    now += 15ms;
    ASSERT_TRUE(pacer.heldDue()) << "the first frame is a short one";
    now += 1ms;
    EXPECT_FALSE(pacer.chunkQueued(true));
    // 33 ms less the 1 ms since the frame began with the held hand-over: 32.
    EXPECT_EQ(pacer.waitLimitMs(), 32) << "that frame ended with chunks held: the next is a long one";
    now += 31ms;
    EXPECT_FALSE(pacer.heldDue());
    now += 1ms;
    EXPECT_TRUE(pacer.heldDue());
    // 40 ms with no chunk, longer than a 33 ms frame.
    now += 40ms;         // quiet
    pacer.gatherEnded(); // the reader's look after its rest found nothing
    EXPECT_TRUE(pacer.chunkQueued(true)) << "after a quiet frame, at once";
    now += 1ms;
    EXPECT_FALSE(pacer.chunkQueued(true));
    EXPECT_EQ(pacer.waitLimitMs(), 15) << "and the frames are short again";
}

TEST_F(HandOverPacerTest, AHeldHandOverIsMadeByTheFirstChunkAfterTheFrame) {
    ASSERT_TRUE(pacer.chunkQueued(true));
    now += 2ms;
    ASSERT_FALSE(pacer.chunkQueued(true));
    now += 15ms;
    // This chunk comes 17 ms after the hand-over, past the 16 ms frame, so it carries the held
    // hand-over and wakes the window itself.
    EXPECT_TRUE(pacer.chunkQueued(false)) << "the window was never woken for the held chunk";
}

TEST_F(HandOverPacerTest, AWindowStillDueIsNotWokenAgain) {
    ASSERT_TRUE(pacer.chunkQueued(true));
    // 40 ms is past any frame, yet the wake still pending covers new chunks.
    now += 40ms;
    EXPECT_FALSE(pacer.chunkQueued(false)) << "the window has not taken the queue yet: it takes this chunk too";
    EXPECT_FALSE(pacer.holding());
}

TEST_F(HandOverPacerTest, UnpacedEveryChunkThatFindsTheWindowIdleWakesIt) {
    pacer.setPaced(false);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(pacer.chunkQueued(true)) << i;
        EXPECT_FALSE(pacer.chunkQueued(false)) << i;
        now += 1ms;
    }
}

TEST_F(HandOverPacerTest, AHandOverHeldWhenPacingEndsGoesWithTheNextChunkOrTheNextLook) {
    ASSERT_TRUE(pacer.chunkQueued(true));
    now += 1ms;
    ASSERT_FALSE(pacer.chunkQueued(true));
    pacer.setPaced(false);
    // Ending pacing makes the held hand-over due at once.
    EXPECT_TRUE(pacer.heldDue());

    pacer.setPaced(true);
    now += 1ms;
    ASSERT_FALSE(pacer.chunkQueued(true));
    pacer.setPaced(false);
    // Unpaced, the next chunk goes with the held one and wakes the window.
    EXPECT_TRUE(pacer.chunkQueued(true));
}

TEST_F(HandOverPacerTest, AHeldHandOverCanBeMadeAtOnce) {
    EXPECT_FALSE(pacer.releaseHeld()) << "nothing held";
    ASSERT_TRUE(pacer.chunkQueued(true));
    now += 1ms;
    ASSERT_FALSE(pacer.chunkQueued(true));
    EXPECT_TRUE(pacer.releaseHeld()) << "the reader is about to wait for room";
    EXPECT_FALSE(pacer.holding());
    now += 1ms;
    EXPECT_FALSE(pacer.chunkQueued(true)) << "that made a hand-over: the frame starts anew";

    pacer.handedOver(); // a message of the reader's took everything
    EXPECT_FALSE(pacer.holding());
    EXPECT_EQ(pacer.waitLimitMs(), -1);
}

TEST_F(HandOverPacerTest, WhileDataStreamInTheReaderRestsUntilTheFrameIsOver) {
    ASSERT_TRUE(pacer.chunkQueued(true));
    EXPECT_EQ(pacer.restMs(), -1) << "a first chunk: the next one is waited for, not gathered";
    now += 100ms;
    startStream();
    // startStream ended at a frame's end. This first long frame runs 33 ms from that hand-over.
    EXPECT_EQ(pacer.restMs(), 33) << "streaming: leave the port alone until the frame is over";
    now += 32500us;
    // 32.5 ms are gone and 0.5 ms are left.
    EXPECT_EQ(pacer.restMs(), 1) << "rounded up";
    now += 500us;
    EXPECT_EQ(pacer.restMs(), 0) << "read what gathered without waiting";
    EXPECT_TRUE(pacer.chunkQueued(true)) << "and hand it over with that read";
    EXPECT_EQ(pacer.restMs(), 33) << "the stream goes on: a read and a hand-over a frame";

    pacer.readWasCut();
    EXPECT_EQ(pacer.restMs(), -1) << "a read cut at the terminal's limit: take the rest as it comes";
    EXPECT_FALSE(pacer.chunkQueued(false));
    EXPECT_EQ(pacer.restMs(), 33) << "then rest again";

    // Another 33 ms, but the window has not yet taken the batch handed over with the last read, so
    // this chunk joins it.
    now += 33ms;
    EXPECT_FALSE(pacer.chunkQueued(false)) << "the window has not taken the last batch yet";
    EXPECT_EQ(pacer.restMs(), 8) << "then the next read comes no sooner than 8 ms after this one";
    now += 8ms;
    pacer.gatherEnded(); // that look found nothing
    EXPECT_EQ(pacer.restMs(), -1) << "the stream paused: wait for input";
}

TEST_F(HandOverPacerTest, MoreThanAScreenfulAFrameMakesTheFramesJumpFramesUntilLessComes) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    // JumpFrame is a chrono duration, cut here to whole milliseconds for comparing and counting.
    const milliseconds jump = duration_cast<milliseconds>(HandOverPacer::JumpFrame);
    ASSERT_EQ(jump, 100ms);
    startStream(); // 16 chunks without sizes
    now += 33ms;
    ASSERT_EQ(pacer.restMs(), 0);
    // The batch before had no sizes, so this one goes at once. Exactly Screenful bytes is not yet
    // more than a screenful.
    EXPECT_TRUE(pacer.chunkQueued(true, HandOverPacer::Screenful));
    now += 33ms;
    // Handed over at once because the batch before was exactly a screenful. This batch is more
    // than that, so the frame after it jumps.
    EXPECT_TRUE(pacer.chunkQueued(true, HandOverPacer::Screenful + 1)) << "a screenful: the view can still be read";
    now += 33ms;
    EXPECT_FALSE(pacer.chunkQueued(true, 3000)) << "everything in sight replaced each frame: jump";
    // The jump frame counts from the last hand-over, 33 ms ago: 100 − 33 = 67.
    EXPECT_EQ(pacer.waitLimitMs(), jump.count() - 33);
    // 66 ms more makes 99 ms since that hand-over.
    now += jump - 34ms;
    EXPECT_FALSE(pacer.heldDue()) << "a millisecond before the jump frame's end";
    now += 1ms;
    EXPECT_TRUE(pacer.heldDue());
    now += 33ms;
    EXPECT_FALSE(pacer.chunkQueued(true, 100)) << "that batch was more than a screenful: still jumping";
    // 67 ms more makes 100 ms since the hand-over that the held batch made.
    now += jump - 33ms;
    EXPECT_TRUE(pacer.heldDue());
    now += 33ms;
    EXPECT_TRUE(pacer.chunkQueued(true, 100)) << "a frame that brought less: short frames again";
}

TEST_F(HandOverPacerTest, ARestLastsNoLongerThanTheLineTakesToFillThreeQuartersOfTheTerminalsBuffer) {
    startStream();
    now += 33ms;
    ASSERT_EQ(pacer.restMs(), 0);
    // The rate is the bytes of this read over the 33 ms since the read before.
    EXPECT_TRUE(pacer.chunkQueued(true, 1024)); // 1 KiB in 33 ms
    EXPECT_EQ(pacer.restMs(), 33) << "3 KiB would take 99 ms: the frame ends first";
    now += 33ms;
    EXPECT_TRUE(pacer.chunkQueued(true, 4096)); // 4 KiB in 33 ms
    // 3072 × 33 / 4096 = 24.75.
    EXPECT_EQ(pacer.restMs(), 24) << "3 KiB come in 24.75 ms at that rate (rounded down)";
    now += 17ms;
    EXPECT_FALSE(pacer.chunkQueued(true, 60000));
    // 60000 bytes in 17 ms: 3072 × 17 / 60000 ≈ 0.87 ms, rounded down to 0.
    EXPECT_EQ(pacer.restMs(), 0) << "a sender faster than the reader: read on at once";
    now += 1ms;
    EXPECT_FALSE(pacer.chunkQueued(true, 100));
    // 100 bytes in the 1 ms since the read before: 3072 / 100 = 30.72, rounded down to 30.
    EXPECT_EQ(pacer.restMs(), 30) << "slow again: 3 KiB take 30.72 ms";
}

TEST_F(HandOverPacerTest, NoRestAfterAQuietFrameNorUnpaced) {
    startStream();
    now += 1ms;
    ASSERT_FALSE(pacer.chunkQueued(false));
    // 1 ms into the 33 ms frame: 32.
    ASSERT_EQ(pacer.restMs(), 32);
    now += 40ms; // quiet
    pacer.gatherEnded();
    now += 100ms;
    EXPECT_TRUE(pacer.chunkQueued(true)) << "a modem's answer after the stream";
    EXPECT_EQ(pacer.restMs(), -1) << "is no stream: the next chunk is read the moment it comes";

    now += 100ms;
    startStream();
    // A new stream after 100 ms of quiet starts again with a full long frame of 33 ms.
    ASSERT_EQ(pacer.restMs(), 33);
    pacer.setPaced(false);
    EXPECT_EQ(pacer.restMs(), -1) << "a transfer's packets are read as they come";
}

} // namespace
