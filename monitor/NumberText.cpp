/*
 * Converts the device's number texts strictly. A hand-written grammar check decides whether a text
 * is a number before std::from_chars converts it, so from_chars's own rules never decide what
 * counts as a number. ParseReal converts through double so it can reject values beyond float
 * range. LeadingInteger is the lenient exception: it reads only a prefix and clamps the result.
 */
#include "monitor/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace monitor {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns the index of the first non-digit at or after i, or t.size() if there is none.
std::size_t skipDigits(std::string_view t, std::size_t i) {
    while (i < t.size() && isDigit(t[i]))
        ++i;
    return i;
}

// Sign, mantissa with at least one digit, optional exponent with at least one digit.
bool isRealText(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    const std::size_t intEnd = skipDigits(t, i);
    // Digits are counted across both parts, so ".5" and "5." pass but "." and "-." do not.
    std::size_t digits = intEnd - i;
    i = intEnd;
    if (i < t.size() && t[i] == '.') {
        const std::size_t fracEnd = skipDigits(t, i + 1);
        digits += fracEnd - i - 1;
        i = fracEnd;
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        const std::size_t expEnd = skipDigits(t, i);
        // An exponent marker needs a digit after it, so "1e" and "1e+" are rejected.
        if (expEnd == i)
            return false;
        i = expEnd;
    }
    return i == t.size();
}

} // namespace

std::string_view Trimmed(std::string_view text) {
    // Trims only spaces, not tabs. An empty or all-space text gives an empty view.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::optional<float> ParseReal(std::string_view text) {
    if (!isRealText(text))
        return std::nullopt;
    // from_chars rejects a leading plus, so it is stripped here. The grammar check guarantees the
    // text is not empty.
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // Range-checked in double: "1e39" is finite there but beyond float's maximum, so it is
    // rejected rather than becoming infinity.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(value);
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    // from_chars takes a "-" but not a "+": strip a plus, and then a digit must follow, so
    // "+-5" and "++5" are no numbers.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || !isDigit(text.front()))
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects trailing characters ("12a"), leading blanks (" 5") and values beyond int32
    // ("2147483648").
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::int32_t LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), limit + 1);
    // Digits beyond the 32-bit range saturate rather than wrap.
    const std::int64_t signedValue = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(signedValue, -limit - 1, limit));
}

} // namespace monitor
