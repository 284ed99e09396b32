/*
 * Queues written blocks with their time in a shared Queue and hands them to the analyser on drain,
 * which received() runs before each chunk. The Queue holds its own copy of the clock and of the
 * wake call, so the writer lambda, which co-owns the queue, never touches the feed itself.
 */
#include "analyser/ui/ExchangeFeed.h"

#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

namespace analyser_ui {

std::int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct ExchangeFeed::Queue {
    struct Block {
        std::int64_t ms = 0;
        std::vector<std::uint8_t> bytes;
    };
    std::mutex mutex;
    MonotonicClock clock;
    std::vector<Block> blocks;
    std::function<void()> wake;
};

ExchangeFeed::ExchangeFeed(analyser::ExchangeAnalyser& analyser, MonotonicClock clock)
    : analyser_(analyser), clock_(std::move(clock)), queue_(std::make_shared<Queue>()) {
    // The writer stamps blocks with the queue's clock, so it must be copied here before any writer
    // is handed out.
    queue_->clock = clock_;
}

ExchangeFeed::~ExchangeFeed() {
    setWake({});
}

ExchangeFeed::Writer ExchangeFeed::writer() const {
    return [queue = queue_](const std::uint8_t* data, std::size_t count) {
        // An empty block is neither queued nor a cause of a wake.
        if (count == 0)
            return;
        std::lock_guard lock(queue->mutex);
        queue->blocks.push_back({queue->clock(), std::vector<std::uint8_t>(data, data + count)});
        // Posting under the lock: setWake() cannot take the target away meanwhile.
        if (queue->blocks.size() == 1 && queue->wake)
            queue->wake();
    };
}

void ExchangeFeed::setWake(std::function<void()> wake) {
    std::lock_guard lock(queue_->mutex);
    queue_->wake = std::move(wake);
}

void ExchangeFeed::drain() {
    std::vector<Queue::Block> blocks;
    {
        std::lock_guard lock(queue_->mutex);
        if (queue_->blocks.empty())
            return;
        // The swap empties the queue under the lock and the analyser runs outside it, so writers
        // wait only for the swap. The next write then finds one block and wakes again.
        blocks.swap(queue_->blocks);
    }
    for (const Queue::Block& block : blocks) {
        analyser_.sent(block.bytes.data(), block.bytes.size(), block.ms);
        for (std::uint8_t byte : block.bytes) {
            // The state follows the last byte that is not LF: "AT\r" leaves the line closed and
            // "AT" leaves it open. Ctrl-Z (0x1A) and Esc (0x1B) close it like CR.
            if (byte == '\r' || byte == 0x1A || byte == 0x1B)
                lineOpen_ = false;
            else if (byte != '\n')
                lineOpen_ = true;
        }
    }
}

void ExchangeFeed::received(const std::uint8_t* data, std::size_t count) {
    // Draining first puts every queued write ahead of this chunk in the analyser.
    drain();
    analyser_.received(data, count, clock_());
}

} // namespace analyser_ui
