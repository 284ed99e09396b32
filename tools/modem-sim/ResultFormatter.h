// Frames information lines and result codes as ATV1 (words between CR LF pairs) or ATV0
// (numbers ended by CR) asks, and leaves result codes out under ATQ1. An ERROR with a reason
// becomes "+CME ERROR: ..." or "+CMS ERROR: ..." as +CMEE asks (a line of text in both forms).
#pragma once

#include "ErrorCodes.h"
#include "ModemSettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace modemsim {

std::string formatInfo(std::string_view line, const ModemProfile& profile);
std::string formatResult(ResultCode code, const ModemProfile& profile,
                         const std::optional<ModemError>& error = std::nullopt);
std::string_view resultText(ResultCode code);

} // namespace modemsim
