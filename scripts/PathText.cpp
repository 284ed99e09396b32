/*
 * Converts file names between UTF-8 and Windows-1251 through a single-byte table. Each UTF-8
 * sequence is decoded to one code point and mapped to one byte. Going back, each byte is mapped to
 * a code point and encoded as UTF-8. Any sequence that cannot be decoded, or any character the
 * table does not map, makes the whole conversion fail rather than change the name.
 */
#include "scripts/PathText.h"

#include "platform/Cp1251Table.h"

#include <cstdint>

namespace scripts {
namespace {

// One code point from the front of `text`; nothing for a malformed or overlong sequence.
std::optional<char32_t> takeCodePoint(std::string_view& text) {
    // The caller passes non-empty text; the high bits of the lead byte give the sequence length,
    // and its low bits start the code point.
    const auto lead = static_cast<std::uint8_t>(text[0]);
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        length = 1;
        code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() < static_cast<std::size_t>(length))
        return std::nullopt;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits: for D0 96, 0x10 is shifted left by six and ORed
        // with 0x16, giving 0x416.
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms such as C0 80 (its value 0 is below the two-byte least of 0x80),
    // values beyond 0x10FFFF, and surrogates.
    if (code < Least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(length));
    return code;
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

} // namespace

std::optional<std::string> pathToCp1251(std::string_view utf8Name) {
    std::string out;
    out.reserve(utf8Name.size());
    while (!utf8Name.empty()) {
        const std::optional<char32_t> code = takeCodePoint(utf8Name);
        std::uint8_t byte = 0;
        if (!code || !cp1251::fromUnicode(*code, byte))
            return std::nullopt;
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

std::string pathFromCp1251(std::string_view cp1251Name) {
    std::string out;
    out.reserve(cp1251Name.size() * 2);
    for (const char c : cp1251Name)
        appendUtf8(out, cp1251::toUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

} // namespace scripts
