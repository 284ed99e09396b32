// The elapsed time of a transfer, shown as a time of day (hh:mm:ss) in the progress windows.
#pragma once

#include "transfer/Timer.h"

#include <string>

namespace transfer {

// "hh:mm:ss" of the elapsed time, wrapping at 24 hours like a time of day.
std::string formatElapsed(Millis elapsed);

// Measures real time from start(); the window's one-second tick only decides when to show it.
class Stopwatch {
  public:
    explicit Stopwatch(const Clock& clock) : clock_(clock) {}
    void start() { started_ = clock_.now(); }
    Millis elapsed() const { return clock_.now() - started_; }

  private:
    const Clock& clock_;
    Millis started_{0};
};

} // namespace transfer
