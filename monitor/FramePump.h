// What one poll does with the bytes it read: filter, accumulate, cut frames, apply them.
#pragma once

#include <string>
#include <string_view>

#include "monitor/FrameParser.h"
#include "monitor/ReceiveAccumulator.h"

namespace monitor {

class FramePump {
  public:
    // Returns false when a frame could not be applied (a GSM picture that does not load):
    // the frames after it stay in the accumulator for the next poll with data, and the
    // caller skips the redraw.
    bool feed(std::string_view raw, FrameTarget target);

    const ReceiveAccumulator& receiveText() const { return receive_; }

  private:
    ReceiveAccumulator receive_;
    std::string filtered_; // reused between polls
    std::string frame_;
};

} // namespace monitor
