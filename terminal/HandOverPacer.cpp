#include "terminal/HandOverPacer.h"

namespace terminal {

HandOverPacer::HandOverPacer(Now now, Clock::duration frame, Clock::duration streamFrame)
    : now_(std::move(now)), frame_(frame), streamFrame_(streamFrame) {
    if (!now_)
        now_ = [] { return Clock::now(); };
}

bool HandOverPacer::chunkQueued(bool windowIdle) {
    if (!windowIdle && !held_)
        return false; // the window is due to look already
    const Clock::time_point now = now_();
    if (!frameOver(now)) {
        held_ = true;
        return false;
    }
    handOver(now);
    return true;
}

void HandOverPacer::handOver(Clock::time_point now) {
    // A frame that ends with chunks held was full: data are streaming in.
    streaming_ = held_;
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
