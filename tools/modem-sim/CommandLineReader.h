// Collects command-mode characters into command lines the way modems do: everything before an
// "AT" prefix (any letter case) is ignored, a line ends with CR, backspace removes the last
// character, "A/" repeats the previous line at once.
#pragma once

#include <optional>
#include <string>

namespace modemsim {

struct CommandLine {
    std::string body;     // the text after "AT", as typed
    bool tooLong = false; // the line overflowed and must be answered with ERROR
};

class CommandLineReader {
  public:
    static constexpr std::size_t maxLength = 560;

    // One received byte; returns a line when this byte completes one.
    std::optional<CommandLine> feed(char c);
    void reset() { state_ = State::Idle; }

  private:
    enum class State { Idle, GotA, InLine };

    State state_ = State::Idle;
    std::string body_;
    bool tooLong_ = false;
    std::string previous_;
};

} // namespace modemsim
