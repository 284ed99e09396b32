// A serial link between two cores in simulated time: each direction carries its bytes at a
// fixed rate (or at once), in order, delivered in chunks like a reader thread hands them over.
// A filter per direction can damage or drop what a write sends.
#pragma once

#include "transfer/sim/VirtualTimers.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace transfer::sim {

class SimulatedLink {
  public:
    enum class End { A, B };
    using Deliver = std::function<void(const std::uint8_t* data, std::size_t size)>;
    // Sees each write before it goes on the line; may change the bytes; false drops them.
    using Filter = std::function<bool(std::vector<std::uint8_t>& bytes)>;

    // bytesPerSecond 0 carries at once; chunk 0 delivers each write whole.
    SimulatedLink(VirtualTimers& time, double bytesPerSecond, std::size_t chunk = 0);

    void connect(End receiving, Deliver deliver);
    void setFilter(End sending, Filter filter);
    // WritePort of one end: the bytes go towards the other end.
    bool write(End sending, const std::uint8_t* data, std::size_t size);
    std::uint64_t bytesWritten(End sending) const;

  private:
    struct Direction {
        Deliver deliver;
        Filter filter;
        double lineFreeAtMs = 0;
        std::uint64_t written = 0;
    };
    Direction& from(End sending) { return sending == End::A ? aToB_ : bToA_; }
    const Direction& from(End sending) const { return sending == End::A ? aToB_ : bToA_; }
    void carry(Direction& direction, std::vector<std::uint8_t> bytes);

    VirtualTimers& time_;
    double bytesPerSecond_;
    std::size_t chunk_;
    Direction aToB_;
    Direction bToA_;
};

} // namespace transfer::sim
