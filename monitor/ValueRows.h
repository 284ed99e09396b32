// The value messages ("ZEL> Rx = 1520.5 kOm ATTENTION <ZEL" and the like).
#pragma once

#include <string>

#include "monitor/DeviceState.h"

namespace monitor {

// Tries the nine value rows in order. A row whose prefix occurs sets its status from the
// qualifiers; when its end marker occurs too, the text between them is converted into the
// value (no data and status 0 when it does not convert) and replaces `frame`.
void ApplyValueRows(std::string& frame, DeviceState& state);

} // namespace monitor
