// What an AT command line tells about its answer: the names of its extended commands and their
// forms (a "+NAME:" answer line belongs to the command of that name), whether call-progress
// codes end it, whether it prompts for an SMS text, and a change of the result-code format.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace analyser {

enum class CommandForm {
    Action, // AT+CMD
    Set,    // AT+CMD=...
    Query,  // AT+CMD?
    Test,   // AT+CMD=?
};

struct ExtendedCommand {
    std::string name; // upper case with its prefix: "+CSQ", "^SYSINFO"
    CommandForm form = CommandForm::Action;
};

struct CommandLine {
    std::vector<ExtendedCommand> extended; // in the order of the line
    // D, A, O or +CGDATA: CONNECT, NO CARRIER, BUSY, NO ANSWER and NO DIALTONE are its results.
    bool callProgress = false;
    // A data call (D without the ';' of a voice call, A, O, +CGDATA): CONNECT leaves command mode.
    bool goesOnline = false;
    // +CMGS, +CMGW or +CMGC set or action: the modem prompts with "> " and takes a text.
    bool prompts = false;
    // Result-code format after the line: true for V1, Z or &F; false for V0 or V.
    std::optional<bool> verbose;

    // The extended command of that name (upper case), or nullptr.
    const ExtendedCommand* find(std::string_view name) const;
};

// True when the line starts with the command prefix AT (any case).
bool IsCommandLine(std::string_view line);
// Where the prefix AT first comes in a typed line, or npos: the modem skips what is before it.
std::size_t CommandStart(std::string_view line);
// True for the repeat prefix A/ (any case).
bool IsRepeatLine(std::string_view line);

// Reads a command line that starts with AT. Spaces outside quotes are ignored, as the modem
// ignores them; a D takes the rest of the line as its dial string.
CommandLine ParseCommandLine(std::string_view line);

} // namespace analyser
