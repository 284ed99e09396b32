/*
 * Converts big-endian 16-bit units to UTF-8 and judges whether hexadecimal text is UCS2.
 * ucs2ToUtf8 reads two octets per unit, joins a high surrogate with a following low one, and hands
 * every code point to appendUtf8, which turns a lone surrogate into U+FFFD. ucs2HexToUtf8 and
 * looksLikeUcs2Hex both require whole four-digit units before parsing them with hexBytes.
 */
#include "analyser/decode/Ucs2.h"

#include "analyser/decode/AnswerFields.h"
#include "analyser/decode/Utf8.h"

namespace analyser::decode {

std::string ucs2ToUtf8(std::span<const std::uint8_t> octets) {
    std::string out;
    out.reserve(octets.size());
    std::size_t i = 0;
    for (; i + 1 < octets.size(); i += 2) {
        const char32_t unit = static_cast<char32_t>(octets[i] << 8 | octets[i + 1]);
        // A high surrogate that is the last unit, or is followed by a unit outside DC00..DFFF,
        // falls through and is written alone.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < octets.size()) {
            const char32_t low = static_cast<char32_t>(octets[i + 2] << 8 | octets[i + 3]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra i
                // += 2 skips the low unit that was consumed.
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(out, unit); // a lone surrogate becomes U+FFFD there
    }
    // The loop stops with i short of the end only when the count of octets is odd.
    if (i < octets.size())
        appendUtf8(out, 0xFFFD);
    return out;
}

// "0041" passes as one unit; "041" or "" gives nullopt before any parsing.
std::optional<std::string> ucs2HexToUtf8(std::string_view hex) {
    if (hex.empty() || hex.size() % 4 != 0)
        return std::nullopt;
    const auto bytes = hexBytes(hex);
    if (!bytes)
        return std::nullopt;
    return ucs2ToUtf8(*bytes);
}

bool looksLikeUcs2Hex(std::string_view hex) {
    if (hex.empty() || hex.size() % 4 != 0)
        return false;
    const auto bytes = hexBytes(hex);
    if (!bytes)
        return false;
    for (std::size_t i = 0; i + 1 < bytes->size(); i += 2) {
        const unsigned unit = static_cast<unsigned>((*bytes)[i] << 8 | (*bytes)[i + 1]);
        // Accepted units are LF, CR, printable ASCII, U+00A0 through the Cyrillic block, general
        // punctuation, the euro sign and the numero sign. A single unit outside these rejects the
        // whole text.
        const bool text = unit == 0x0A || unit == 0x0D || (unit >= 0x20 && unit < 0x7F) ||
                          (unit >= 0xA0 && unit <= 0x04FF) || (unit >= 0x2010 && unit <= 0x206F) || unit == 0x20AC ||
                          unit == 0x2116;
        if (!text)
            return false;
    }
    return true;
}

} // namespace analyser::decode
