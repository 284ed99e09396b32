/*
 * Simulates time for timers and one-shot events. Each VirtualTimer registers with its
 * VirtualTimers owner when built and unregisters when destroyed, and the owner scans both its
 * timers and its event list to find the next due item. Items are ordered by due time, then by a
 * sequence number taken from one shared counter at every start, re-arm or schedule, so items due
 * at the same moment fire in the order they were armed. advance moves the clock from item to item,
 * running callbacks that may start, stop or schedule more, and fireNext and fire are built on the
 * same fields.
 */
#include "transfer/sim/VirtualTimers.h"

#include <algorithm>

namespace transfer::sim {

class VirtualTimer final : public Timer {
  public:
    VirtualTimer(VirtualTimers& owner, std::string name, std::function<void()> onTimeout)
        : owner_(owner), name_(std::move(name)), onTimeout_(std::move(onTimeout)) {
        owner_.attach(this);
    }
    ~VirtualTimer() override { owner_.detach(this); }

    void start(Millis interval) override {
        interval_ = interval;
        active_ = true;
        // A zero or negative interval counts as 1 ms, so a started timer is never due at the
        // instant it was started, and advance cannot loop forever on it.
        due_ = owner_.now() + std::max(interval, Millis{1});
        order_ = owner_.nextOrder();
    }
    void stop() override { active_ = false; }
    bool active() const override { return active_; }
    Millis interval() const override { return interval_; }

    // Re-arms before running the callback, so a timer repeats until stopped, and a stop or start
    // inside the callback replaces the new due time. For example, interval 100 firing at 100 is
    // next due at 200, with a fresh order.
    void expire() {
        due_ += std::max(interval_, Millis{1});
        order_ = owner_.nextOrder();
        ++firings_;
        onTimeout_();
    }

    VirtualTimers& owner_;
    std::string name_;
    std::function<void()> onTimeout_;
    Millis interval_{0};
    Millis due_{0};
    std::uint64_t order_ = 0;
    std::uint64_t firings_ = 0;
    bool active_ = false;
};

VirtualTimers::VirtualTimers() = default;
VirtualTimers::~VirtualTimers() = default;

std::unique_ptr<Timer> VirtualTimers::create(std::string_view name, std::function<void()> onTimeout) {
    return std::make_unique<VirtualTimer>(*this, std::string(name), std::move(onTimeout));
}

void VirtualTimers::attach(VirtualTimer* timer) {
    timers_.push_back(timer);
}

void VirtualTimers::detach(VirtualTimer* timer) {
    std::erase(timers_, timer);
}

void VirtualTimers::schedule(Millis delay, std::function<void()> action) {
    events_.push_back({now_ + delay, nextOrder(), std::move(action)});
}

bool VirtualTimers::earliest(Millis limit, VirtualTimer*& timer, std::size_t& event) const {
    timer = nullptr;
    event = events_.size();
    Millis due = limit;
    std::uint64_t order = UINT64_MAX;
    bool found = false;
    // The first candidate always wins. A later one wins only if it is strictly earlier, or due at
    // the same time with a lower order. The tie is settled by arming order, not by whether it is a
    // timer or an event.
    auto better = [&](Millis d, std::uint64_t o) { return !found || d < due || (d == due && o < order); };
    for (VirtualTimer* t : timers_) {
        if (t->active_ && t->due_ <= limit && better(t->due_, t->order_)) {
            due = t->due_;
            order = t->order_;
            timer = t;
            found = true;
        }
    }
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (events_[i].due <= limit && better(events_[i].due, events_[i].order)) {
            due = events_[i].due;
            order = events_[i].order;
            timer = nullptr;
            event = i;
            found = true;
        }
    }
    return found;
}

void VirtualTimers::advance(Millis step) {
    const Millis target = now_ + step;
    VirtualTimer* timer = nullptr;
    std::size_t event = 0;
    // Asks again on every pass because each callback can start, stop or schedule items.
    while (earliest(target, timer, event)) {
        if (timer) {
            now_ = timer->due_;
            timer->expire();
        } else {
            // The max keeps the clock from moving back when an event's due time is already past.
            now_ = std::max(now_, events_[event].due);
            // The action is moved out and erased before it runs, so it runs once and can schedule
            // new events without breaking the index.
            auto action = std::move(events_[event].action);
            events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(event));
            action();
        }
    }
    // The clock ends at the target even when nothing was due.
    now_ = std::max(now_, target);
}

bool VirtualTimers::fireNext() {
    VirtualTimer* timer = nullptr;
    std::size_t event = 0;
    if (!earliest(Millis::max(), timer, event))
        return false;
    const Millis due = timer ? timer->due_ : events_[event].due;
    // Advancing exactly to that due time fires every item due then, not only this one. Two timers
    // due at 500 both fire. An item already past gives a step of 0.
    advance(std::max(Millis{0}, due - now_));
    return true;
}

// The timer is matched by address. Setting due_ to now makes expire re-arm it one interval from
// now. A stopped or unknown timer gives false.
bool VirtualTimers::fire(const Timer& timer) {
    for (VirtualTimer* t : timers_) {
        if (t == &timer && t->active_) {
            t->due_ = now_;
            t->expire();
            return true;
        }
    }
    return false;
}

std::vector<const Timer*> VirtualTimers::find(std::string_view name) const {
    std::vector<const Timer*> found;
    for (const VirtualTimer* t : timers_) {
        if (t->name_ == name)
            found.push_back(t);
    }
    return found;
}

const Timer* VirtualTimers::timer(std::string_view name) const {
    const auto found = find(name);
    return found.empty() ? nullptr : found.front();
}

// Names may repeat, so the firings of every timer with that name are added up.
std::uint64_t VirtualTimers::firings(std::string_view name) const {
    std::uint64_t total = 0;
    for (const VirtualTimer* t : timers_) {
        if (t->name_ == name)
            total += t->firings_;
    }
    return total;
}

} // namespace transfer::sim
