// Simulated time for the transfer cores: timers and scheduled events fire in time order when
// the test or the benchmark advances the clock, so a 90-second time-out costs nothing.
#pragma once

#include "transfer/Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace transfer::sim {

class VirtualTimer;

class VirtualTimers final : public TimerFactory, public Clock {
  public:
    VirtualTimers();
    ~VirtualTimers() override;
    VirtualTimers(const VirtualTimers&) = delete;
    VirtualTimers& operator=(const VirtualTimers&) = delete;

    std::unique_ptr<Timer> create(std::string_view name, std::function<void()> onTimeout) override;
    Millis now() const override { return now_; }

    // Runs `action` once at now() + delay, after the timers and events already due then.
    void schedule(Millis delay, std::function<void()> action);
    // Fires everything due up to now() + step in time order, then sets the clock there.
    void advance(Millis step);
    // Moves the clock to the earliest due timer or event and fires it; false when nothing is due.
    bool fireNext();
    // Fires the timer now, as if it had expired; false when it is not running.
    bool fire(const Timer& timer);

    // The timers created with `name`, in creation order.
    std::vector<const Timer*> find(std::string_view name) const;
    // The first timer created with `name` (tests with one core); null when there is none.
    const Timer* timer(std::string_view name) const;
    // Times each timer named `name` fired so far.
    std::uint64_t firings(std::string_view name) const;

  private:
    friend class VirtualTimer;
    struct Event {
        Millis due;
        std::uint64_t order;
        std::function<void()> action;
    };
    void attach(VirtualTimer* timer);
    void detach(VirtualTimer* timer);
    std::uint64_t nextOrder() { return order_++; }
    // The earliest due item, or none: a timer or an index into events_.
    bool earliest(Millis limit, VirtualTimer*& timer, std::size_t& event) const;

    Millis now_{0};
    std::uint64_t order_ = 0;
    std::vector<VirtualTimer*> timers_;
    std::vector<Event> events_;
};

} // namespace transfer::sim
