// When the reader wakes the window: at once for a chunk after a quiet frame, at the end of the
// frame for chunks that come sooner, never twice a frame while paced, and only every other
// frame while data stream in; unpaced, at once always.
#include "terminal/HandOverPacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using terminal::HandOverPacer;
using namespace std::chrono_literals;

class HandOverPacerTest : public ::testing::Test {
  protected:
    HandOverPacer::Clock::time_point now{std::chrono::seconds(1000)};
    HandOverPacer pacer{[this] { return now; }, 16ms, 33ms};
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
    EXPECT_EQ(pacer.waitLimitMs(), 15);
    now += 500us;
    EXPECT_EQ(pacer.waitLimitMs(), 15) << "rounded up, so the reader never wakes early";
    EXPECT_FALSE(pacer.chunkQueued(false)) << "more chunks join the held hand-over";
    EXPECT_FALSE(pacer.heldDue());
    now += 14500us;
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
    EXPECT_EQ(pacer.waitLimitMs(), 32) << "that frame ended with chunks held: the next is a long one";
    now += 31ms;
    EXPECT_FALSE(pacer.heldDue());
    now += 1ms;
    EXPECT_TRUE(pacer.heldDue());
    now += 40ms; // quiet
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
    EXPECT_TRUE(pacer.chunkQueued(false)) << "the window was never woken for the held chunk";
}

TEST_F(HandOverPacerTest, AWindowStillDueIsNotWokenAgain) {
    ASSERT_TRUE(pacer.chunkQueued(true));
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
    EXPECT_TRUE(pacer.heldDue());

    pacer.setPaced(true);
    now += 1ms;
    ASSERT_FALSE(pacer.chunkQueued(true));
    pacer.setPaced(false);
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

} // namespace
