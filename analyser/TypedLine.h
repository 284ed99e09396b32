// The line being sent to the modem, edited as the modem edits it (a backspace takes back the
// last character; other control characters are ignored), and how much of it the modem has
// echoed so far.
#pragma once

#include <cstddef>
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
        Repeat, // "A/" was typed: text() is it, ended
    };

    explicit TypedLine(std::size_t maxBytes) : maxBytes_(maxBytes) {}

    // One byte sent. Bytes past the limit are not kept.
    Event feed(char c);
    // The line being typed, or the last one ended until the next one begins.
    const std::string& text() const { return text_; }
    bool ended() const { return ended_; }

    // A received line (backspaces applied) that continues the echo of text() is taken as echo.
    bool takeEcho(std::string_view line);
    // The ended line's answer began: nothing more of it is echo.
    void echoOver();
    // Forgets the line (after a data call).
    void reset();

  private:
    std::size_t maxBytes_;
    std::string text_;
    std::size_t echoed_ = 0;
    bool ended_ = true;
};

} // namespace analyser
