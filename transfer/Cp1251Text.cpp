/*
 * Converts between UTF-8 and Windows-1251 one character at a time. toCp1251 decodes each UTF-8
 * sequence and maps its code point through the shared cp1251 table. fromCp1251 maps each byte
 * through the same table and encodes the code point as UTF-8.
 */
#include "transfer/Cp1251Text.h"

#include "platform/Cp1251Table.h"

#include <array>
#include <cstdint>

namespace transfer {
namespace {

char encodeCodePoint(char32_t cp) {
    std::uint8_t byte = 0;
    cp1251::fromUnicode(cp, byte);
    return static_cast<char>(byte);
}

void appendUtf8(std::string& out, char32_t cp) {
    // Uses one, two or three bytes by range. For example, U+0416 is below 0x800, so it gives 0xD0
    // 0x96.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `pos`; returns U+FFFD and advances one byte when malformed.
char32_t nextCodePoint(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    // 110xxxxx has 1 continuation byte, 1110xxxx has 2 and 11110xxx has 3. A stray continuation
    // byte or 11111xxx is malformed.
    const int extra = lead < 0x80           ? 0
                      : (lead >> 5) == 0x06 ? 1
                      : (lead >> 4) == 0x0E ? 2
                      : (lead >> 3) == 0x1E ? 3
                                            : -1;
    // A sequence that would run past the end of the input counts as malformed.
    if (extra < 0 || pos + static_cast<std::size_t>(extra) >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(s[pos + i]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the bytes after it are decoded again as new
            // sequences.
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

} // namespace

char32_t cp1251CodePoint(unsigned char byte) {
    return cp1251::toUnicode(byte);
}

std::string toCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // nextCodePoint advances pos by at least one byte each time, so the loop always ends.
    for (std::size_t pos = 0; pos < utf8.size();)
        out += encodeCodePoint(nextCodePoint(utf8, pos));
    return out;
}

std::string fromCp1251(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes)
        appendUtf8(out, cp1251CodePoint(static_cast<unsigned char>(c)));
    return out;
}

} // namespace transfer
