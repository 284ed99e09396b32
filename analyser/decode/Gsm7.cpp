/*
 * Converts between UTF-8 text and GSM 7-bit septets, and between septets and the octets that carry
 * them packed. Decoding runs octets through unpackSeptets or unpackAllSeptets and then gsm7ToUtf8;
 * encoding runs utf8ToGsm7 and then packSeptets. Both character directions read the same two
 * tables: Default, indexed by septet value, and Extensions, reached through the escape septet.
 * Packing and unpacking share one bit layout, in which septet i starts at bit fillBits + 7·i,
 * counted from the least significant bit of the first octet.
 */
#include "analyser/decode/Gsm7.h"

#include "analyser/decode/Utf8.h"

#include <array>

namespace analyser::decode {
namespace {

constexpr std::uint8_t Escape = 0x1B;

// Indexed by septet value; gsm7ToUtf8 masks each septet to 7 bits first, so every lookup stays
// within the 128 entries.
constexpr std::array<char16_t, 128> Default = {
    u'@', u'£',  u'$', u'¥', u'è', u'é', u'ù', u'ì', u'ò', u'Ç', u'\n', u'Ø', u'ø', u'\r', u'Å', u'å', u'Δ', u'_', u'Φ',
    u'Γ', u'Λ',  u'Ω', u'Π', u'Ψ', u'Σ', u'Θ', u'Ξ', u' ', u'Æ', u'æ',  u'ß', u'É', u' ',  u'!', u'"', u'#', u'¤', u'%',
    u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/', u'0',  u'1', u'2', u'3',  u'4', u'5', u'6', u'7', u'8',
    u'9', u':',  u';', u'<', u'=', u'>', u'?', u'¡', u'A', u'B', u'C',  u'D', u'E', u'F',  u'G', u'H', u'I', u'J', u'K',
    u'L', u'M',  u'N', u'O', u'P', u'Q', u'R', u'S', u'T', u'U', u'V',  u'W', u'X', u'Y',  u'Z', u'Ä', u'Ö', u'Ñ', u'Ü',
    u'§', u'¿',  u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i',  u'j', u'k', u'l',  u'm', u'n', u'o', u'p', u'q',
    u'r', u's',  u't', u'u', u'v', u'w', u'x', u'y', u'z', u'ä', u'ö',  u'ñ', u'ü', u'à',
};

struct Extension {
    std::uint8_t code;
    char16_t character;
};

// utf8ToGsm7 searches this table only after Default fails, so '\n' (Default 0x0A) is never encoded
// as escape + 0x0A.
constexpr std::array<Extension, 10> Extensions = {{
    {0x0A, u'\f'},
    {0x14, u'^'},
    {0x28, u'{'},
    {0x29, u'}'},
    {0x2F, u'\\'},
    {0x3C, u'['},
    {0x3D, u'~'},
    {0x3E, u']'},
    {0x40, u'|'},
    {0x65, u'€'},
}};

// Precondition: pos < s.size(). On success pos moves past the sequence; on failure ok is set to
// false and pos is left where it was.
char32_t nextCodePoint(std::string_view s, std::size_t& pos, bool& ok) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    const int extra = lead < 0x80           ? 0
                      : (lead >> 5) == 0x06 ? 1
                      : (lead >> 4) == 0x0E ? 2
                      : (lead >> 3) == 0x1E ? 3
                                            : -1;
    if (extra < 0 || pos + static_cast<std::size_t>(extra) >= s.size()) {
        ok = false;
        return 0;
    }
    // The lead byte keeps its low 6 − extra bits, which gives masks 0x1F, 0x0F and 0x07 for the
    // two-, three- and four-byte forms.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            ok = false;
            return 0;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

} // namespace

std::vector<std::uint8_t> unpackSeptets(std::span<const std::uint8_t> octets, std::size_t count, unsigned fillBits) {
    std::vector<std::uint8_t> septets;
    const std::size_t totalBits = octets.size() * 8;
    septets.reserve(count < totalBits / 7 ? count : totalBits / 7);
    for (std::size_t i = 0; i < count; ++i) {
        // With no fill bits, septet 1 starts at bit 7, so it takes the top bit of octet 0 and the
        // low six bits of octet 1.
        const std::size_t bit = fillBits + 7 * i;
        // Because the loop stops when a septet would not fit, octets[byte + 1] exists whenever
        // shift > 1 needs it.
        if (bit + 7 > totalBits)
            break;
        const std::size_t byte = bit / 8;
        const unsigned shift = bit % 8;
        unsigned value = octets[byte] >> shift;
        // At shift 0 or 1 all seven bits lie in one octet; at larger shifts they spill into the
        // next one.
        if (shift > 1)
            value |= static_cast<unsigned>(octets[byte + 1]) << (8 - shift);
        septets.push_back(static_cast<std::uint8_t>(value & 0x7F));
    }
    return septets;
}

std::vector<std::uint8_t> unpackAllSeptets(std::span<const std::uint8_t> octets, unsigned fillBits) {
    const std::size_t bits = octets.size() * 8;
    return unpackSeptets(octets, bits > fillBits ? (bits - fillBits) / 7 : 0, fillBits);
}

std::vector<std::uint8_t> packSeptets(std::span<const std::uint8_t> septets, unsigned fillBits) {
    const std::size_t bits = fillBits + 7 * septets.size();
    // Rounded up to whole octets: 8 septets with no fill take 56 bits, which is 7 octets.
    std::vector<std::uint8_t> octets((bits + 7) / 8, 0);
    for (std::size_t i = 0; i < septets.size(); ++i) {
        const std::size_t bit = fillBits + 7 * i;
        const unsigned value = septets[i] & 0x7Fu;
        const unsigned shift = bit % 8;
        // The narrowing cast drops the bits of value << shift above bit 7; the next statement
        // writes them into the following octet.
        octets[bit / 8] = static_cast<std::uint8_t>(octets[bit / 8] | (value << shift));
        if (shift > 1)
            octets[bit / 8 + 1] = static_cast<std::uint8_t>(octets[bit / 8 + 1] | (value >> (8 - shift)));
    }
    return octets;
}

std::string gsm7ToUtf8(std::span<const std::uint8_t> septets) {
    std::string out;
    out.reserve(septets.size());
    for (std::size_t i = 0; i < septets.size(); ++i) {
        const std::uint8_t s = septets[i] & 0x7F;
        if (s != Escape) {
            appendUtf8(out, Default[s]);
            continue;
        }
        if (++i == septets.size())
            break; // an escape with nothing after it shows nothing
        const std::uint8_t code = septets[i] & 0x7F;
        // A doubled escape shows as a space. Any other code starts as its Default character and is
        // replaced when Extensions lists it.
        char32_t c = code == Escape ? U' ' : Default[code];
        for (const Extension& e : Extensions)
            if (e.code == code)
                c = e.character;
        appendUtf8(out, c);
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> utf8ToGsm7(std::string_view utf8) {
    std::vector<std::uint8_t> septets;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        bool ok = true;
        const char32_t c = nextCodePoint(utf8, pos, ok);
        if (!ok)
            return std::nullopt;
        bool found = false;
        // Code 0x1B is skipped because its Default entry is also a space; without the skip, a
        // space would encode as the escape septet instead of 0x20.
        for (std::uint8_t code = 0; code < 128 && !found; ++code) {
            if (code != Escape && Default[code] == c) {
                septets.push_back(code);
                found = true;
            }
        }
        for (std::size_t k = 0; k < Extensions.size() && !found; ++k) {
            if (Extensions[k].character == c) {
                septets.push_back(Escape);
                septets.push_back(Extensions[k].code);
                found = true;
            }
        }
        if (!found)
            return std::nullopt;
    }
    return septets;
}

} // namespace analyser::decode
