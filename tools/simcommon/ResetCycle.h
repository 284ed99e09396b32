// A device's restart as its port shows it. What the device wrote last (the "OK" to the command
// that restarts it) is first given a moment to be read, at most `drainLimit`; then the port
// goes away for `away`, and then it comes back. Written bytes reach the terminal's input queue
// a little after the write, so the port counts as read only when two looks `drainCheck`
// apart both find nothing unread. Time is passed in, so tests drive it with
// made-up instants. Not thread-safe: the simulator's event loop owns it.
#pragma once

#include "SimClock.h"

#include <cstddef>
#include <optional>

namespace sim {

struct ResetTiming {
    Millis away{2000};
    Millis drainLimit{500};
    Millis drainCheck{10}; // how often a port being drained is looked at
};

class ResetCycle {
  public:
    using Timing = ResetTiming;
    enum class Phase { Running, Draining, Away };
    enum class Step { None, Unplug, Plug };

    explicit ResetCycle(Timing timing = Timing()) : timing_(timing) {}

    // Begins a restart; a restart already under way goes on as it is.
    void start(TimePoint now);
    // What to do now, given how many written bytes the program has not read yet.
    Step tick(TimePoint now, std::size_t unread);
    std::optional<TimePoint> deadline() const;

    Phase phase() const { return phase_; }
    const Timing& timing() const { return timing_; }

  private:
    Timing timing_;
    Phase phase_ = Phase::Running;
    TimePoint drainUntil_{};
    TimePoint nextCheck_{};
    int quietChecks_ = 0;
    TimePoint backAt_{};
};

} // namespace sim
