// Collects delivered bytes into frames. A data packet whose header is held takes exactly the
// length its header announces and is complete when that many bytes end with its closing tag, so
// tags inside the data are data; bytes after it are looked at as a new delivery. Every other
// frame is complete when a delivery ends with a closing tag. Bytes that do not start with an
// opening tag are discarded. Never holds more than MaxFrameSize bytes: an open frame that would
// overflow is dropped with its flag.
#pragma once

#include "transfer/FrameFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace transfer {

class FrameSink {
  public:
    virtual ~FrameSink() = default;
    // An opening tag was found while no frame was open.
    virtual void frameOpened(frame::Type type) = 0;
    // A frame ended with the closing tag of `type` (whatever its opening tag). The assembler is
    // already empty and the type's flag cleared when this runs.
    virtual void frameComplete(frame::Type type, std::span<const std::uint8_t> bytes) = 0;
    // The held bytes were dropped: the next delivery would overflow the buffer, or a data packet
    // of its announced length did not end with its closing tag.
    virtual void frameDropped() = 0;
};

class FrameAssembler {
  public:
    explicit FrameAssembler(FrameSink& sink);

    // One delivery of received bytes.
    void feed(const std::uint8_t* data, std::size_t size);

    // ClearFrame: empties the buffer and leaves the open flags alone.
    void clear();
    // ClearFrame and every flag cleared (entering the file-transfer tab).
    void reset();

    std::size_t length() const { return length_; }
    bool isOpen(frame::Type type) const { return open_[index(type)]; }
    bool anyOpen() const;
    void setOpen(frame::Type type, bool open) { open_[index(type)] = open; }

  private:
    static std::size_t index(frame::Type type) { return static_cast<std::size_t>(type); }
    std::span<const std::uint8_t> held() const { return {buffer_.data(), length_}; }
    void process(const std::uint8_t* data, std::size_t size);
    void append(const std::uint8_t* data, std::size_t size);
    void feedByClosingTag(const std::uint8_t* data, std::size_t size);
    bool startsPacket(const std::uint8_t* data, std::size_t size) const;
    bool packetFramed() const;
    std::optional<std::size_t> packetTotal() const;
    std::size_t feedPacket(const std::uint8_t* data, std::size_t size, bool& damaged);
    void evaluate();
    void openFrame();
    void closeFrame();
    void complete(frame::Type type);
    void drop();

    FrameSink& sink_;
    std::vector<std::uint8_t> buffer_;
    std::size_t length_ = 0;
    std::array<bool, 5> open_{};
    bool feeding_ = false;
    std::vector<std::uint8_t> waiting_;
};

} // namespace transfer
