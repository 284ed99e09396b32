// The text of an SMS sent after AT+CMGS/+CMGW/+CMGC, up to Ctrl-Z (send) or Esc (cancel), and
// the modem's echo of it. In text mode a CR is part of the text (the modem prompts again).
// Before the first prompt a line that starts with AT is taken back out as a command: the modem
// did not take the text then.
#pragma once

#include "analyser/Row.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace analyser {

class SmsBody {
  public:
    enum class Step {
        Taken,   // the byte belongs to the text (or was dropped past the limit)
        Ended,   // Ctrl-Z or Esc ended the text: end() says which
        Command, // a CR ended a line that starts with AT before any prompt: takeCommand() gives it
    };

    SmsBody() = default;
    explicit SmsBody(std::size_t maxBytes) : maxBytes_(maxBytes), collecting_(true) {}

    // One byte sent while collecting().
    Step feed(char c);
    std::string takeCommand() { return std::move(command_); }

    void prompted() { prompted_ = true; }
    bool wasPrompted() const { return prompted_; }
    bool collecting() const { return collecting_; }
    BodyEnd end() const { return end_; }
    const std::string& text() const { return text_; }
    bool truncated() const { return truncated_; }

    enum class Echo {
        None,
        Line,  // a whole line of the text
        Piece, // a part of one (the echo was cut by an unsolicited code, or is ambiguous)
    };
    // How a received line is the modem's echo of the text not echoed yet (prompts and an echoed
    // Ctrl-Z or Esc are not counted); an echo is taken off what remains. Only asked until the
    // first line that is not echo.
    Echo takeEcho(std::string_view line);
    bool echoPending() const { return echoPending_; }
    void echoOver() { echoPending_ = false; }

  private:
    std::size_t maxBytes_ = 0;
    std::string text_;
    std::string command_;
    std::size_t lineStart_ = 0;
    std::size_t echoFrom_ = 0; // the text before this was echoed
    bool collecting_ = false;
    bool prompted_ = false;
    bool truncated_ = false;
    bool echoPending_ = true;
    BodyEnd end_ = BodyEnd::None;
};

} // namespace analyser
