// What the modem's error results mean, in Russian: the numbered "+CME ERROR" codes of the
// mobile equipment and the "+CMS ERROR" codes of the short message service, with the verbose
// English forms (AT+CMEE=2) recognised by their text, case and punctuation aside.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace analyser::decode {

enum class ErrorFamily { Equipment, Message }; // +CME, +CMS

// The Russian text of a numbered code; nullopt for a code the tables do not have.
std::optional<std::string> errorCodeText(ErrorFamily family, long code);
// The code whose English verbose text this is; nullopt when none is.
std::optional<long> errorCodeOfVerbose(ErrorFamily family, std::string_view verbose);

// "+CME ERROR: 10", "+CMS ERROR: 321", "+CME ERROR: SIM not inserted" and a bare "ERROR" →
// one line of Russian explanation; empty when the line is no error result. A code the tables
// lack is still named, as unknown or as the manufacturer's own.
std::string explainError(std::string_view line);

} // namespace analyser::decode
