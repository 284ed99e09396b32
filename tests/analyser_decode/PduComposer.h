// Composes SMS PDUs for the tests, field by field as the standards lay them out, with its own
// septet packing and alphabet, so a fault in the decoders' packing cannot hide in both.
// Only what the tests need: ASCII text in the GSM alphabet, UCS2 for the Basic Multilingual
// Plane, numbers and alphanumeric addresses, time stamps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pdu {

using Octets = std::vector<std::uint8_t>;

std::string hex(const Octets& octets);
Octets operator+(Octets a, const Octets& b);

// Letters, digits, space and the punctuation that keep their ASCII codes in the GSM alphabet,
// plus '@' (0x00), '$' (0x02) and '_' (0x11).
Octets gsmSeptets(std::string_view ascii);
// Septets into octets, low bit first, after `fillBits` zero bits.
Octets pack(const Octets& septets, unsigned fillBits = 0);
// UTF-8 (BMP only) to UCS2 big-endian.
Octets ucs2(std::string_view utf8);

// "+79161234567" → international (91), "0123" → unknown (81); digits swapped, F filled.
Octets scAddress(std::string_view number);          // RP layer: the length counts octets
Octets tpAddress(std::string_view number);          // TP layer: the length counts digits
Octets alphanumericAddress(std::string_view ascii); // type D0, the length counts semi-octets
Octets timestamp(int yy, int mm, int dd, int hh, int mi, int ss, int zoneQuarters);

// Concatenation header elements (without the UDHL octet).
Octets concat8(int reference, int total, int sequence);
Octets concat16(int reference, int total, int sequence);

// TP-UDL and TP-UD: `header` is the elements, the UDHL octet is added when it is not empty.
Octets userData7(std::string_view ascii, const Octets& header = {});
Octets userData16(std::string_view utf8, const Octets& header = {});

} // namespace pdu
