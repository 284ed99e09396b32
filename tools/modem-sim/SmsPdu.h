// Short messages as the air interface carries them: the SMS-DELIVER the modem stores and
// shows, the SMS-SUBMIT a terminal sends in PDU mode, their addresses, time stamps and user
// data (GSM 7-bit, 8-bit, UCS2; concatenated parts with an 8-bit reference).
#pragma once

#include "GsmAlphabet.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

namespace toa {
inline constexpr std::uint8_t International = 0x91; // 145
inline constexpr std::uint8_t Unknown = 0x81;       // 129
inline constexpr std::uint8_t Alphanumeric = 0xd0;
} // namespace toa

// A number ("+79161234567" international, "0611" other) or an alphanumeric name (UTF-8).
struct Address {
    std::string text;
    std::uint8_t type = toa::Unknown;

    bool operator==(const Address&) const = default;
};

// An address for `name`: "+digits" international, digits, '*' and '#' unknown, anything else
// alphanumeric (at most 11 characters of the GSM alphabet are kept).
Address addressFor(std::string_view name);

struct TimeStamp {
    int year = 0; // two digits
    int month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int zoneQuarters = 0; // quarters of an hour east of UTC

    bool operator==(const TimeStamp&) const = default;
};

TimeStamp localTimeStamp(std::time_t when);
std::string textModeTime(const TimeStamp& stamp); // "24/12/14,10:55:03+12"

enum class Alphabet { Gsm7, Eight, Ucs2 };
Alphabet alphabetOf(std::uint8_t dcs);

// User data as carried: the length field (septets for GSM 7-bit, else octets) and the octets,
// the header (if the first octet's UDHI bit is set) included.
struct UserData {
    std::uint8_t dcs = 0;
    bool hasHeader = false;
    std::uint8_t length = 0;
    Octets octets;

    bool operator==(const UserData&) const = default;
};

// The user data of `text`: GSM 7-bit when every character is in the alphabet, else UCS2; a
// text longer than one message becomes parts with a concatenation header (`reference`).
std::vector<UserData> userDataFor(std::u32string_view text, std::uint8_t reference);
// The characters of user data without its header (for GSM 7-bit and UCS2; 8-bit octets read
// as Latin-1). Nothing when the length field does not fit the octets.
std::optional<std::u32string> textOf(const UserData& data);

struct Deliver {
    bool moreMessages = false;
    bool statusReport = false; // TP-SRI
    Address originator;
    std::uint8_t pid = 0;
    TimeStamp serviceCentreTime;
    UserData data;
};

struct Submit {
    std::uint8_t reference = 0;
    bool statusReportRequest = false;
    Address destination;
    std::uint8_t pid = 0;
    UserData data;
};

Octets encodeDeliver(const Deliver& message);
std::optional<Deliver> decodeDeliver(const Octets& tpdu);
std::optional<Submit> decodeSubmit(const Octets& tpdu);

// The service centre field before a TPDU: its length octet, type and digits; "" gives 00.
Octets smscField(const std::string& number);
// The length of the service centre field at the start of `pdu`, its length octet included;
// nothing when the PDU is shorter than the field claims.
std::optional<std::size_t> smscFieldLength(const Octets& pdu);

} // namespace modemsim
