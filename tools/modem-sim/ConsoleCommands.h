// Commands typed on the simulator's standard input, one per line:
//   sms FROM TEXT   a message from FROM (a number such as +79161234567, or a name) arrives
//   creg STAT       the registration state becomes STAT (0..5)
//   reset           the modem restarts (as on SIGUSR1)
//   help            lists these
#pragma once

#include <string>
#include <string_view>

namespace modemsim {

struct ConsoleCommand {
    enum class Kind { Empty, Message, Registration, Reset, Help, Unknown };
    Kind kind = Kind::Empty;
    std::string from;
    std::string text;
    int status = 0;
};

ConsoleCommand parseConsoleLine(std::string_view line);
const char* consoleHelp();

} // namespace modemsim
