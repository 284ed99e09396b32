/*
 * Shared string helpers for the command parsers; each takes text and returns a new value or
 * nothing, and they share no state.
 */
#include "CommandSyntax.h"

#include "ArgumentList.h"

#include <cctype>

namespace modemsim {

std::string normaliseBody(std::string_view body) {
    std::string out;
    bool quoted = false;
    for (char c : body) {
        // The toggle comes before the check, so both the opening and the closing quote are copied;
        // "d \"a b\"" becomes "D\"a b\"".
        if (c == '"')
            quoted = !quoted;
        if (quoted || c == '"')
            out += c;
        else if (c != ' ')
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::vector<std::string> splitParameters(std::string_view args) {
    // The result starts with one empty element, so "" gives one empty parameter and "a," gives "a"
    // and "".
    std::vector<std::string> out(1);
    bool quoted = false;
    for (char c : args) {
        if (c == '"')
            quoted = !quoted;
        // Quotes stay in each piece, so a quoted parameter still needs unquote.
        if (c == ',' && !quoted)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::optional<long> numberIn(std::string_view text, long min, long max) {
    return sim::parseNumber(text, min, max);
}

std::optional<std::string> unquote(std::string_view text) {
    // Both quotes are required, so a single '"' is rejected and "\"\"" gives an empty string.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return std::nullopt;
    return std::string(text.substr(1, text.size() - 2));
}

} // namespace modemsim
