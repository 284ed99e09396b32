#include "transfer/FrameAssembler.h"

#include "transfer/WholeNumber.h"

#include <algorithm>
#include <cstring>

namespace transfer {

using frame::TagSize;

namespace {

// Whether a packet's header (its tag, a number and a length of 1 to 32768) starts at `at`.
bool packetHeaderAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (at + frame::PacketDataOffset > bytes.size() ||
        !frame::tagAt(bytes, at, frame::openingTag(frame::Type::DataPacket)))
        return false;
    const auto header = bytes.subspan(at, frame::PacketDataOffset);
    const auto number = parseDigits(frame::fieldText(header, frame::PacketNumberOffset, frame::PacketNumberWidth));
    const auto length = parseDigits(frame::fieldText(header, frame::PacketLengthOffset, frame::PacketLengthWidth));
    return number && length && *length >= 1 && static_cast<std::size_t>(*length) <= frame::PacketDataSize;
}

// Where the first packet header starts in `bytes`, or bytes.size().
std::size_t firstPacketHeader(std::span<const std::uint8_t> bytes) {
    for (std::size_t at = 0; at + frame::PacketDataOffset <= bytes.size(); ++at)
        if (packetHeaderAt(bytes, at))
            return at;
    return bytes.size();
}

} // namespace

// Deliveries held while a handler runs: a reader's buffer and a full frame.
constexpr std::size_t MaxWaiting = 65536 + frame::MaxFrameSize;

FrameAssembler::FrameAssembler(FrameSink& sink) : sink_(sink), buffer_(frame::MaxFrameSize, 0) {}

void FrameAssembler::feed(const std::uint8_t* data, std::size_t size) {
    if (feeding_) {
        // A handler's modal box let a delivery in: it waits until the frame before it is done.
        waiting_.insert(waiting_.end(), data, data + size);
        if (waiting_.size() > MaxWaiting)
            waiting_.erase(waiting_.begin(), waiting_.end() - static_cast<std::ptrdiff_t>(MaxWaiting));
        return;
    }
    feeding_ = true;
    process(data, size);
    while (!waiting_.empty()) {
        const std::vector<std::uint8_t> next = std::move(waiting_);
        waiting_.clear();
        process(next.data(), next.size());
    }
    feeding_ = false;
}

void FrameAssembler::process(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> again; // what follows a damaged packet, looked at once more
    while (size > 0) {
        if (packetFramed()) {
            bool damaged = false;
            const std::size_t used = feedPacket(data, size, damaged);
            if (!damaged) {
                data += used;
                size -= used;
                continue;
            }
            // The packet's closing tag is not where its header says. A repeat of a packet whose
            // tail was lost starts inside what was held: go on from the first packet header there
            // (data is not searched for other tags), else from what followed the packet.
            std::vector<std::uint8_t> rest(buffer_.begin() + 1, buffer_.begin() + static_cast<std::ptrdiff_t>(length_));
            rest.insert(rest.end(), data + used, data + size);
            const std::size_t heldAfterTag = length_ - 1;
            drop();
            std::size_t start = firstPacketHeader(rest);
            if (start == rest.size())
                start = heldAfterTag;
            rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(start));
            again = std::move(rest);
            data = again.data();
            size = again.size();
        } else if (startsPacket(data, size)) {
            const std::size_t used = TagSize - length_;
            append(data, used);
            openFrame();
            data += used;
            size -= used;
        } else {
            feedByClosingTag(data, size);
            return;
        }
    }
}

void FrameAssembler::append(const std::uint8_t* data, std::size_t size) {
    std::memcpy(buffer_.data() + length_, data, size);
    length_ += size;
}

void FrameAssembler::feedByClosingTag(const std::uint8_t* data, std::size_t size) {
    if (length_ + size > buffer_.size()) {
        if (length_ > 0)
            drop();
        // Only the tail of an oversized delivery can end a frame.
        if (size > buffer_.size()) {
            data += size - buffer_.size();
            size = buffer_.size();
        }
    }
    append(data, size);
    evaluate();
}

