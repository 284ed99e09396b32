// Follows the bytes of the device's log to know whether the output stands inside a frame
// (after "ZEL>" and before "<ZEL"), where an echo or an answer must not be put, and collects
// the frames written so far, so the device can follow what its log has said.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelsim {

class FrameTracker {
  public:
    void feed(std::string_view bytes);
    bool insideFrame() const { return inside_; }
    // The whole frames ("ZEL> ... <ZEL") completed since the last call, oldest first.
    std::vector<std::string> takeFrames();

  private:
    std::string tail_; // the last four bytes, for tags split between writes
    bool inside_ = false;
    std::string frame_; // the frame being written
    std::vector<std::string> frames_;
};

} // namespace zelsim
