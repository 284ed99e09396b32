#include "FrameTracker.h"

namespace zelsim {

void FrameTracker::feed(std::string_view bytes) {
    for (char c : bytes) {
        tail_ += c;
        if (tail_.size() > 4)
            tail_.erase(0, tail_.size() - 4);
        if (tail_ == "ZEL>")
            inside_ = true;
        else if (tail_ == "<ZEL")
            inside_ = false;
    }
}

} // namespace zelsim
