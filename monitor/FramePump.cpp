/*
 * Filters one poll's raw bytes, appends them to the accumulator, then cuts and applies complete
 * frames in arrival order, stopping at the first one that fails.
 */
#include "monitor/FramePump.h"

#include "monitor/ReceiveFilter.h"

namespace monitor {

bool FramePump::feed(std::string_view raw, FrameTarget target) {
    filtered_.clear();
    FilterReceivedInto(raw, filtered_);
    receive_.append(filtered_);
    bool applied = true;
    while (applied && receive_.nextFrame(frame_))
        applied = ApplyFrame(frame_, target);
    receive_.finishPoll();
    return applied;
}

} // namespace monitor
