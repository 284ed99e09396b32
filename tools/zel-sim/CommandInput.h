// The device's command input: every byte is echoed at once; a line ended by CR is a command
// and is answered with "OK" on a line of its own. "A/" repeats the previous command.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelsim {

class CommandInput {
  public:
    // One byte; `echo` receives its echo. Returns the command a CR completes (empty lines and
    // line feeds are ignored).
    std::optional<std::string> feed(char c, std::string& echo);

    static constexpr std::string_view Answer = "\r\nOK\r\n";

  private:
    std::string line_;
    std::string previous_;
};

} // namespace zelsim
