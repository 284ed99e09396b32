/*
 * Carries bytes between two ends in virtual time. write counts and filters each write, then carry
 * splits it into chunks and schedules each delivery for when the line would finish sending it.
 * Each direction has its own lineFreeAtMs, so a write queues behind earlier ones and byte order is
 * kept.
 */
#include "transfer/sim/SimulatedLink.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace transfer::sim {

SimulatedLink::SimulatedLink(VirtualTimers& time, double bytesPerSecond, std::size_t chunk)
    : time_(time), bytesPerSecond_(bytesPerSecond), chunk_(chunk) {}

void SimulatedLink::connect(End receiving, Deliver deliver) {
    // What arrives at one end was sent by the other.
    from(receiving == End::A ? End::B : End::A).deliver = std::move(deliver);
}

void SimulatedLink::setFilter(End sending, Filter filter) {
    from(sending).filter = std::move(filter);
}

bool SimulatedLink::write(End sending, const std::uint8_t* data, std::size_t size) {
    Direction& direction = from(sending);
    direction.written += size;
    std::vector<std::uint8_t> bytes(data, data + size);
    if (direction.filter && !direction.filter(bytes))
        return true; // lost on the line: the writer cannot tell
    carry(direction, std::move(bytes));
    return true;
}

void SimulatedLink::carry(Direction& direction, std::vector<std::uint8_t> bytes) {
    const double nowMs = static_cast<double>(time_.now().count());
    // Sending starts now, or when the line frees from earlier writes.
    double at = std::max(nowMs, direction.lineFreeAtMs);
    // Example: at 1000 bytes/s with chunk 10, a 25-byte write at 0 ms delivers pieces at 10, 20
    // and 25 ms.
    const std::size_t step = chunk_ == 0 ? std::max<std::size_t>(bytes.size(), 1) : chunk_;
    for (std::size_t offset = 0; offset < bytes.size(); offset += step) {
        const std::size_t count = std::min(step, bytes.size() - offset);
        if (bytesPerSecond_ > 0)
            at += static_cast<double>(count) * 1000.0 / bytesPerSecond_;
        auto piece =
            std::make_shared<std::vector<std::uint8_t>>(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                                                        bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
        // Rounding up keeps a delivery from landing before its computed time.
        const auto delay = Millis{static_cast<Millis::rep>(std::ceil(at - nowMs))};
        // deliver is looked up when the piece arrives, and direction is held by reference, so the
        // link must outlive its scheduled deliveries.
        time_.schedule(delay, [&direction, piece] {
            if (direction.deliver)
                direction.deliver(piece->data(), piece->size());
        });
    }
    direction.lineFreeAtMs = at;
}

std::uint64_t SimulatedLink::bytesWritten(End sending) const {
    return from(sending).written;
}

} // namespace transfer::sim
