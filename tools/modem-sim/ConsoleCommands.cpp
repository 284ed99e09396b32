/*
 * Turns one line of console input into a ConsoleCommand. The line is trimmed, its first word picks
 * the kind, and the rest of the line is checked for that kind's arguments. A blank line stays
 * Empty. A word that is not recognised, or a known word with missing or extra arguments, becomes
 * Unknown. consoleHelp gives the text that lists the accepted forms.
 */
#include "ConsoleCommands.h"

#include "ArgumentList.h"

namespace modemsim {

namespace {

// Strips blanks and tabs at both ends, and a carriage return at the end, so a line typed with CRLF
// still matches the bare word.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The first word and what follows it, without the blanks between.
std::pair<std::string_view, std::string_view> firstWord(std::string_view text) {
    auto end = text.find_first_of(" \t");
    if (end == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, end), trimmed(text.substr(end))};
}

} // namespace

ConsoleCommand parseConsoleLine(std::string_view line) {
    ConsoleCommand command;
    auto [word, rest] = firstWord(trimmed(line));
    if (word.empty())
        return command;
    // The line had a word, so from here anything left unmatched below reports Unknown rather than
    // Empty.
    command.kind = ConsoleCommand::Kind::Unknown;
    if (word == "sms") {
        // "sms +7916 hello there" splits into from "+7916" and text "hello there"; the text keeps
        // its inner blanks.
        auto [from, text] = firstWord(rest);
        if (!from.empty() && !text.empty()) {
            command.kind = ConsoleCommand::Kind::Message;
            command.from = from;
            command.text = text;
        }
    } else if (word == "creg") {
        // The bounds 0 and 5 go to sim::parseNumber; when it yields nothing the kind stays
        // Unknown.
        if (auto status = sim::parseNumber(rest, 0, 5)) {
            command.kind = ConsoleCommand::Kind::Registration;
            command.status = static_cast<int>(*status);
        }
    } else if (word == "reset" && rest.empty()) {
        command.kind = ConsoleCommand::Kind::Reset;
    } else if (word == "help" && rest.empty()) {
        command.kind = ConsoleCommand::Kind::Help;
    }
    return command;
}

const char* consoleHelp() {
    return "console commands:\n"
           "  sms FROM TEXT   a message from FROM (a number such as +79161234567, or a name)\n"
           "  creg STAT       registration state STAT: 0 none, 1 home, 2 searching, 3 denied, 5 roaming\n"
           "  reset           restart the modem (the port goes away and comes back)\n"
           "  help            this list";
}

} // namespace modemsim
