// Follows the bytes of the device's log to know whether the output stands inside a frame
// (after "ZEL>" and before "<ZEL"), where an echo or an answer must not be put.
#pragma once

#include <string>
#include <string_view>

namespace zelsim {

class FrameTracker {
public:
    void feed(std::string_view bytes);
    bool insideFrame() const { return inside_; }

private:
    std::string tail_; // the last four bytes, for tags split between writes
    bool inside_ = false;
};

} // namespace zelsim
