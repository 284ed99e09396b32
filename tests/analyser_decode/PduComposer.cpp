/*
 * Builds SMS PDU pieces octet by octet for the decoder tests, with its own subset of the GSM
 * alphabet and a bit-at-a-time septet packer that share no code with the decoder. The address
 * helpers put a length and a type-of-number octet before digits swapped in pairs, timestamp swaps
 * each BCD pair, and userData7 and userData16 put a length, then an optional header, before the
 * packed text. The pieces are joined with operator+, and hex turns the result into the uppercase
 * string the tests compare against. gsmSeptets reports a character it cannot map through
 * ADD_FAILURE, so it must be called inside a running gtest test.
 */
#include "PduComposer.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace pdu {

// Two uppercase hex digits per octet with no separators: {0xE8, 0x32} → "E832". The buffer holds
// the two digits and the terminating nul.
std::string hex(const Octets& octets) {
    std::string out;
    char buf[4];
    for (const std::uint8_t o : octets) {
        std::snprintf(buf, sizeof buf, "%02X", o);
        out += buf;
    }
    return out;
}

// `a` is taken by value, so appending to it leaves the caller's vector untouched.
Octets operator+(Octets a, const Octets& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// '$' is kept out of the pass-through ranges because its GSM code is 0x02, not its ASCII code. A
// character with no code is reported and dropped, so the output can be shorter than the input.
Octets gsmSeptets(std::string_view ascii) {
    Octets out;
    for (const char c : ascii) {
        if (c == '@')
            out.push_back(0x00);
        else if (c == '$')
            out.push_back(0x02);
        else if (c == '_')
            out.push_back(0x11);
        else if (c == '\n' || c == '\r' || (c >= ' ' && c <= '#') || (c >= '%' && c <= '?') || (c >= 'A' && c <= 'Z') ||
                 (c >= 'a' && c <= 'z'))
            out.push_back(static_cast<std::uint8_t>(c));
        else
            ADD_FAILURE() << "the composer has no GSM code for '" << c << "'";
    }
    return out;
}

// Bit i of the stream goes to bit i%8 of octet i/8. "A" (0x41) after one fill bit lands in bits
// 1–7 and gives 0x82.
Octets pack(const Octets& septets, unsigned fillBits) {
    // One bit at a time: slow and plain, unlike the decoder's shifts.
    std::vector<bool> bits(fillBits, false);
    for (const std::uint8_t s : septets)
        for (int b = 0; b < 7; ++b)
            bits.push_back((s >> b) & 1);
    // The +7 rounds up to whole octets. The top bits of the last octet that no septet reaches stay
    // zero.
    Octets out((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            out[i / 8] = static_cast<std::uint8_t>(out[i / 8] | (1u << (i % 8)));
    return out;
}

// A lead byte from 0xE0 up is read as a three-byte sequence, one from 0xC0 up as two bytes, and
// anything lower as a single byte. Each code point is then written high octet first: "Я" (D0 AF) →
// (0x10<<6)|0x2F = 0x042F → 04 2F.
Octets ucs2(std::string_view utf8) {
    Octets out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = c;
        if (c >= 0xE0) {
            cp = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6 |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
            i += 3;
        } else if (c >= 0xC0) {
            cp = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            i += 2;
        } else {
            ++i;
        }
        out.push_back(static_cast<std::uint8_t>(cp >> 8));
        out.push_back(static_cast<std::uint8_t>(cp & 0xFF));
    }
    return out;
}

namespace {

// The first digit of each pair goes in the low nibble. An odd count fills the last high nibble
// with F: "123" → 21 F3.
Octets swappedDigits(std::string_view digits) {
    Octets out;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const unsigned low = static_cast<unsigned>(digits[i] - '0');
        const unsigned high = i + 1 < digits.size() ? static_cast<unsigned>(digits[i + 1] - '0') : 0x0F;
        out.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return out;
}

// Units go in the high nibble and tens in the low one: 24 → 0x42. This assumes v is between 0 and
// 99.
std::uint8_t swappedBcd(int v) {
    return static_cast<std::uint8_t>((v % 10) << 4 | (v / 10));
}

} // namespace

// The length counts the type octet plus the digit octets: "+79161234567" has 11 digits → 6 octets,
// + 1 = 7.
Octets scAddress(std::string_view number) {
    const bool international = !number.empty() && number[0] == '+';
    const std::string_view digits = international ? number.substr(1) : number;
    const Octets body = Octets{static_cast<std::uint8_t>(international ? 0x91 : 0x81)} + swappedDigits(digits);
    return Octets{static_cast<std::uint8_t>(body.size())} + body;
}

// The length counts digits only, so it does not cover the type octet or the F filler.
Octets tpAddress(std::string_view number) {
    const bool international = !number.empty() && number[0] == '+';
    const std::string_view digits = international ? number.substr(1) : number;
    return Octets{static_cast<std::uint8_t>(digits.size()), static_cast<std::uint8_t>(international ? 0x91 : 0x81)} +
           swappedDigits(digits);
}

// The length is the number of semi-octets the packed text fills: 7 characters × 7 bits = 49 bits,
// and (49 + 3) / 4 = 13.
Octets alphanumericAddress(std::string_view ascii) {
    const Octets packed = pack(gsmSeptets(ascii));
    const std::size_t semiOctets = (ascii.size() * 7 + 3) / 4;
    return Octets{static_cast<std::uint8_t>(semiOctets), 0xD0} + packed;
}

// The zone is the absolute count of quarters in swapped BCD. A negative zone sets bit 3, the top
// bit of the tens digit in the low nibble: -14 → 0x41 | 0x08 = 0x49.
Octets timestamp(int yy, int mm, int dd, int hh, int mi, int ss, int zoneQuarters) {
    const int q = zoneQuarters < 0 ? -zoneQuarters : zoneQuarters;
    std::uint8_t zone = swappedBcd(q);
    if (zoneQuarters < 0)
        zone |= 0x08;
    return {swappedBcd(yy), swappedBcd(mm), swappedBcd(dd), swappedBcd(hh), swappedBcd(mi), swappedBcd(ss), zone};
}

// Element 00 with length 3: an 8-bit reference, then the total and sequence numbers.
Octets concat8(int reference, int total, int sequence) {
    return {0x00, 0x03, static_cast<std::uint8_t>(reference), static_cast<std::uint8_t>(total),
            static_cast<std::uint8_t>(sequence)};
}

// Element 08 with length 4: the 16-bit reference high octet first, then the total and sequence
// numbers.
Octets concat16(int reference, int total, int sequence) {
    return {0x08,
            0x04,
            static_cast<std::uint8_t>(reference >> 8),
            static_cast<std::uint8_t>(reference & 0xFF),
            static_cast<std::uint8_t>(total),
            static_cast<std::uint8_t>(sequence)};
}

// Without a header, UDL counts the text septets. With a header, UDHL and the elements fill whole
// septets, and the fill bits pad them up to a septet boundary so the text starts on one. For a
// concat8 header, udh is 6 octets = 48 bits → (48 + 6) / 7 = 7 septets = 49 bits → 1 fill bit, and
// UDL = 7 + text septets.
Octets userData7(std::string_view ascii, const Octets& header) {
    const Octets text = gsmSeptets(ascii);
    if (header.empty())
        return Octets{static_cast<std::uint8_t>(text.size())} + pack(text);
    const Octets udh = Octets{static_cast<std::uint8_t>(header.size())} + header;
    const std::size_t headerSeptets = (udh.size() * 8 + 6) / 7;
    const unsigned fill = static_cast<unsigned>(headerSeptets * 7 - udh.size() * 8);
    return Octets{static_cast<std::uint8_t>(headerSeptets + text.size())} + udh + pack(text, fill);
}

// Here UDL counts octets: the header octets plus two per character.
Octets userData16(std::string_view utf8, const Octets& header) {
    const Octets text = ucs2(utf8);
    const Octets udh = header.empty() ? Octets{} : Octets{static_cast<std::uint8_t>(header.size())} + header;
    return Octets{static_cast<std::uint8_t>(udh.size() + text.size())} + udh + text;
}

} // namespace pdu
