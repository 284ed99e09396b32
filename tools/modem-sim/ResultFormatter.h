// Frames information lines and result codes as ATV1 (words between CR LF pairs) or ATV0
// (numbers ended by CR) asks, and leaves result codes out under ATQ1.
#pragma once

#include "ModemSettings.h"

#include <string>
#include <string_view>

namespace modemsim {

std::string formatInfo(std::string_view line, const ModemProfile& profile);
std::string formatResult(ResultCode code, const ModemProfile& profile);
std::string_view resultText(ResultCode code);

} // namespace modemsim
