// One command line to the modem: the text and a CR, echoed on the screen and written.
#pragma once

#include "scripts/Console.h"

#include <string>
#include <string_view>

namespace scripts {

// The bytes of a command line: the text unchanged, then CR (no LF).
std::string commandBytes(std::string_view text);

// Echoes text + CR in `colour`, writes it, and reports "Oшибка записи в порт" when the write
// fails. Returns the write's result.
bool sendEchoedCommand(Console& console, std::string_view text, Rgb colour);

// Send_AT_Command: writes text + CR without echo; a failed write is reported.
bool sendAtCommand(Console& console, std::string_view text);

} // namespace scripts
