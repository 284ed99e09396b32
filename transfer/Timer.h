// Timers and the clock, injected so the state machines run without waiting: the window hands
// in QTimer-backed objects, tests and simulations hand in VirtualTimers (transfer/sim).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

namespace transfer {

using Millis = std::chrono::milliseconds;

// A periodic timer. A one-shot use stops it first thing in its handler.
class Timer {
  public:
    virtual ~Timer() = default;
    // Sets the interval and (re)starts counting from now.
    virtual void start(Millis interval) = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;
    virtual Millis interval() const = 0;
};

class TimerFactory {
  public:
    virtual ~TimerFactory() = default;
    // Creates a stopped timer. `name` is the timer's name in the program (for example
    // "FileNameSend"); `onTimeout` runs on the main thread at each expiry.
    virtual std::unique_ptr<Timer> create(std::string_view name, std::function<void()> onTimeout) = 0;
};

// Arming sets the interval and enables the timer; one already running with the same interval
// goes on without a restart.
void arm(Timer& timer, Millis interval);

class Clock {
  public:
    virtual ~Clock() = default;
    // Monotonic time since an arbitrary origin.
    virtual Millis now() const = 0;
};

class SteadyClock final : public Clock {
  public:
    Millis now() const override;
};

} // namespace transfer
