/*
 * Walks a normalised command line from left to right, hands each command to runBasicCommand or
 * runExtendedCommand, and gathers everything into one CommandOutcome. An extended command starts
 * with one of the prefix characters and runs to the next unquoted ';'. Its form comes from the
 * text after its name. A basic command is one letter, or '&' and a letter, followed by its digits,
 * with extra syntax for S registers. The loop ends when the result stops being OK or an action is
 * set. D takes the rest of the line, and a delayed extended command stores the rest of the line in
 * the outcome for later.
 */
#include "AtInterpreter.h"

#include "CommandSyntax.h"

#include <cctype>
#include <string>

namespace modemsim {

namespace {

// Only these characters start an extended command; any other letter, or '&', is parsed as a basic
// command.
bool isExtendedPrefix(char c) {
    return c == '+' || c == '@' || c == '%' || c == '$' || c == '^' || c == '#';
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// End of an extended command: the next ';' outside quotes, or the end of the line.
std::size_t extendedEnd(std::string_view line, std::size_t from) {
    bool quoted = false;
    // Toggling on each quote means a ';' inside a quoted argument does not end the command.
    for (std::size_t i = from; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ';' && !quoted)
            return i;
    }
    // Without an unquoted ';', the command runs to the end of the line.
    return line.size();
}

bool runExtended(std::string_view text, CommandContext& context, CommandOutcome& outcome) {
    std::size_t n = 1;
    // The scan starts at 1, past the prefix, and the name ends at the first character that is not
    // a letter, digit or '_'; for "+CREG=2" this gives name "+CREG" and rest "=2".
    while (n < text.size() && (std::isalnum(static_cast<unsigned char>(text[n])) || text[n] == '_'))
        ++n;
    std::string_view name = text.substr(0, n);
    std::string_view rest = text.substr(n);
    Form form = Form::Execute;
    // Anything after the name other than "?", "=?" or "=..." (for example "+CSQ!") rejects the
    // command, and the caller answers ERROR.
    if (rest == "?")
        form = Form::Read;
    else if (rest == "=?")
        form = Form::Test;
    else if (!rest.empty() && rest.front() == '=')
        form = Form::Set, rest.remove_prefix(1);
    else if (!rest.empty())
        return false;
    // For the Set form, `rest` no longer holds the '=', so the handler sees only the arguments.
    return runExtendedCommand(name, rest, static_cast<int>(form), context, outcome);
}

// Length of a basic command starting at `i`: its name and its parameter.
std::size_t basicLength(std::string_view line, std::size_t i, std::size_t nameLength) {
    std::size_t j = i + nameLength;
    // S registers take digits, then either '?' to read or '=' and a value; "S7=40" gives length 5,
    // and "S0?" gives length 3.
    if (line[i] == 'S') {
        while (j < line.size() && isDigit(line[j]))
            ++j;
        if (j < line.size() && line[j] == '?')
            return j + 1 - i;
        if (j < line.size() && line[j] == '=')
            ++j;
    }
    // Other commands take only trailing digits, so "E0V1" splits into "E0" and "V1", and "&W" has
    // no parameter.
    while (j < line.size() && isDigit(line[j]))
        ++j;
    // The returned length includes the name, so the caller can advance `i` by it directly.
    return j - i;
}

} // namespace

CommandOutcome executeCommandLine(std::string_view body, CommandContext& context) {
    // Normalisation upper-cases everything outside quotes and removes the blanks, so the names
    // below compare in upper case.
    const std::string line = normaliseBody(body);
    CommandOutcome outcome;
    std::size_t i = 0;
    // The loop also ends after D, A or O, because those empty `result`, and an empty optional
    // never equals Ok.
    while (i < line.size() && outcome.result == ResultCode::Ok && outcome.action == Action::None) {
        char c = line[i];
        // The ';' left in front of the next extended command is skipped here.
        if (c == ';') {
            ++i;
        } else if (c == 'D') {
            // Everything after D, including any ';', is the dial argument; the result is cleared
            // because the call's progress supplies it later.
            outcome.action = Action::Dial;
            outcome.argument = line.substr(i + 1);
            outcome.result.reset();
            i = line.size();
        } else if (isExtendedPrefix(c)) {
            std::size_t end = extendedEnd(line, i);
            // The count of information lines before this command marks where its delayed lines
            // begin.
            std::size_t before = outcome.info.size();
            if (!runExtended(std::string_view(line).substr(i, end - i), context, outcome)) {
                outcome.fail();
            } else if (outcome.delay.count() > 0 && outcome.result == ResultCode::Ok) {
                outcome.delayedFrom = before;
                outcome.rest = line.substr(end);
                break;
            }
            i = end;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || (c == '&' && i + 1 < line.size())) {
            std::size_t nameLength = c == '&' ? 2 : 1;
            std::size_t length = basicLength(line, i, nameLength);
            std::string_view name = std::string_view(line).substr(i, nameLength);
            std::string_view param = std::string_view(line).substr(i + nameLength, length - nameLength);
            if (!runBasicCommand(name, param, context, outcome))
                outcome.fail();
            i += length;
        } else {
            // Any other character, such as a stray digit or punctuation, makes the whole line
            // ERROR.
            outcome.fail();
        }
    }
    return outcome;
}

} // namespace modemsim
