// What the device writes into its log of its own accord, piece by piece: each piece is
// written `delay` after the previous one. A frame may be cut into two pieces, as the real
// device's output sometimes arrives.
#pragma once

#include "SimClock.h"

#include <optional>
#include <string>
#include <vector>

namespace zelsim {

struct Piece {
    sim::Millis delay{0};
    std::string bytes;
};

class StreamSource {
  public:
    virtual ~StreamSource() = default;
    // The next piece, or nothing when the source has ended.
    virtual std::optional<Piece> next() = 0;
};

} // namespace zelsim
