// The hand-over between the reader thread and the GUI thread: chunks in the order they were
// read, bounded in bytes. The reader blocks only while the queue is full, so reading and drawing
// overlap and memory stays bounded however slow the GUI is. No Qt here; thread-safe.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace terminal {

class ReceiveQueue {
  public:
    using Chunk = std::vector<std::uint8_t>;
    static constexpr std::size_t DefaultLimit = 1024 * 1024;

    explicit ReceiveQueue(std::size_t byteLimit = DefaultLimit) : limit_(byteLimit) {}

    // Reader side. Appends `chunk`, first waiting while `byteLimit` bytes or more are queued
    // (never once stop() was called, so a chunk read before a stop is always kept). Returns true
    // when the consumer is not yet due to look at the queue: it has to be woken (now, or at the
    // end of its frame; the reader decides).
    bool push(Chunk chunk);
    // Ends every present and future wait of push().
    void stop();

    // Consumer side. Takes the oldest chunk. When the queue is empty it returns false and the
    // next push() asks for a wake-up again.
    bool pop(Chunk& chunk);

    std::size_t queuedBytes() const;
    bool full() const;             // the next push() waits for room
    std::size_t peakBytes() const; // the most ever queued at once
    std::size_t fullWaits() const; // how often the reader had to wait for room
    bool readerWaiting() const;    // the reader waits for room right now

  private:
    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::deque<Chunk> chunks_;
    std::size_t limit_;
    std::size_t queued_ = 0;
    std::size_t peak_ = 0;
    std::size_t fullWaits_ = 0;
    bool waiting_ = false;
    bool wakeDue_ = false;
    bool stopped_ = false;
};

} // namespace terminal
