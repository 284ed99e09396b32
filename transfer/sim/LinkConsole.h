// The console of a terminal at one end of a simulated or real test link, for benchmarks,
// fuzzing and peer tests: writes go where the owner says, the screen is not kept, message
// texts are (the owner may read them from another thread once the core has stopped).
#pragma once

#include "terminal/Console.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace transfer::sim {

class LinkConsole final : public terminal::Console {
  public:
    using Write = std::function<bool(const std::uint8_t* data, std::size_t size)>;
    explicit LinkConsole(Write write = {}) : write_(std::move(write)) {}

    bool writePort(const std::uint8_t* data, std::size_t size) override { return write_ && write_(data, size); }
    void print(std::string_view, terminal::Rgb) override {}
    void newLine() override {}
    void showMessage(const terminal::Message& message) override {
        std::lock_guard lock(mutex_);
        messages_.push_back(message.text);
    }
    std::vector<std::string> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

  private:
    Write write_;
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
};

} // namespace transfer::sim
