// A handle that ends a subscription (or an attachment, or a claim) when destroyed or reset.
#pragma once

#include <functional>
#include <utility>

namespace terminal {

// Safe to outlive what gave it, where the giver's cancel checks that it is still alive.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~Subscription() { reset(); }
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    void reset() {
        if (auto cancel = std::exchange(cancel_, nullptr))
            cancel();
    }
    explicit operator bool() const { return cancel_ != nullptr; }

  private:
    std::function<void()> cancel_;
};

} // namespace terminal
