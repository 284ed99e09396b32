// The GSM 7-bit default alphabet with its extension table, and the packing of 7-bit
// characters (septets) into octets, as short messages and USSD strings carry them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

using Septets = std::vector<std::uint8_t>;
using Octets = std::vector<std::uint8_t>;

// The septets of `text`; a character of the extension table takes two (escape and code).
// Nothing when a character is in neither table.
std::optional<Septets> toGsmSeptets(std::u32string_view text);
// The text of `septets`; an unknown extension code reads as a blank, as receivers show it.
std::u32string fromGsmSeptets(const Septets& septets);

// Packs septets low bits first, leaving `fillBits` zero bits at the start (the padding that
// brings the text after a user data header to a septet boundary).
Octets packSeptets(const Septets& septets, unsigned fillBits = 0);
// The first `count` septets from `octets`, starting `fillBits` bits in. Nothing when the
// octets are too few.
std::optional<Septets> unpackSeptets(const Octets& octets, std::size_t count, unsigned fillBits = 0);

// A USSD string packs as a cell broadcast page: when the last octet would end with seven
// spare bits, a CR fills them, so the receiver does not read an '@' there.
Octets packUssd(const Septets& septets);

} // namespace modemsim
