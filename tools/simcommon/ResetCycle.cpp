/*
 * Moves a device restart through Running, Draining and Away. start enters Draining. tick is called
 * with the slave's unread count and returns Unplug once the port has been read or the drain limit
 * has passed, then Plug after `away`. deadline tells the caller when the next tick is due.
 */
#include "ResetCycle.h"

namespace sim {

void ResetCycle::start(TimePoint now) {
    if (phase_ != Phase::Running)
        return;
    phase_ = Phase::Draining;
    drainUntil_ = now + timing_.drainLimit;
    nextCheck_ = now + timing_.drainCheck;
    quietChecks_ = 0;
}

ResetCycle::Step ResetCycle::tick(TimePoint now, std::size_t unread) {
    switch (phase_) {
    case Phase::Running:
        return Step::None;
    case Phase::Draining:
        if (now < drainUntil_) {
            if (now < nextCheck_)
                return Step::None;
            // Any unread byte resets the count, so two quiet looks in a row are needed. With
            // drainCheck 10 ms, quiet looks at 10 ms and 20 ms after start unplug at 20 ms.
            quietChecks_ = unread == 0 ? quietChecks_ + 1 : 0;
            nextCheck_ = now + timing_.drainCheck;
            if (quietChecks_ < 2)
                return Step::None;
        }
        // Also reached directly once now passes drainUntil_, however much is still unread.
        phase_ = Phase::Away;
        backAt_ = now + timing_.away;
        return Step::Unplug;
    case Phase::Away:
        if (now < backAt_)
            return Step::None;
        phase_ = Phase::Running;
        return Step::Plug;
    }
    return Step::None;
}

std::optional<TimePoint> ResetCycle::deadline() const {
    switch (phase_) {
    case Phase::Running:
        return std::nullopt;
    case Phase::Draining:
        // Returns the sooner of the next look and the drain limit.
        return nextCheck_ < drainUntil_ ? nextCheck_ : drainUntil_;
    case Phase::Away:
        return backAt_;
    }
    return std::nullopt;
}

} // namespace sim
