// The continuous array sender: while CTS is on, the CTS/RTS box is ticked and the array test
// runs, it writes the 256 byte values 0..255 again and again; otherwise it looks again shortly.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace linetests {

class TInfinitySenrASCII {
  public:
    struct Conditions {
        const std::atomic<bool>& ctsOn;
        const std::atomic<bool>& handshakeTicked; // the GUI thread's copy of the check box
        const std::atomic<bool>& arrayTestRunning;
    };
    using Writer = std::function<bool(const std::uint8_t*, std::size_t)>;

    TInfinitySenrASCII(Conditions conditions, Writer write);
    ~TInfinitySenrASCII();
    TInfinitySenrASCII(const TInfinitySenrASCII&) = delete;
    TInfinitySenrASCII& operator=(const TInfinitySenrASCII&) = delete;

    // Asks the thread to stop and waits until its current write is done and it has ended.
    void stop();
    std::uint64_t blocksSent() const { return blocksSent_; }

  private:
    void Execute();

    Conditions conditions_;
    Writer write_;
    const int BlockLength = 256;
    std::vector<std::uint8_t> block_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<std::uint64_t> blocksSent_{0};
    std::thread thread_;
};

} // namespace linetests
