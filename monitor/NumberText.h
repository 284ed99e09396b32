// Conversions of the device's number texts, strict as the device's values demand: a text
// that is not wholly a number does not convert.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace monitor {

// Without leading and trailing spaces.
std::string_view Trimmed(std::string_view text);

// A real number with "." as decimal point: optional sign, digits with an optional fraction,
// optional exponent. Nothing for anything else (a decimal comma, "inf", empty) or a value
// outside single precision.
std::optional<float> ParseReal(std::string_view text);

// A signed decimal 32-bit integer; nothing for anything else.
std::optional<std::int32_t> ParseInteger(std::string_view text);

// Reads a signed decimal integer from the start of `text`: leading blanks and a sign allowed,
// reading stops at the first character that is not a digit, no digits gives 0; values beyond 32 bits saturate.
std::int32_t LeadingInteger(std::string_view text);

} // namespace monitor
