#include "terminal/HandOverPacer.h"

#include <algorithm>

namespace terminal {

namespace {
// Whole milliseconds of `left`, none when it is over; rounded up, so a wait never ends early,
// or down.
int wholeMs(HandOverPacer::Clock::duration left, bool roundUp) {
    if (left <= HandOverPacer::Clock::duration::zero())
        return 0;
    const auto ms = roundUp ? std::chrono::ceil<std::chrono::milliseconds>(left)
                            : std::chrono::floor<std::chrono::milliseconds>(left);
    return static_cast<int>(ms.count());
}
} // namespace

HandOverPacer::HandOverPacer(Now now, Clock::duration frame, Clock::duration streamFrame, Clock::duration gather)
    : now_(std::move(now)), frame_(frame), streamFrame_(streamFrame), gather_(gather) {
    if (!now_)
        now_ = [] { return Clock::now(); };
}

bool HandOverPacer::chunkQueued(bool windowIdle, std::size_t bytes) {
    const Clock::time_point now = now_();
    batch_ += bytes;
    cut_ = false;
    if (bytes > 0) {
        // A second is longer than any rest: the product stays far from overflowing.
        const Clock::duration since = std::min<Clock::duration>(now - lastRead_, std::chrono::seconds(1));
        fillTime_ = since * static_cast<Clock::rep>(RestBytes) / static_cast<Clock::rep>(bytes);
    }
    // Read after a rest: the stream goes on, though nothing was held in its frame.
    const bool gathered = paced_ && streaming_ && afterRead_;
    afterRead_ = true;
    lastRead_ = now;
    if (!windowIdle && !held_)
        return false; // the window is due to look already
    if (!frameOver(now)) {
        held_ = true;
        return false;
    }
    handOver(now, gathered);
    return true;
}

void HandOverPacer::handOver(Clock::time_point now, bool gathered) {
    // A frame that ends with chunks held was full: data are streaming in.
    streaming_ = held_ || gathered;
    jumping_ = streaming_ && batch_ > Screenful;
    batch_ = 0;
    held_ = false;
    last_ = now;
}

bool HandOverPacer::heldDue() {
    if (!held_)
        return false;
    const Clock::time_point now = now_();
    if (!frameOver(now))
        return false;
    handOver(now);
    return true;
}

bool HandOverPacer::releaseHeld() {
    if (!held_)
        return false;
    handOver(now_());
    return true;
}

void HandOverPacer::handedOver() {
    held_ = false;
    batch_ = 0;
}

int HandOverPacer::restMs() const {
    if (!paced_ || !streaming_ || !afterRead_ || cut_)
        return -1;
    // Up to the end of the frame, so the batch is handed over with its read; never sooner than
    // `gather_` after the last read, should the window not have taken a frame's batch yet.
    const Clock::time_point frameEnd = std::max(lastRead_ + gather_, last_ + frameLength());
    // Rounded down: a sender that brings `RestBytes` within a millisecond is read at once.
    if (fillTime_ < frameEnd - lastRead_)
        return wholeMs(lastRead_ + fillTime_ - now_(), false);
    return wholeMs(frameEnd - now_(), true);
}

int HandOverPacer::waitLimitMs() const {
    if (!held_)
        return -1;
    return wholeMs(last_ + frameLength() - now_(), true);
}

} // namespace terminal
