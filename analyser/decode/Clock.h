// Date and time as the modem gives them: "+CCLK: "yy/MM/dd,hh:mm:ss±zz"", the zone in quarters
// of an hour (-96..+96), and the same fields of the SMS time stamps. Years of two digits are
// 2000 + yy.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace analyser::decode {

struct Timestamp {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::optional<int> zoneQuarters; // difference of local time from UTC

    bool operator==(const Timestamp&) const = default;
};

// Every field within its range (days up to 31 whatever the month).
bool isValid(const Timestamp& t);
// "yy/MM/dd,hh:mm:ss[±zz]", also with a four-digit year; nullopt when malformed or out of range.
std::optional<Timestamp> parseClockText(std::string_view text);
// "+03:00", "-03:30", "+00:00".
std::string zoneText(int quarters);
// "01.05.2024 12:34:56 UTC+03:00" (without the zone when there is none).
std::string formatTimestamp(const Timestamp& t);

// The fields after "+CCLK:"; empty when they do not parse.
std::string describeClock(std::string_view fields);

} // namespace analyser::decode
