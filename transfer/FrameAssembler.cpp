#include "transfer/FrameAssembler.h"

#include <algorithm>
#include <cstring>

namespace transfer {

using frame::TagSize;

FrameAssembler::FrameAssembler(FrameSink& sink) : sink_(sink), buffer_(frame::MaxFrameSize, 0) {}

void FrameAssembler::feed(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    if (length_ + size > buffer_.size()) {
        if (length_ > 0)
            drop();
        // Only the tail of an oversized delivery can end a frame.
        if (size > buffer_.size()) {
            data += size - buffer_.size();
            size = buffer_.size();
        }
    }
    std::memcpy(buffer_.data() + length_, data, size);
    length_ += size;
    evaluate();
}

void FrameAssembler::clear()
{
    std::fill_n(buffer_.begin(), length_, std::uint8_t{0});
    length_ = 0;
}

void FrameAssembler::reset()
{
    clear();
    open_.fill(false);
}

bool FrameAssembler::anyOpen() const
{
    return std::find(open_.begin(), open_.end(), true) != open_.end();
}

void FrameAssembler::evaluate()
{
    if (length_ < TagSize)
        return;
    if (anyOpen())
        closeFrame();
    else
        openFrame();
}

void FrameAssembler::openFrame()
{
    for (frame::Type type : frame::TestOrder) {
        if (!frame::tagAt(held(), 0, frame::openingTag(type)))
            continue;
        open_[index(type)] = true;
        sink_.frameOpened(type);
        if (frame::tagAt(held(), length_ - TagSize, frame::closingTag(type)))
            complete(type);
        return;
    }
    clear();
}

void FrameAssembler::closeFrame()
{
    for (frame::Type type : frame::TestOrder) {
        if (frame::tagAt(held(), length_ - TagSize, frame::closingTag(type))) {
            complete(type);
            return;
        }
    }
}

void FrameAssembler::complete(frame::Type type)
{
    // The handler may show a modal box during which more bytes arrive: hand it a copy and
    // leave the assembler empty first.
    const std::vector<std::uint8_t> bytes(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length_));
    clear();
    open_[index(type)] = false;
    sink_.frameComplete(type, bytes);
}

void FrameAssembler::drop()
{
    reset();
    sink_.frameDropped();
}

} // namespace transfer
