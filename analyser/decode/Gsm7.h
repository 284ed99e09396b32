// The GSM 7-bit default alphabet with its extension table, and the packing of septets into
// octets. Packing runs from the least significant bit of the first octet; `fillBits` zero bits
// come first, as after a user data header that does not end on a septet boundary.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace analyser::decode {

// Up to `count` septets; fewer when the octets run out before the last one is complete.
std::vector<std::uint8_t> unpackSeptets(std::span<const std::uint8_t> octets, std::size_t count, unsigned fillBits = 0);
// As many septets as the octets hold whole (after the fill bits).
std::vector<std::uint8_t> unpackAllSeptets(std::span<const std::uint8_t> octets, unsigned fillBits = 0);
std::vector<std::uint8_t> packSeptets(std::span<const std::uint8_t> septets, unsigned fillBits = 0);

// Septets (values above 0x7F are masked) to UTF-8. An escape selects the extension table for
// the next septet; a code that table lacks shows as its default character.
std::string gsm7ToUtf8(std::span<const std::uint8_t> septets);
// UTF-8 to septets, extension characters as escape pairs; nullopt when a character is not in
// either table (or the UTF-8 is malformed).
std::optional<std::vector<std::uint8_t>> utf8ToGsm7(std::string_view utf8);

} // namespace analyser::decode
