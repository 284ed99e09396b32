// Lexical helpers for AT command bodies: normalising case and blanks, splitting parameters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

// Upper-cases and removes blanks outside double quotes; quoted text is kept as typed.
std::string normaliseBody(std::string_view body);

// Splits "a,b,\"c,d\"" at commas outside quotes.
std::vector<std::string> splitParameters(std::string_view args);

// A whole decimal number within [min, max], or nothing.
std::optional<long> numberIn(std::string_view text, long min, long max);

// The text inside double quotes, or nothing when it is not quoted.
std::optional<std::string> unquote(std::string_view text);

// Extended command syntax: "+NAME", "+NAME?", "+NAME=?", "+NAME=args".
enum class Form { Execute, Read, Test, Set };

} // namespace modemsim
