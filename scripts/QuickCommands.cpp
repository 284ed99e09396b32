/*
 * Sends the commands of the quick panel and the modem application buttons through the shared
 * command-line writer; each is echoed in blue unless an exchange holds the port.
 */
#include "scripts/QuickCommands.h"

#include "scripts/CommandLine.h"

namespace scripts {

bool SendQuickCommand(Console& console, std::string_view caption, std::string_view text) {
    return sendEchoedCommand(console, text.empty() ? caption : text, colour::Blue);
}

bool sendQuickCommand(Console& console, const QuickCommand& command) {
    return SendQuickCommand(console, command.caption(), command.text);
}

bool sendModemAppCommand(Console& console, bool ctsOn, const ModemAppCommand& command) {
    if (!ctsOn)
        return false;
    // The echo lacks the CR that the write adds.
    if (!console.exchangeHeldElsewhere())
        console.print(command.command, colour::Blue);
    return sendAtCommand(console, command.command);
}

} // namespace scripts
