/*
 * Turns script text into timed pieces and plays them back. parseLine adds each sleep to a running
 * delay and gives that delay to the next message or raw piece. parseScript keeps a trailing pause
 * as a piece with no bytes. ScriptSource::next hands the pieces out in order, and wraps to the
 * start when looping.
 */
#include "ScriptFile.h"

#include "ArgumentList.h"
#include "EscapedText.h"

#include <sstream>

namespace zelsim {

namespace {

bool parseLine(std::string_view line, sim::Millis& delay, std::vector<Piece>& pieces) {
    if (line.starts_with("sleep ")) {
        auto ms = sim::parseNumber(line.substr(6), 0, 3'600'000);
        if (ms)
            delay += sim::Millis(*ms);
        return ms.has_value();
    }
    bool raw = line.starts_with("raw ");
    std::string bytes;
    if (!sim::unescapeBytes(raw ? line.substr(4) : line, bytes))
        return false;
    if (!raw)
        bytes += "\r\n";
    pieces.push_back({delay, std::move(bytes)});
    // The delay is used up by this piece, so "sleep 200", "sleep 300" and then a message give that
    // message 500 ms and the message after it 0 ms.
    delay = sim::Millis(0);
    return true;
}

} // namespace

bool parseScript(const std::string& text, std::vector<Piece>& pieces, std::string& error) {
    std::istringstream in(text);
    std::string line;
    sim::Millis delay{0};
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        if (!parseLine(line, delay, pieces)) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    if (delay.count() > 0)
        pieces.push_back({delay, {}}); // a pause at the end still counts before a loop starts over
    return true;
}

std::optional<Piece> ScriptSource::next() {
    if (index_ == pieces_.size()) {
        // An empty script ends at once even with loop set, rather than wrapping over no pieces.
        if (!loop_ || pieces_.empty())
            return std::nullopt;
        index_ = 0;
    }
    return pieces_[index_++];
}

} // namespace zelsim
