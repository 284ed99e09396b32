/*
 * Converts text between UTF-8, the terminal's single-byte code page (through the cp1251 table),
 * UCS2 octets and hex digits, with char32_t strings as the common form. Every function is
 * stateless, so they can be called in any order. The decoders substitute rather than fail: bad
 * UTF-8 becomes U+FFFD and an odd last UCS2 octet is dropped. The exception is fromHex, which
 * returns nothing on bad input.
 */
#include "TextCodec.h"

#include "platform/Cp1251Table.h"

namespace modemsim {

std::u32string fromUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the number of continuation bytes: 0xC3 >> 5 == 6 gives 1,
        // 0xE2 >> 4 == 0xE gives 2 and 0xF0 >> 3 == 0x1E gives 3, while a lone continuation byte
        // (0x80–0xBF) or a byte from 0xF8 up gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
        // A sequence that would run past the end gives one U+FFFD and advances a single byte, so
        // the bytes after it are read again as lead bytes.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // 0x3f >> extra keeps the lead byte's payload bits (5, 4 or 3); e.g. 0xD0 0x91 gives (0x10
        // << 6) | 0x11 = 0x411.
        char32_t c = extra == 0 ? b : b & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = ok && (n & 0xc0) == 0x80;
            c = (c << 6) | (n & 0x3f);
        }
        out += ok ? c : U'\uFFFD';
        // On a bad continuation byte only the lead byte is consumed, so the offending byte is
        // looked at again as the start of the next character.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

std::string toUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        // The encoded length follows the code point: below 0x80 one byte, below 0x800 two (U+0411
        // becomes D0 91), below 0x10000 three, otherwise four.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

std::u32string fromTerminalBytes(std::string_view bytes) {
    std::u32string out;
    for (char b : bytes)
        out += cp1251::toUnicode(static_cast<std::uint8_t>(b));
    return out;
}

std::string toTerminalBytes(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        // byte is preset to 0 and the return value of fromUnicode is not looked at, so every
        // character yields exactly one output byte.
        std::uint8_t byte = 0;
        cp1251::fromUnicode(c, byte);
        out += static_cast<char>(byte);
    }
    return out;
}

std::string toHex(const Octets& octets) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t o : octets) {
        // High nibble first, so 0x3A becomes "3A".
        out += digits[o >> 4];
        out += digits[o & 0xf];
    }
    return out;
}

std::optional<Octets> fromHex(std::string_view text) {
    auto value = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    // An odd count is refused before any digit is read; each pair then makes one octet, and "3a"
    // and "3A" both give 0x3A.
    if (text.size() % 2 != 0)
        return std::nullopt;
    Octets out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = value(text[i]);
        int lo = value(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

Octets toUcs2(std::u32string_view text) {
    Octets out;
    for (char32_t c : text) {
        // One 16-bit unit per character, high octet first: U+0411 becomes 04 11.
        char32_t unit = c > 0xffff ? U'?' : c;
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
        out.push_back(static_cast<std::uint8_t>(unit & 0xff));
    }
    return out;
}

std::u32string fromUcs2(const Octets& octets) {
    std::u32string out;
    // The i + 1 < size test stops before a lone last octet.
    for (std::size_t i = 0; i + 1 < octets.size(); i += 2)
        out += static_cast<char32_t>(octets[i] << 8 | octets[i + 1]);
    return out;
}

} // namespace modemsim
