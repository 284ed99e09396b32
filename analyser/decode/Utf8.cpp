/*
 * Writes code points as UTF-8 and brings Windows-1251 bytes and control characters into it.
 * fromCp1251 and printable both build their output through appendUtf8. printable works byte by
 * byte and changes only bytes below 0x20 and 0x7F, so multibyte UTF-8 sequences, whose bytes are
 * all 0x80 and above, pass through unchanged.
 */
#include "analyser/decode/Utf8.h"

#include "platform/Cp1251Table.h"

#include <cstdint>

namespace analyser::decode {

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Example: U+0416 gives 0xC0 | 0x10 = D0 and then 0x80 | 0x16 = 96.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Four bytes are needed from U+10000; for example, U+1F600 gives F0 9F 98 80.
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string fromCp1251(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        appendUtf8(out, cp1251::toUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

std::string printable(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // A CR followed by LF is dropped, so the pair yields one LF. A lone CR or a form feed
        // becomes an LF.
        if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue;
        if (c == '\r' || c == '\f')
            out += '\n';
        else if (c < 0x20 && c != '\n')
            appendUtf8(out, 0x2400 + c); // the control pictures block: ␀ ␁ ...
        else if (c == 0x7F)
            appendUtf8(out, 0x2421);
        else
            out += static_cast<char>(c);
    }
    return out;
}

} // namespace analyser::decode
