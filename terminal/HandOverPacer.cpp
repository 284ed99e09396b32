#include "terminal/HandOverPacer.h"

#include <algorithm>

namespace terminal {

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
        fillTime_ = since * static_cast<Clock::rep>(HalfBuffer) / static_cast<Clock::rep>(bytes);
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
    jumping_ = streaming_ && batch_ > screenful_;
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
    if (fillTime_ < frameEnd - lastRead_) {
        // Rounded down: a sender that fills half the buffer within a millisecond is read at once.
        const Clock::duration left = lastRead_ + fillTime_ - now_();
        return left <= Clock::duration::zero()
                   ? 0
                   : static_cast<int>(std::chrono::floor<std::chrono::milliseconds>(left).count());
    }
    const Clock::duration left = frameEnd - now_();
    if (left <= Clock::duration::zero())
        return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

int HandOverPacer::waitLimitMs() const {
    if (!held_)
        return -1;
    const Clock::duration left = last_ + frameLength() - now_();
    if (left <= Clock::duration::zero())
        return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

} // namespace terminal
