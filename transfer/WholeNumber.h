// Reading a whole number from a text box, the way the program's conversion does it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace transfer {

// Decimal digits with an optional sign, surrounding spaces allowed, within 32-bit signed range.
std::optional<std::int32_t> parseWholeNumber(std::string_view text);
// The same, but a size or a count must not be negative.
std::optional<std::int32_t> parseCount(std::string_view text);
// The conversion error message shown for a text that is not a whole number.
std::string conversionError(std::string_view text);

// Exactly the decimal digits of a frame field (no sign, no spaces), within 32-bit signed range.
std::optional<std::int32_t> parseDigits(std::string_view digits);

} // namespace transfer
