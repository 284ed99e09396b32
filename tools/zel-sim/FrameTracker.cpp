/*
 * Slides a four-byte window over the bytes to find the frame tags, even when a tag is split across
 * feed calls, and collects each completed frame.
 */
#include "FrameTracker.h"

#include <utility>

namespace zelsim {

void FrameTracker::feed(std::string_view bytes) {
    for (char c : bytes) {
        tail_ += c;
        if (tail_.size() > 4)
            tail_.erase(0, tail_.size() - 4);
        if (inside_)
            frame_ += c;
        if (tail_ == "ZEL>") {
            inside_ = true;
            frame_ = tail_;
        } else if (tail_ == "<ZEL" && inside_) {
            inside_ = false;
            frames_.push_back(std::move(frame_));
            frame_.clear();
        }
    }
}

std::vector<std::string> FrameTracker::takeFrames() {
    return std::exchange(frames_, {});
}

} // namespace zelsim
