// Where received bytes go: the receive mode and the receivers subscribed to each mode, with what
// each part does when its tab is chosen. No port, no thread: the session decides when a mode may
// change and hands over each chunk. GUI thread only, but for replies(), which any thread may read.
#pragma once

#include "terminal/ReceiveMode.h"
#include "terminal/Subscription.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace terminal {

class ReceiveRouter {
  public:
    using Receiver = std::function<void(const std::uint8_t* bytes, std::size_t count)>;

    ReceiveRouter() = default;
    ReceiveRouter(const ReceiveRouter&) = delete;
    ReceiveRouter& operator=(const ReceiveRouter&) = delete;

    // Any thread may read the mode (a sending thread tells which tab its bytes belong to).
    ReceiveMode mode() const { return mode_; }
    void setMode(ReceiveMode mode) { mode_ = mode; }
    // Runs the `entered` actions of `mode`'s subscribers, in the order they subscribed.
    void entered(ReceiveMode mode);
    // `receive` gets every chunk delivered while `mode` is on (either may be empty). The handle
    // may outlive the router.
    [[nodiscard]] Subscription subscribe(ReceiveMode mode, Receiver receive, std::function<void()> entered = {});
    // One chunk of received bytes, routed by the mode.
    void dispatch(const std::uint8_t* bytes, std::size_t count);

    // Every byte delivered so far, and the hand-overs (a part waiting for the modem's answer
    // remembers the count and waits for it to move on).
    std::uint64_t receivedBytes() const { return receivedBytes_; }
    const std::atomic<std::uint64_t>& replies() const { return replies_; }

  private:
    struct Listener;

    std::atomic<ReceiveMode> mode_{ReceiveMode::Terminal};
    std::vector<std::shared_ptr<Listener>> listeners_;
    std::uint64_t receivedBytes_ = 0;
    std::atomic<std::uint64_t> replies_{0};
    // Ends the subscriptions' reach into this router when it goes.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace terminal
