/*
 * Splits file bytes into lines two ways and turns editor text back into CR LF bytes, all without
 * decoding the bytes.
 */
#include "scripts/TextLines.h"

namespace scripts {

std::vector<std::string> splitListLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.emplace_back(bytes.substr(start, i - start));
        // A CR directly followed by LF counts as one line end, so "a\r\nb" gives "a" and "b" with
        // no empty line between them.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.emplace_back(bytes.substr(start));
    return lines;
}

std::vector<std::string> readTextLines(std::string_view bytes) {
    const std::size_t end = bytes.find('\x1A');
    if (end != std::string_view::npos)
        bytes = bytes.substr(0, end);
    std::vector<std::string> lines;
    std::string line;
    bool pending = false; // bytes were read since the last line end
    for (const char c : bytes) {
        pending = true;
        if (c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            pending = false;
        } else if (c != '\r') {
            line.push_back(c);
        }
    }
    // A last line without LF is kept: "a\nb" gives "a" and "b", while "a\n" gives only "a".
    if (pending)
        lines.push_back(std::move(line));
    return lines;
}

std::string toCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An LF already preceded by CR is copied as is, so "a\r\nb" stays unchanged and "a\nb"
        // becomes "a\r\nb".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out.push_back('\r');
        out.push_back(text[i]);
    }
    return out;
}

} // namespace scripts
