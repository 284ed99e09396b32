// The three firmware version captions of the lower panel.
#pragma once

#include <array>
#include <string>

#include "monitor/DeviceState.h"

namespace monitor {

// Label8, Label9, Label10 (UTF-8); the tabs line the colons up.
std::array<std::string, 3> VersionCaptions(const DeviceState& state);

} // namespace monitor
