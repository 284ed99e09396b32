// Time as the simulators see it: a monotonic clock and millisecond durations. State machines
// take the current time as an argument so that tests can drive them with made-up instants.
#pragma once

#include <chrono>
#include <optional>

namespace sim {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
using Millis = std::chrono::milliseconds;

// The earlier of two optional deadlines.
inline std::optional<TimePoint> earliest(std::optional<TimePoint> a, std::optional<TimePoint> b) {
    if (!a)
        return b;
    if (!b)
        return a;
    return *a < *b ? a : b;
}

// poll() time-out in milliseconds until `deadline` (-1: wait without limit).
inline int pollTimeout(std::optional<TimePoint> deadline, TimePoint now) {
    if (!deadline)
        return -1;
    if (*deadline <= now)
        return 0;
    auto ms = std::chrono::ceil<Millis>(*deadline - now).count();
    return ms > 60'000 ? 60'000 : static_cast<int>(ms);
}

} // namespace sim
