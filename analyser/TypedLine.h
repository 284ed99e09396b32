// The lines being sent to the modem, edited as the modem edits them (a backspace takes back the
// last character; other control characters are ignored), and how much of each the modem has
// echoed so far. A few lines are remembered, as a script can send the next line before the
// echo of the last one came back.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace analyser {

// `text` with each backspace (0x08) taking back the character before it.
std::string ApplyBackspaces(std::string_view text);

class TypedLine {
  public:
    enum class Event {
        None,
        Ended,  // CR ended a line: text() is it
        Repeat, // the line ends with "A/" and has no AT before it: ended
    };

    explicit TypedLine(std::size_t maxBytes) : maxBytes_(maxBytes) {}

    // One byte sent. Bytes past the limit are not kept.
    Event feed(char c);
    // The line being typed, or the last one ended until the next one begins.
    const std::string& text() const;
    bool ended() const { return ended_; }
    // A line sent whole, ended (a command typed where an SMS text was expected).
    void addLine(std::string line);

    // A received line (backspaces applied) that continues the echo of a line sent is taken as
    // echo; lines before that one are not echoed any more.
    bool takeEcho(std::string_view line);
    // An answer began: nothing of the lines ended so far is echo any more.
    void echoOver();
    // Forgets every line (after a data call).
    void reset();

  private:
    struct Sent {
        std::string text;
        std::size_t echoed = 0;
    };
    static constexpr std::size_t Remembered = 8;

    std::size_t maxBytes_;
    std::deque<Sent> lines_; // oldest first; the last is the one being typed unless ended_
    bool ended_ = true;
};

} // namespace analyser
