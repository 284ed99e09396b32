// Reads the octets of a PDU front to back. A read past the end gives zeros or nothing and
// marks the reader short, so a decoder checks once after a group of fields instead of before
// each octet.
#pragma once

#include <cstdint>
#include <span>

namespace analyser::decode {

class PduReader {
  public:
    explicit PduReader(std::span<const std::uint8_t> octets) : octets_(octets) {}

    std::uint8_t byte() {
        if (pos_ >= octets_.size()) {
            short_ = true;
            return 0;
        }
        return octets_[pos_++];
    }
    // `count` octets, or what is left (and the reader is short).
    std::span<const std::uint8_t> take(std::size_t count) {
        if (count > remaining()) {
            short_ = true;
            count = remaining();
        }
        const auto part = octets_.subspan(pos_, count);
        pos_ += count;
        return part;
    }
    std::span<const std::uint8_t> rest() { return take(remaining()); }
    std::size_t remaining() const { return octets_.size() - pos_; }
    std::size_t position() const { return pos_; }
    bool isShort() const { return short_; }

  private:
    std::span<const std::uint8_t> octets_;
    std::size_t pos_ = 0;
    bool short_ = false;
};

} // namespace analyser::decode
