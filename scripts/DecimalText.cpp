/*
 * Reads a line of text as an int, and accepts only a whole decimal number.
 */
#include "scripts/DecimalText.h"

#include <charconv>

namespace scripts {

bool parseDecimal(std::string_view text, int& value) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    // from_chars takes a minus sign but not a plus, so a plus is stripped here; a minus right
    // after it is refused, or "+-5" would parse as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return false;
    }
    if (text.empty())
        return false;
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    if (ec != std::errc() || ptr != end)
        return false;
    value = parsed;
    return true;
}

} // namespace scripts
