/*
 * Echoes every byte and gathers it into a line, returning the finished command at each CR.
 */
#include "CommandInput.h"

#include <utility>

namespace zelsim {

std::optional<std::string> CommandInput::feed(char c, std::string& echo) {
    echo += c;
    if (c == '\n')
        return std::nullopt;
    if (c != '\r') {
        // Bytes past 256 are still echoed but left out of the line.
        if (line_.size() < 256)
            line_ += c;
        return std::nullopt;
    }
    std::string line = std::exchange(line_, {});
    if (line.empty())
        return std::nullopt;
    // "A/" returns the previous command without replacing it; before any command it returns an
    // empty string.
    if (line == "A/")
        return previous_;
    previous_ = line;
    return line;
}

} // namespace zelsim
