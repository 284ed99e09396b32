// UCS2 text as it travels in SMS, USSD and the modem's "UCS2" character set: 16-bit big-endian
// units, surrogate pairs joined (as UTF-16), a lone surrogate shown as U+FFFD.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace analyser::decode {

// An odd last octet is shown as U+FFFD.
std::string ucs2ToUtf8(std::span<const std::uint8_t> octets);
// Four hexadecimal digits a character; nullopt when the text is not that.
std::optional<std::string> ucs2HexToUtf8(std::string_view hex);
// Whether hexadecimal text is more likely UCS2 than plain text: whole units, every one a
// printable character of the ranges a Russian or Latin message uses.
bool looksLikeUcs2Hex(std::string_view hex);

} // namespace analyser::decode
