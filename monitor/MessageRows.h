// The device messages that must equal a whole frame (switch, line, mode, connection,
// measurement timers, notices).
#pragma once

#include <string_view>

#include "monitor/DeviceState.h"
#include "monitor/FrameSink.h"

namespace monitor {

// Applies the row whose text equals `frame`, if any; returns whether one did.
bool ApplyEqualsRow(std::string_view frame, DeviceState& state, FrameSink& sink);

// The measured values a missing measuring block ("I2C not enabled") or a dangerous external
// voltage invalidate; the three judged statuses become `status`. Voltage is not touched.
void InvalidateMeasurements(DeviceState& state, int status);

} // namespace monitor
