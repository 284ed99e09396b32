// Executes one command line: the text after "AT" up to CR. Basic commands may follow each
// other directly ("E0V1&W"), extended ones are separated by ';' ("+CSQ;+CREG?"). Execution
// stops at the first command that fails, and the whole line answers ERROR. It also stops after
// a command that takes time: the outcome then holds the rest of the line, to be run later.
#pragma once

#include "CommandOutcome.h"

#include <string_view>

namespace modemsim {

CommandOutcome executeCommandLine(std::string_view body, CommandContext& context);

// One basic command: `name` is a letter or '&' and a letter, `param` what follows it
// ("1", "", "7=40", "0?"). Returns false when the command or its value is not accepted.
bool runBasicCommand(std::string_view name, std::string_view param, CommandContext& context, CommandOutcome& outcome);

// One extended command: `name` with its prefix ("+CSQ", "@OKVSTART").
bool runExtendedCommand(std::string_view name, std::string_view args, int form, CommandContext& context,
                        CommandOutcome& outcome);

} // namespace modemsim
