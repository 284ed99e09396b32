/*
 * Turns result codes and information lines into the text the terminal receives, following the
 * profile's verbose, quiet and error-report settings.
 */
#include "ResultFormatter.h"

namespace modemsim {

std::string_view resultText(ResultCode code) {
    switch (code) {
    case ResultCode::Ok:
        return "OK";
    case ResultCode::Connect:
        return "CONNECT";
    case ResultCode::Ring:
        return "RING";
    case ResultCode::NoCarrier:
        return "NO CARRIER";
    case ResultCode::Error:
        return "ERROR";
    case ResultCode::Busy:
        return "BUSY";
    case ResultCode::NoAnswer:
        return "NO ANSWER";
    }
    // Reached only for a value outside the listed codes.
    return "ERROR";
}

std::string formatInfo(std::string_view line, const ModemProfile& profile) {
    std::string out = profile.verbose ? "\r\n" : "";
    out += line;
    out += "\r\n";
    return out;
}

std::string formatResult(ResultCode code, const ModemProfile& profile, const std::optional<ModemError>& error) {
    // Quiet mode drops every result code, including +CMEE error lines.
    if (profile.quiet)
        return {};
    if (code == ResultCode::Error && error && profile.errorReport > 0)
        return formatInfo(errorLine(*error, profile.errorReport), profile);
    if (!profile.verbose)
        return std::to_string(static_cast<int>(code)) + "\r";
    return "\r\n" + std::string(resultText(code)) + "\r\n";
}

} // namespace modemsim
