// Applies one device frame ("ZEL>" ... "<ZEL") to the device state and the frame sink.
#pragma once

#include <string>

#include "monitor/DeviceState.h"
#include "monitor/FrameSink.h"
#include "monitor/LampBlink.h"

namespace monitor {

struct FrameTarget {
    DeviceState& state;
    LampBlinks& blinks;
    FrameSink& sink;
};

// Tries every message row against the frame, top to bottom; rows do not exclude each other.
// Value rows replace `frame` by the cut-out value text and the generator and GSM rows shorten
// it, so later rows see what is left. Returns false only when the GSM level picture could
// not be loaded (the caller then leaves the remaining frames for the next poll).
bool ApplyFrame(std::string& frame, FrameTarget target);

} // namespace monitor
