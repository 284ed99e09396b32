// Answers the modem's ACK with the next XMODEM block on the thread that reads the port, the
// moment the ACK is read, so the next block does not wait for a turn of the window's event loop.
// The loader stays the one owner of the exchange: it arms the block it would send on the next
// ACK, and when that ACK reaches it through the window it takes the answer already given instead
// of writing the block itself. Thread-safe.
//
// The write runs outside the answerer's lock, so the window's calls never wait behind a write
// that the modem holds off with CTS; the answer counts from the moment it was decided, and the
// chunk that took it is queued for the window only after the write has ended. Only discard()
// waits for a write under way, so a new upload's first block never overtakes the last one's
// answer on the line.
//
// The answer may only be given when it is the one the loader would give, so:
// - it is armed only while every chunk read so far has reached the loader (a reply read earlier
//   comes first), and only the first chunk read after arming can take it;
// - that chunk takes it only when it holds an ACK and no CAN; any other chunk disarms it.
#pragma once

#include "transfer/XmodemBlock.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

namespace transfer {

class AckAnswerer {
  public:
    // Writes to the port from the reading thread; true when everything was written.
    using Write = std::function<bool(const std::uint8_t* data, std::size_t size)>;

    enum class Answer {
        None,        // the chunk was not answered here: the loader answers it itself
        Sent,        // the armed block was written
        WriteFailed, // writing the armed block failed
    };

    explicit AckAnswerer(Write write) : write_(std::move(write)) {}
    AckAnswerer(const AckAnswerer&) = delete;
    AckAnswerer& operator=(const AckAnswerer&) = delete;

    // A new reader started: its chunks are counted from 1, and nothing armed or answered
    // before it counts any more.
    void restart();
    // Reading thread: chunk number `sequence` (counted by the reader from 1) was read and is
    // about to be queued for the window.
    void read(std::uint64_t sequence, const std::uint8_t* data, std::size_t size);
    // Window thread: chunk `sequence` is about to be dispatched.
    void delivering(std::uint64_t sequence);

    // Window thread. Arms `block` for the next chunk read; false (and disarmed) while chunks
    // read earlier have still to reach the loader.
    bool arm(const xmodem::Block& block);
    // Window thread. Disarms; true when a chunk read but not yet dispatched already took the
    // answer (its delivery will account for it, so a reply time-out must not repeat a block).
    bool disarm();
    // Window thread, while a chunk is dispatched: the answer given to that chunk, once.
    Answer takeAnswer();
    // Window thread, while a chunk is dispatched: it was read before the last discard(), so it
    // answers an upload that has ended (or none) and is no reply to the new one.
    bool deliveringStale();
    // Window thread. Disarms and forgets an answer not yet taken: a new upload starts, and a
    // block written for the last one is none of its blocks. Returns once an answer being
    // written has left.
    void discard();

  private:
    Write write_;
    std::mutex mutex_;
    xmodem::Block armed_{};
    bool isArmed_ = false;
    std::uint64_t lastRead_ = 0;
    std::uint64_t lastDelivered_ = 0;
    std::uint64_t answeredSequence_ = 0;
    std::uint64_t discardedAfter_ = 0; // the last chunk read when discard() was called
    Answer answer_ = Answer::None;
    bool writing_ = false;
    std::condition_variable written_;
    std::uint64_t generation_ = 0; // raised by discard() and restart(): a write under way is forgotten
};

} // namespace transfer
