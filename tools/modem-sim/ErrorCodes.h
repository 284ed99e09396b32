// The modem's extended error reports: +CME ERROR for equipment and network failures and
// +CMS ERROR for the message service, with the numbers and English texts modems print.
// +CMEE chooses the form: 0 plain ERROR, 1 the number, 2 the text.
#pragma once

#include <string>
#include <string_view>

namespace modemsim {

enum class ErrorFamily { Equipment, Message }; // +CME, +CMS

struct ModemError {
    ErrorFamily family;
    int code;

    bool operator==(const ModemError&) const = default;
};

// Equipment errors the simulator reports.
namespace cme {
inline constexpr ModemError OperationNotAllowed{ErrorFamily::Equipment, 3};
inline constexpr ModemError OperationNotSupported{ErrorFamily::Equipment, 4};
inline constexpr ModemError InvalidIndex{ErrorFamily::Equipment, 21};
inline constexpr ModemError TextTooLong{ErrorFamily::Equipment, 24};
inline constexpr ModemError NoNetworkService{ErrorFamily::Equipment, 30};
inline constexpr ModemError IncorrectParameters{ErrorFamily::Equipment, 50};
inline constexpr ModemError PlmnNotAllowed{ErrorFamily::Equipment, 111};
} // namespace cme

// Message service errors the simulator reports.
namespace cms {
inline constexpr ModemError OperationNotAllowed{ErrorFamily::Message, 302};
inline constexpr ModemError InvalidPduParameter{ErrorFamily::Message, 304};
inline constexpr ModemError InvalidTextParameter{ErrorFamily::Message, 305};
inline constexpr ModemError InvalidMemoryIndex{ErrorFamily::Message, 321};
inline constexpr ModemError MemoryFull{ErrorFamily::Message, 322};
inline constexpr ModemError NoNetworkService{ErrorFamily::Message, 331};
} // namespace cms

// The text of a code; empty for a number the tables do not hold.
std::string_view errorText(ErrorFamily family, int code);

// The final result line without its framing: "ERROR", "+CME ERROR: 30" or
// "+CME ERROR: no network service", as `cmee` (0, 1 or 2) asks.
std::string errorLine(const ModemError& error, int cmee);

} // namespace modemsim
