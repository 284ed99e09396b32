#include "transfer/Timer.h"

namespace transfer {

// Skipping the restart keeps repeated arming with the same interval from pushing a running
// countdown back.
void arm(Timer& timer, Millis interval) {
    if (timer.active() && timer.interval() == interval)
        return;
    timer.start(interval);
}

Millis SteadyClock::now() const {
    return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace transfer
