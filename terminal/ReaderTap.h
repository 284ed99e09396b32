// Sees each chunk the reader thread reads before the window does, for a reply that must not
// wait for a turn of the window's event loop (XMODEM's next block on the modem's ACK). Chunks
// are numbered from 1 per reader; the window dispatches them in that order.
#pragma once

#include <cstddef>
#include <cstdint>

namespace terminal {

class ReaderTap {
  public:
    virtual ~ReaderTap() = default;
    // Window thread: the tap was attached to a reader; its chunks count from the next one read.
    virtual void attached() = 0;
    // Reader thread: chunk `sequence` was read and is about to be queued for the window.
    virtual void read(std::uint64_t sequence, const std::uint8_t* data, std::size_t size) = 0;
    // Window thread: chunk `sequence` is about to be dispatched.
    virtual void delivering(std::uint64_t sequence) = 0;
};

} // namespace terminal