// The bytes held with the delivery's first ones make the packet's opening tag at the start of
// the buffer (a flag left open by a frame whose bytes are gone does not stop it).
bool FrameAssembler::startsPacket(const std::uint8_t* data, std::size_t size) const {
    if (length_ >= TagSize || length_ + size < TagSize)
        return false;
    const std::string_view tag = frame::openingTag(frame::Type::DataPacket);
    for (std::size_t i = 0; i < TagSize; ++i) {
        const std::uint8_t byte = i < length_ ? buffer_[i] : data[i - length_];
        if (byte != static_cast<std::uint8_t>(tag[i]))
            return false;
    }
    return true;
}

// An open data packet framed by its header: its header is still arriving or announces a
// length of 1 to 32768 bytes. A packet whose length field is unreadable ends by a closing tag.
bool FrameAssembler::packetFramed() const {
    if (!isOpen(frame::Type::DataPacket) || !frame::tagAt(held(), 0, frame::openingTag(frame::Type::DataPacket)))
        return false;
    return length_ < frame::PacketDataOffset || packetTotal().has_value();
}

std::optional<std::size_t> FrameAssembler::packetTotal() const {
    const auto n = parseDigits(frame::fieldText(held(), frame::PacketLengthOffset, frame::PacketLengthWidth));
    if (!n || *n < 1 || static_cast<std::size_t>(*n) > frame::PacketDataSize)
        return std::nullopt;
    return static_cast<std::size_t>(*n) + frame::PacketOverhead;
}

// Takes what the packet still needs from the delivery and returns how much it took.
std::size_t FrameAssembler::feedPacket(const std::uint8_t* data, std::size_t size, bool& damaged) {
    if (length_ < frame::PacketDataOffset) {
        const std::size_t used = std::min(size, frame::PacketDataOffset - length_);
        append(data, used);
        return used;
    }
    const std::size_t total = *packetTotal();
    const std::size_t used = std::min(size, total - length_);
    append(data, used);
    if (length_ == total) {
        if (frame::tagAt(held(), total - TagSize, frame::closingTag(frame::Type::DataPacket)))
            complete(frame::Type::DataPacket);
        else
            damaged = true;
    }
    return used;
}

void FrameAssembler::clear() {
    std::fill_n(buffer_.begin(), length_, std::uint8_t{0});
    length_ = 0;
}

void FrameAssembler::reset() {
    clear();
    open_.fill(false);
}

bool FrameAssembler::anyOpen() const {
    return std::find(open_.begin(), open_.end(), true) != open_.end();
}

void FrameAssembler::evaluate() {
    if (length_ < TagSize)
        return;
    if (anyOpen())
        closeFrame();
    else
        openFrame();
}

void FrameAssembler::openFrame() {
    for (frame::Type type : frame::TestOrder) {
        if (!frame::tagAt(held(), 0, frame::openingTag(type)))
            continue;
        open_[index(type)] = true;
        sink_.frameOpened(type);
        if (type == frame::Type::DataPacket && length_ > TagSize) {
            // The packet takes its announced length from what follows its tag.
            const std::vector<std::uint8_t> rest(buffer_.begin() + TagSize,
                                                 buffer_.begin() + static_cast<std::ptrdiff_t>(length_));
            std::fill(buffer_.begin() + TagSize, buffer_.begin() + static_cast<std::ptrdiff_t>(length_),
                      std::uint8_t{0});
            length_ = TagSize;
            process(rest.data(), rest.size());
            return;
        }
        if (frame::tagAt(held(), length_ - TagSize, frame::closingTag(type)))
            complete(type);
        return;
    }
    clear();
}

void FrameAssembler::closeFrame() {
    for (frame::Type type : frame::TestOrder) {
        if (frame::tagAt(held(), length_ - TagSize, frame::closingTag(type))) {
            complete(type);
            return;
        }
    }
}

void FrameAssembler::complete(frame::Type type) {
    // The handler may show a modal box during which more bytes arrive: hand it a copy and
    // leave the assembler empty first.
    const std::vector<std::uint8_t> bytes(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length_));
    clear();
    open_[index(type)] = false;
    sink_.frameComplete(type, bytes);
}

void FrameAssembler::drop() {
    reset();
    sink_.frameDropped();
}

} // namespace transfer
