/*
 * Reads the modem's clock text into a Timestamp and prints it as dd.MM.yyyy hh:mm:ss with an
 * optional UTC offset. parseClockText walks one position index through the text with digitsAt and
 * expect. Each step runs only if the previous one succeeded, so the first mismatch ends in
 * nullopt, and isValid then checks the ranges. describeClock first rejoins a date and time that
 * splitFields cut apart at their comma.
 */
#include "analyser/decode/Clock.h"

#include "analyser/decode/AnswerFields.h"

#include <cstdio>

namespace analyser::decode {
namespace {

// Reads up to `maxDigits` digits (at least one) at `pos`.
std::optional<int> digitsAt(std::string_view s, std::size_t& pos, std::size_t maxDigits) {
    // pos advances only over the digits read and stops at maxDigits, so "123" with a limit of 2
    // gives 12 and leaves pos on '3'.
    std::size_t n = 0;
    int value = 0;
    while (pos < s.size() && n < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    if (n == 0)
        return std::nullopt;
    return value;
}

bool expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c)
        return false;
    ++pos;
    return true;
}

std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

} // namespace

bool isValid(const Timestamp& t) {
    const bool zoneOk = !t.zoneQuarters || (*t.zoneQuarters >= -96 && *t.zoneQuarters <= 96);
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59 && zoneOk;
}

std::optional<Timestamp> parseClockText(std::string_view s) {
    s = trimmed(s);
    std::size_t pos = 0;
    Timestamp t;
    const auto year = digitsAt(s, pos, 4);
    // Since pos starts at 0, it equals the digit count. Two digits mean 2000 + yy, four digits are
    // the year itself, and three are rejected.
    if (!year || (pos != 2 && pos != 4))
        return std::nullopt;
    t.year = pos == 2 ? 2000 + *year : *year;
    const auto month = expect(s, pos, '/') ? digitsAt(s, pos, 2) : std::nullopt;
    const auto day = month && expect(s, pos, '/') ? digitsAt(s, pos, 2) : std::nullopt;
    const auto hour = day && expect(s, pos, ',') ? digitsAt(s, pos, 2) : std::nullopt;
    const auto minute = hour && expect(s, pos, ':') ? digitsAt(s, pos, 2) : std::nullopt;
    const auto second = minute && expect(s, pos, ':') ? digitsAt(s, pos, 2) : std::nullopt;
    if (!second)
        return std::nullopt;
    t.month = *month;
    t.day = *day;
    t.hour = *hour;
    t.minute = *minute;
    t.second = *second;
    // Anything after the seconds must be a sign and one or two digits that end the text. "+12"
    // gives 12 quarters, which zoneText prints as "+03:00".
    if (pos < s.size()) {
        const char sign = s[pos++];
        if (sign != '+' && sign != '-')
            return std::nullopt;
        const auto zone = digitsAt(s, pos, 2);
        if (!zone || pos != s.size())
            return std::nullopt;
        t.zoneQuarters = sign == '-' ? -*zone : *zone;
    }
    if (!isValid(t))
        return std::nullopt;
    return t;
}

// Example: -14 gives 14 / 4 = 3 hours and 14 % 4 * 15 = 30 minutes, that is "-03:30".
std::string zoneText(int quarters) {
    const int a = quarters < 0 ? -quarters : quarters;
    return std::string(quarters < 0 ? "-" : "+") + twoDigits(a / 4) + ":" + twoDigits(a % 4 * 15);
}

std::string formatTimestamp(const Timestamp& t) {
    std::string out = twoDigits(t.day) + "." + twoDigits(t.month) + "." + std::to_string(t.year) + " " +
                      twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
    if (t.zoneQuarters)
        out += " UTC" + zoneText(*t.zoneQuarters);
    return out;
}

std::string describeClock(std::string_view text) {
    const auto fields = splitFields(text);
    if (fields.empty())
        return {};
    // Unquoted, the date and time are two fields.
    std::string value = fields[0].text;
    if (!fields[0].quoted && fields.size() > 1)
        value += "," + fields[1].text;
    const auto t = parseClockText(value);
    if (!t)
        return {};
    return "Часы модема: " + formatTimestamp(*t);
}

} // namespace analyser::decode
