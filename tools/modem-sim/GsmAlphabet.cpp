/*
 * Converts between Unicode text and GSM septets. A 128-entry basic table is used, plus a 10-entry
 * extension table reached through the escape code. Septets are packed into octets with the low
 * bits first. toGsmSeptets and fromGsmSeptets work on characters, while packSeptets and
 * unpackSeptets work on the bit layout. packUssd adds a CR padding rule on top of packSeptets.
 */
#include "GsmAlphabet.h"

#include <array>

namespace modemsim {

namespace {

// The escape code. Its slot in basic holds 0, and the encoder skips that slot explicitly.
constexpr std::uint8_t Escape = 0x1b;

// The default alphabet by code; 0x1B is the escape to the extension table.
constexpr std::array<char32_t, 128> basic = {
    U'@', U'£',  U'$', U'¥', U'è', U'é', U'ù', U'ì', U'ò', U'Ç', U'\n', U'Ø', U'ø', U'\r', U'Å', U'å', U'Δ', U'_', U'Φ',
    U'Γ', U'Λ',  U'Ω', U'Π', U'Ψ', U'Σ', U'Θ', U'Ξ', 0,    U'Æ', U'æ',  U'ß', U'É', U' ',  U'!', U'"', U'#', U'¤', U'%',
    U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/', U'0',  U'1', U'2', U'3',  U'4', U'5', U'6', U'7', U'8',
    U'9', U':',  U';', U'<', U'=', U'>', U'?', U'¡', U'A', U'B', U'C',  U'D', U'E', U'F',  U'G', U'H', U'I', U'J', U'K',
    U'L', U'M',  U'N', U'O', U'P', U'Q', U'R', U'S', U'T', U'U', U'V',  U'W', U'X', U'Y',  U'Z', U'Ä', U'Ö', U'Ñ', U'Ü',
    U'§', U'¿',  U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i',  U'j', U'k', U'l',  U'm', U'n', U'o', U'p', U'q',
    U'r', U's',  U't', U'u', U'v', U'w', U'x', U'y', U'z', U'ä', U'ö',  U'ñ', U'ü', U'à',
};

struct Extension {
    std::uint8_t code;
    char32_t character;
};

constexpr std::array<Extension, 10> extension = {{
    {0x0a, U'\f'},
    {0x14, U'^'},
    {0x28, U'{'},
    {0x29, U'}'},
    {0x2f, U'\\'},
    {0x3c, U'['},
    {0x3d, U'~'},
    {0x3e, U']'},
    {0x40, U'|'},
    {0x65, U'€'},
}};

} // namespace

std::optional<Septets> toGsmSeptets(std::u32string_view text) {
    Septets out;
    for (char32_t c : text) {
        bool found = false;
        // The basic table is searched first, and the extension table is searched only when no
        // basic code matched.
        for (std::size_t code = 0; code < basic.size() && !found; ++code)
            if (code != Escape && basic[code] == c) {
                out.push_back(static_cast<std::uint8_t>(code));
                found = true;
            }
        for (const auto& e : extension)
            if (!found && e.character == c) {
                out.push_back(Escape);
                out.push_back(e.code);
                found = true;
            }
        if (!found)
            return std::nullopt;
    }
    return out;
}

std::u32string fromGsmSeptets(const Septets& septets) {
    std::u32string out;
    for (std::size_t i = 0; i < septets.size(); ++i) {
        // Only the low seven bits count, so a set high bit in a septet is ignored.
        std::uint8_t s = septets[i] & 0x7f;
        if (s != Escape) {
            out += basic[s];
            continue;
        }
        // An escape at the very end, with no code after it, is dropped and adds nothing to the
        // text.
        if (++i == septets.size())
            break;
        char32_t c = U' ';
        for (const auto& e : extension)
            if (e.code == (septets[i] & 0x7f))
                c = e.character;
        out += c;
    }
    return out;
}

Octets packSeptets(const Septets& septets, unsigned fillBits) {
    // Eight septets with no fill need 56 bits, which is 7 octets; with 1 fill bit they need 57
    // bits, which round up to 8 octets.
    const std::size_t bits = fillBits + septets.size() * 7;
    Octets out((bits + 7) / 8, 0);
    std::size_t bit = fillBits;
    for (std::uint8_t s : septets) {
        for (int k = 0; k < 7; ++k, ++bit)
            if (s & (1u << k))
                out[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    }
    return out;
}

std::optional<Septets> unpackSeptets(const Octets& octets, std::size_t count, unsigned fillBits) {
    // The check counts the fill bits too. Seven octets hold 8 septets with no fill, but only 7
    // septets with fill 1.
    if (fillBits + count * 7 > octets.size() * 8)
        return std::nullopt;
    Septets out(count, 0);
    std::size_t bit = fillBits;
    for (auto& s : out)
        for (int k = 0; k < 7; ++k, ++bit)
            if (octets[bit / 8] & (1u << (bit % 8)))
                s |= static_cast<std::uint8_t>(1u << k);
    return out;
}

Octets packUssd(const Septets& septets) {
    Septets padded = septets;
    // Seven septets take 49 bits, which is 7 octets with 7 spare bits; the added CR makes 8
    // septets that fill those 7 octets exactly. The same applies to 15, 23 and so on.
    if (padded.size() % 8 == 7)
        padded.push_back(0x0d);
    return packSeptets(padded);
}

} // namespace modemsim
