/*
 * Parses whole numbers from text boxes and frame fields into 32-bit signed values, or nullopt.
 * parseWholeNumber trims spaces and one sign, then uses parseDigits. parseCount adds the
 * non-negative rule.
 */
#include "transfer/WholeNumber.h"

#include <limits>

namespace transfer {

std::optional<std::int32_t> parseDigits(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    // The 64-bit sum is checked after each digit, so "2147483648" fails at its last digit instead
    // of wrapping.
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> parseWholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto magnitude = parseDigits(text);
    if (!magnitude)
        return std::nullopt;
    // The magnitude is at most INT32_MAX, so negation cannot overflow, and "-2147483648" is
    // rejected.
    return negative ? -*magnitude : *magnitude;
}

std::optional<std::int32_t> parseCount(std::string_view text) {
    const auto value = parseWholeNumber(text);
    // "-0" parses to 0 and is accepted.
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

std::string conversionError(std::string_view text) {
    std::string message = "'";
    message.append(text);
    message.append("' не является целым числом");
    return message;
}

} // namespace transfer
