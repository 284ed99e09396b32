#include "linetests/TInfinitySenrASCII.h"

#include <chrono>

namespace linetests {

TInfinitySenrASCII::TInfinitySenrASCII(Conditions conditions, Writer write)
    : conditions_(conditions), write_(std::move(write)), block_(BlockLength) {
    for (int i = 0; i < BlockLength; ++i)
        block_[i] = static_cast<std::uint8_t>(i);
    thread_ = std::thread([this] { Execute(); });
}

TInfinitySenrASCII::~TInfinitySenrASCII() {
    stop();
}

void TInfinitySenrASCII::stop() {
    stopRequested_ = true;
    if (thread_.joinable())
        thread_.join();
}

void TInfinitySenrASCII::Execute() {
    while (!stopRequested_) {
        if (conditions_.ctsOn && conditions_.handshakeTicked && conditions_.arrayTestRunning) {
            // Failures are ignored, but a failing port must not turn this into a busy loop.
            if (write_(block_.data(), block_.size()))
                ++blocksSent_;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            // A short poll: sending starts within a millisecond of the conditions coming true.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

} // namespace linetests
