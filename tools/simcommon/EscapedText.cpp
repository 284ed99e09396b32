/*
 * Converts raw bytes to a printable form and back. escapeBytes turns CR, LF, tab and backslash
 * into two-character escapes and keeps printable ASCII as it is. Every other byte becomes \x
 * followed by two lowercase hex digits. unescapeBytes reverses this: it clears its output first
 * and stops with false at the first malformed escape, so escaping and then unescaping gives back
 * the original bytes.
 */
#include "EscapedText.h"

namespace sim {

namespace {

// Gives 0..15 for a hex digit in either case and -1 for anything else; the \x branch treats -1 as
// malformed.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string escapeBytes(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // The unsigned copy keeps bytes at 0x80 and above from going negative, so b >> 4 stays a
        // valid index into digits; for example byte 0xE9 becomes "\xe9".
        auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            // Only 0x20..0x7e pass through unchanged; DEL (0x7f) is written as "\x7f".
            if (b >= 0x20 && b < 0x7f) {
                out += c;
            } else {
                out += "\\x";
                out += digits[b >> 4];
                out += digits[b & 15];
            }
        }
    }
    return out;
}

bool unescapeBytes(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash as the last character has nothing after it to escape.
        if (++i >= text.size())
            return false;
        switch (text[i]) {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        case 'x': {
            // Both digits must exist and be hex, so "\x4" at the end of the text and "\x4g" both
            // fail.
            int hi = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            int lo = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (hi < 0 || lo < 0)
                return false;
            out += static_cast<char>(hi * 16 + lo);
            // i is left on the second digit, and the loop's ++i moves past it.
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

} // namespace sim
