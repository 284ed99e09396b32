/*
 * Takes a modem information line apart into an upper-case name and comma-separated fields, and
 * reads numbers and hexadecimal from single fields strictly, giving nullopt rather than a partial
 * value. Callers run splitInfo first, then splitFields or splitGroups on its rest, then the number
 * readers on single fields. InfoLine::rest and the views from trimmed and splitGroups point into
 * the caller's text, so that text must outlive them; Field owns a copy of its text.
 */
#include "analyser/decode/AnswerFields.h"

#include <cctype>

namespace analyser::decode {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The cast matters because std::toupper is undefined for negative values, and Windows-1251 bytes
// above 0x7F are negative where char is signed.
char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

// The name must start with '+', '^' or '*' and have at least one letter, digit, '_' or '-' before
// the colon; otherwise the name and the rest stay empty. Example: " +csq: 21,99" gives the name
// "+CSQ" and the rest "21,99".
InfoLine splitInfo(std::string_view line) {
    line = trimmed(line);
    InfoLine info;
    if (line.empty() || (line[0] != '+' && line[0] != '^' && line[0] != '*'))
        return info;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon < 2)
        return info;
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (!std::isalnum(c) && c != '_' && c != '-')
            return info;
    }
    for (std::size_t i = 0; i < colon; ++i)
        info.name += upper(line[i]);
    info.rest = trimmed(line.substr(colon + 1));
    return info;
}

// Only a comma outside quotes and parentheses ends a field, and a ')' with no open '(' is ignored
// so the depth never goes negative. The quote characters stay in raw until finish strips one outer
// pair. Example: 1, "a,b" ,(2,3) gives "1", "a,b" (quoted) and "(2,3)"; "a," gives "a" and an
// empty field.
std::vector<Field> splitFields(std::string_view rest) {
    std::vector<Field> fields;
    rest = trimmed(rest);
    if (rest.empty())
        return fields;
    Field current;
    std::string raw;
    bool inQuotes = false;
    int depth = 0;
    const auto finish = [&] {
        std::string_view text = trimmed(raw);
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
            current.quoted = true;
            text = text.substr(1, text.size() - 2);
        } else if (!text.empty() && text.front() == '"') {
            current.quoted = true; // an unterminated quote: the rest of the line is the field
            text.remove_prefix(1);
        }
        current.text = std::string(text);
        fields.push_back(std::move(current));
        current = Field{};
        raw.clear();
    };
    for (const char c : rest) {
        if (c == '"')
            inQuotes = !inQuotes;
        else if (!inQuotes && c == '(')
            ++depth;
        else if (!inQuotes && c == ')' && depth > 0)
            --depth;
        if (c == ',' && !inQuotes && depth == 0) {
            finish();
            continue;
        }
        raw += c;
    }
    finish();
    return fields;
}

// Nested parentheses stay inside their group's text, while text outside groups and an unclosed
// group are dropped. sawGroup records whether the place since the last top-level comma held a
// group. Example: "(1,2),,(3)" gives "1,2", "" and "3".
std::vector<std::string_view> splitGroups(std::string_view rest) {
    std::vector<std::string_view> groups;
    bool inQuotes = false;
    int depth = 0;
    std::size_t open = 0;
    bool sawGroup = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (inQuotes) {
            continue;
        } else if (c == '(') {
            if (depth++ == 0)
                open = i + 1;
        } else if (c == ')' && depth > 0) {
            if (--depth == 0) {
                groups.push_back(rest.substr(open, i - open));
                sawGroup = true;
            }
        } else if (c == ',' && depth == 0) {
            if (!sawGroup)
                groups.emplace_back();
            sawGroup = false;
        }
    }
    return groups;
}

// At most nine digits keep the value below 10^9, which fits even a 32-bit long. A lone sign or
// "1.5" gives nullopt, and " -12 " gives -12.
std::optional<long> toNumber(std::string_view text) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::optional<long> fieldNumber(const std::vector<Field>& fields, std::size_t index) {
    if (index >= fields.size())
        return std::nullopt;
    return toNumber(fields[index].text);
}

bool isHex(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text)
        if (hexDigit(c) < 0)
            return false;
    return true;
}

std::optional<std::uint32_t> hexNumber(std::string_view text) {
    text = trimmed(text);
    if (!isHex(text) || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text)
        value = value << 4 | static_cast<std::uint32_t>(hexDigit(c));
    return value;
}

// Unlike hexNumber, this does not trim, so surrounding spaces or an odd length give nullopt. Empty
// text gives an empty vector, and "0A1b" gives the bytes 0x0A and 0x1B.
std::optional<std::vector<std::uint8_t>> hexBytes(std::string_view text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = hexDigit(text[i]);
        const int lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    }
    return bytes;
}

} // namespace analyser::decode
