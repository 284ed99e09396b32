// The window's drawings after hand-overs: at most one per turn of the event loop, and a change
// nobody waits for (the cursor's blink) drawn with the next frame or within its own time.
#include "terminal/FrameFollower.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using terminal::FrameFollower;

// Lets the event loop run until `ms` have passed.
void runFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

TEST(FrameFollower, ManyRequestsInOneTurnDrawOnce) {
    int drawn = 0;
    FrameFollower frame(
        0, [&] { ++drawn; }, nullptr);
    frame.request();
    frame.request();
    EXPECT_EQ(drawn, 0) << "drawn within the request";
    QCoreApplication::processEvents();
    EXPECT_EQ(drawn, 1);
}

// The waits are long enough that a slow turn of a loaded machine does not run into them.
TEST(FrameFollower, AChangeThatCanWaitRidesOnTheNextFrameOrIsDrawnInItsTime) {
    int drawn = 0;
    FrameFollower frame(
        0, [&] { ++drawn; }, nullptr);
    frame.request();
    QCoreApplication::processEvents();
    ASSERT_EQ(drawn, 1); // frames are coming

    frame.requestWithin(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(drawn, 1) << "drawn before its time while frames come";
    frame.request(); // received bytes: drawn now, the waiting change with them
    QCoreApplication::processEvents();
    EXPECT_EQ(drawn, 2);
    runFor(150);
    EXPECT_EQ(drawn, 2) << "the change was drawn again after the frame that drew it";

    frame.requestWithin(30);
    QCoreApplication::processEvents();
    EXPECT_EQ(drawn, 3) << "no frame for longer than it may wait: drawn at once";

    frame.requestWithin(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(drawn, 3);
    runFor(150);
    EXPECT_EQ(drawn, 4) << "with no frame coming after all, the change is drawn in its time";
}

} // namespace
