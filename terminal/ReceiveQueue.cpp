/*
 * Passes chunks of read bytes from the reader thread to the consumer under one mutex. push may
 * block on the room condition, pop frees room, and stop releases the reader for good. wakeDue_
 * makes push ask for a wake-up only once per drain: after a pop finds the queue empty, the next
 * push returns true and later pushes return false.
 */
#include "terminal/ReceiveQueue.h"

#include <algorithm>

namespace terminal {

// The wait is checked only before adding, so one large chunk can take queued_ past the limit; for
// example, limit-1 queued plus 64 KiB goes in whole.
bool ReceiveQueue::push(Chunk chunk) {
    std::unique_lock lock(mutex_);
    if (queued_ >= limit_ && !stopped_) {
        ++fullWaits_;
        waiting_ = true;
        room_.wait(lock, [this] { return queued_ < limit_ || stopped_; });
    }
    queued_ += chunk.size();
    peak_ = std::max(peak_, queued_);
    chunks_.push_back(std::move(chunk));
    const bool wake = !wakeDue_;
    wakeDue_ = true;
    return wake;
}

void ReceiveQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        waiting_ = false;
    }
    room_.notify_all();
}

// wakeDue_ is cleared only by a pop that finds nothing, so the consumer must keep popping until
// this returns false, or later pushes never ask for a wake-up.
bool ReceiveQueue::pop(Chunk& chunk) {
    bool freed = false;
    {
        std::lock_guard lock(mutex_);
        if (chunks_.empty()) {
            wakeDue_ = false;
            return false;
        }
        chunk = std::move(chunks_.front());
        chunks_.pop_front();
        queued_ -= chunk.size();
        // The reader counts as waiting only until there is room for it again.
        freed = waiting_ && queued_ < limit_;
        if (freed)
            waiting_ = false;
    }
    if (freed)
        room_.notify_all();
    return true;
}

std::size_t ReceiveQueue::queuedBytes() const {
    std::lock_guard lock(mutex_);
    return queued_;
}

bool ReceiveQueue::full() const {
    std::lock_guard lock(mutex_);
    return queued_ >= limit_ && !stopped_;
}

std::size_t ReceiveQueue::peakBytes() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

std::size_t ReceiveQueue::fullWaits() const {
    std::lock_guard lock(mutex_);
    return fullWaits_;
}

bool ReceiveQueue::readerWaiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

} // namespace terminal
