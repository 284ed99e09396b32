// The text accumulator of the poll: filtered input is added, the echo of the start command
// removed, and complete frames ("ZEL>" through "<ZEL") cut out one at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace monitor {

inline constexpr std::string_view OpeningTag = "ZEL>";
inline constexpr std::string_view ClosingTag = "<ZEL";
// The start command's echo and the device's "OK", as they look after filtering.
inline constexpr std::string_view StartEcho = "AT02OK";

class ReceiveAccumulator {
  public:
    // Adds filtered text, then deletes the first "AT02OK" anywhere in the accumulated text.
    void append(std::string_view filtered);

    // Cuts the next complete frame: drops the text before the first opening tag, takes
    // everything up to the first closing tag after it, and keeps only the part from the
    // last opening tag inside it. False (text untouched) when no complete frame is left.
    bool nextFrame(std::string& frame);

    // End of a poll's frames: text with no opening tag left is dropped, except a trailing
    // "Z", "ZE" or "ZEL" that may begin the next frame; an incomplete frame (and anything
    // after its opening tag) waits for the next poll.
    void finishPoll();

    // What ReceiveText holds now.
    std::string_view text() const { return std::string_view(buffer_).substr(start_); }

  private:
    void compact();

    std::string buffer_;
    std::size_t start_ = 0; // text() begins here; cheaper than erasing at the front per frame
};

} // namespace monitor
