#include "terminal/HandOverPacer.h"

namespace terminal {

HandOverPacer::HandOverPacer(Now now, Clock::duration frame) : now_(std::move(now)), frame_(frame) {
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
    held_ = false;
    last_ = now;
    return true;
}

bool HandOverPacer::heldDue() {
    if (!held_)
        return false;
    const Clock::time_point now = now_();
    if (!frameOver(now))
        return false;
    held_ = false;
    last_ = now;
    return true;
}

bool HandOverPacer::releaseHeld() {
    if (!held_)
        return false;
    held_ = false;
    last_ = now_();
    return true;
}

void HandOverPacer::handedOver() {
    held_ = false;
}

int HandOverPacer::waitLimitMs() const {
    if (!held_)
        return -1;
    const Clock::duration left = last_ + frame_ - now_();
    if (left <= Clock::duration::zero())
        return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

} // namespace terminal
