// A time limit in milliseconds where -1 means none, as poll() takes it.
#pragma once

#include <chrono>

namespace serial {

class Deadline {
  public:
    explicit Deadline(int timeoutMs)
        : unlimited_(timeoutMs < 0),
          end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(unlimited_ ? 0 : timeoutMs)) {}

    bool unlimited() const { return unlimited_; }
    std::chrono::steady_clock::time_point end() const { return end_; }

    // Milliseconds left, rounded up so a poll never wakes just short of the end; -1 if none.
    int remainingMs() const {
        if (unlimited_)
            return -1;
        const auto left = end_ - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return 0;
        return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    }

  private:
    bool unlimited_;
    std::chrono::steady_clock::time_point end_;
};

} // namespace serial
