// Numbers written as text on a line of their own.
#pragma once

#include <string_view>

namespace scripts {

// A decimal integer: leading blanks, an optional sign, digits, nothing after. False for
// anything else, including a number out of the range of int.
bool parseDecimal(std::string_view text, int& value);

} // namespace scripts
