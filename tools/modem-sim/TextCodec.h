// Conversions the message and USSD commands need: UTF-8 (the console), the terminal's bytes
// (Windows-1251, as the terminal program sends and shows text), UCS2 and octets as hex digits.
#pragma once

#include "GsmAlphabet.h"

#include <optional>
#include <string>
#include <string_view>

namespace modemsim {

std::u32string fromUtf8(std::string_view text); // a malformed sequence reads as U+FFFD
std::string toUtf8(std::u32string_view text);

std::u32string fromTerminalBytes(std::string_view bytes);
std::string toTerminalBytes(std::u32string_view text); // '?' for what the code page lacks

// Octets as upper-case hex digits, and back (nothing for an odd count or a non-hex digit).
std::string toHex(const Octets& octets);
std::optional<Octets> fromHex(std::string_view text);

// UCS2: two octets per character, high octet first; characters beyond 0xFFFF become '?'.
Octets toUcs2(std::u32string_view text);
std::u32string fromUcs2(const Octets& octets); // an odd last octet is dropped

} // namespace modemsim
