// The bytes on a virtual cable: queued per receiving end, arriving at the paced speed.
#include "serial/VirtualCable.h"

#include <algorithm>
#include <cstring>

namespace serial {

namespace {

// At 9600 bits per second, one byte therefore takes about 1.04 ms.
constexpr unsigned BitsPerByte = 10; // start bit, 8 data bits, stop bit

using Clock = std::chrono::steady_clock;

// How many bytes of a chunk have come through by `now`.
std::size_t arrivedOf(const std::vector<std::uint8_t>& bytes, Clock::time_point start, Clock::duration perByte,
                      Clock::time_point now) {
    // Zero perByte means the chunk is unpaced and arrived in full. Otherwise, for example, with
    // perByte 1 ms and now = start + 3.5 ms, 3 bytes have arrived.
    if (perByte == Clock::duration::zero())
        return bytes.size();
    if (now < start)
        return 0;
    const auto count = static_cast<std::size_t>((now - start) / perByte);
    return std::min(count, bytes.size());
}

} // namespace

int VirtualCable::failureOf(int side, Operation op) const {
    const auto& failures = ends_[side].failures;
    const auto found = failures.find(op);
    return found == failures.end() ? 0 : found->second;
}

std::size_t VirtualCable::arrived(int side, Clock::time_point now) const {
    std::size_t total = 0;
    for (const Chunk& chunk : ends_[side].inbound) {
        const std::size_t got = arrivedOf(chunk.bytes, chunk.start, chunk.perByte, now);
        total += got - std::min(got, chunk.taken);
        // Counting stops at the first chunk not fully arrived, so bytes behind it (even injected
        // ones, which are due at once) wait their turn, just as takeArrived does.
        if (got < chunk.bytes.size())
            break;
    }
    return total;
}

// Counts every untaken byte, arrived or not; this is what setWriteLimit describes.
std::size_t VirtualCable::inFlight(int side) const {
    std::size_t total = 0;
    for (const Chunk& chunk : ends_[side].inbound)
        total += chunk.bytes.size() - chunk.taken;
    return total;
}

VirtualCable::Clock::time_point VirtualCable::nextArrival(int side) const {
    const Clock::time_point now = lineNow();
    for (const Chunk& chunk : ends_[side].inbound) {
        const std::size_t got = arrivedOf(chunk.bytes, chunk.start, chunk.perByte, now);
        if (got < chunk.bytes.size())
            return chunk.start + chunk.perByte * static_cast<long>(got + 1);
    }
    return Clock::time_point::max();
}

std::size_t VirtualCable::takeArrived(int side, std::uint8_t* buffer, std::size_t capacity, Clock::time_point now) {
    auto& inbound = ends_[side].inbound;
    std::size_t got = 0;
    while (got < capacity && !inbound.empty()) {
        Chunk& chunk = inbound.front();
        const std::size_t ready = arrivedOf(chunk.bytes, chunk.start, chunk.perByte, now);
        const std::size_t n = std::min(capacity - got, ready - std::min(ready, chunk.taken));
        std::memcpy(buffer + got, chunk.bytes.data() + chunk.taken, n);
        chunk.taken += n;
        got += n;
        // A chunk that is partly taken or partly arrived stops the copy so byte order holds; a
        // chunk that has been fully taken is dropped.
        if (chunk.taken < chunk.bytes.size())
            break;
        inbound.pop_front();
    }
    return got;
}

void VirtualCable::send(int from, const std::uint8_t* data, std::size_t count, Clock::time_point now) {
    if (count == 0)
        return;
    Chunk chunk{std::vector<std::uint8_t>(data, data + count), 0, now, Clock::duration::zero()};
    if (pacing_ != 0) {
        // 10 seconds divided by the speed: for example, 9600 gives 1041666 ns per byte.
        chunk.perByte = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(BitsPerByte)) / pacing_;
        // The chunk starts only when the sender's earlier chunks are done. For example, 4 bytes
        // sent at t on an idle 9600 line leave lineFreeAt at about t + 4.17 ms.
        chunk.start = std::max(now, ends_[from].lineFreeAt);
        ends_[from].lineFreeAt = chunk.start + chunk.perByte * static_cast<long>(count);
    }
    ends_[1 - from].inbound.push_back(std::move(chunk));
    changed_.notify_all();
}

} // namespace serial
