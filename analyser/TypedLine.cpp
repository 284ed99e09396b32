/*
 * Tracks the lines typed to the modem, with its editing applied, and matches received echo against
 * them. feed() grows the newest entry of lines_ and reports a CR or a trailing repeat; addLine()
 * appends a whole line. takeEcho() advances the echoed count of the remembered line the received
 * text continues and forgets older ones; echoOver() and reset() drop lines once no echo of them
 * can come.
 */
#include "analyser/TypedLine.h"

#include "analyser/CommandLine.h"

namespace analyser {

namespace {

constexpr char Backspace = 0x08;

} // namespace

// A backspace with nothing before it is ignored: "AT\bX" gives "AX", "\bA" gives "A".
std::string ApplyBackspaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != Backspace)
            out.push_back(c);
        else if (!out.empty())
            out.pop_back();
    }
    return out;
}

const std::string& TypedLine::text() const {
    // A static empty string keeps the returned reference valid while no line is remembered.
    static const std::string none;
    return lines_.empty() ? none : lines_.back().text;
}

TypedLine::Event TypedLine::feed(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
        if (ended_)
            return Event::None; // an empty line: the modem ignores it
        ended_ = true;
        return Event::Ended;
    }
    // Only a printable byte or a backspace opens a new entry; other control bytes after a CR are
    // ignored without one. At most Remembered entries are kept, oldest dropped first.
    if (ended_ && (byte >= 0x20 || c == Backspace)) {
        lines_.emplace_back();
        if (lines_.size() > Remembered)
            lines_.pop_front();
        ended_ = false;
    }
    if (ended_)
        return Event::None;
    Sent& line = lines_.back();
    if (c == Backspace) {
        if (!line.text.empty())
            line.text.pop_back();
        // echoed is clamped so it never points past the shortened text.
        if (line.echoed > line.text.size())
            line.echoed = line.text.size();
        return Event::None;
    }
    if (byte < 0x20 || byte == 0x7F)
        return Event::None;
    // A byte past the limit is not kept, but the repeat check still runs on what was kept.
    if (line.text.size() < maxBytes_)
        line.text.push_back(c);
    const std::string_view t = line.text;
    // A line ending in a repeat whose earlier text holds no command start ends here, with no CR.
    if (t.size() >= 2 && IsRepeatLine(t.substr(t.size() - 2)) &&
        CommandStart(t.substr(0, t.size() - 2)) == std::string_view::npos) {
        ended_ = true;
        return Event::Repeat;
    }
    return Event::None;
}

bool TypedLine::takeEcho(std::string_view line) {
    if (line.empty())
        return false;
    // Lines are tried oldest first; the first whose unechoed rest begins with the received text
    // wins.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Sent& s = lines_[i];
        if (s.echoed >= s.text.size() || line.size() > s.text.size() - s.echoed ||
            std::string_view(s.text).substr(s.echoed, line.size()) != line)
            continue;
        s.echoed += line.size();
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

void TypedLine::addLine(std::string line) {
    lines_.push_back({std::move(line), 0});
    if (lines_.size() > Remembered)
        lines_.pop_front();
    ended_ = true;
}

void TypedLine::echoOver() {
    // The line still being typed is kept, as its echo may still come.
    const std::size_t keep = ended_ ? 0 : 1;
    while (lines_.size() > keep)
        lines_.pop_front();
}

void TypedLine::reset() {
    lines_.clear();
    ended_ = true;
}

} // namespace analyser
