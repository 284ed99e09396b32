/*
 * Turns a typed AT command line into what the analyser needs to read its answer. ParseCommandLine
 * walks the line once, from just after "AT". An extended prefix hands control to readExtended,
 * which reads the name and form and stops at the next unquoted ';'. '&', S and other basic
 * commands are skipped with their digits, setting the call, online and format flags on the way. A
 * D ends the walk, since the rest of the line is its dial string. The helpers test plain ASCII
 * only, so other bytes are never letters or digits.
 */
#include "analyser/CommandLine.h"

#include <cstddef>

namespace analyser {

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Prefixes of extended commands: '+' as the standard has it, the others used by makers.
bool isExtendedPrefix(char c) {
    return c == '+' || c == '^' || c == '$' || c == '%' || c == '#' || c == '@' || c == '*' || c == '!';
}

bool isNameChar(char c) {
    return isLetter(c) || isDigit(c) || c == '!' || c == '%' || c == '-' || c == '.' || c == '/' || c == '_';
}

// Reads the extended command at `i` (its prefix) and moves `i` past its ';' or to the end.
ExtendedCommand readExtended(std::string_view s, std::size_t& i) {
    ExtendedCommand cmd;
    // The prefix is kept as sent, then spaces are dropped and name characters upper-cased, so "+c
    // sq" is stored as "+CSQ".
    cmd.name.push_back(s[i++]);
    for (; i < s.size() && (isNameChar(s[i]) || s[i] == ' '); ++i)
        if (s[i] != ' ')
            cmd.name.push_back(upper(s[i]));
    // Picks the form from the character after the name: '?' is Query; '=' followed (after any
    // spaces) by '?' is Test; any other '=' is Set; anything else stays Action. For example,
    // "+CMGS=\"123\"" is Set and "+CREG= ?" is Test.
    if (i < s.size() && s[i] == '?') {
        cmd.form = CommandForm::Query;
    } else if (i < s.size() && s[i] == '=') {
        std::size_t j = i + 1;
        while (j < s.size() && s[j] == ' ')
            ++j;
        cmd.form = j < s.size() && s[j] == '?' ? CommandForm::Test : CommandForm::Set;
    }
    // A ';' inside quotes does not end the command, so the whole of +CMGS="a;b" is skipped; `i` is
    // left on the ending ';', which the caller's loop passes over as a non-letter.
    bool quoted = false;
    for (; i < s.size(); ++i) {
        if (s[i] == '"')
            quoted = !quoted;
        else if (s[i] == ';' && !quoted)
            break;
    }
    return cmd;
}

void skipDigits(std::string_view s, std::size_t& i) {
    while (i < s.size() && isDigit(s[i]))
        ++i;
}

// A voice dial ends in ';' once trailing spaces are ignored: "123; " is voice, while "123" is a
// data call.
bool isVoiceDial(std::string_view dial) {
    std::size_t end = dial.size();
    while (end > 0 && dial[end - 1] == ' ')
        --end;
    return end > 0 && dial[end - 1] == ';';
}

} // namespace

// A linear search that returns the first command whose stored name matches exactly, so `name` must
// be upper case and include its prefix.
const ExtendedCommand* CommandLine::find(std::string_view name) const {
    for (const ExtendedCommand& c : extended)
        if (c.name == name)
            return &c;
    return nullptr;
}

bool IsCommandLine(std::string_view line) {
    return line.size() >= 2 && upper(line[0]) == 'A' && upper(line[1]) == 'T';
}

std::size_t CommandStart(std::string_view line) {
    // Case-insensitive, and the first match wins: "xxat+csq" gives 2.
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        if (upper(line[i]) == 'A' && upper(line[i + 1]) == 'T')
            return i;
    return std::string_view::npos;
}

bool IsRepeatLine(std::string_view line) {
    return line.size() == 2 && upper(line[0]) == 'A' && line[1] == '/';
}

CommandLine ParseCommandLine(std::string_view s) {
    CommandLine out;
    // A line without a leading AT starts at its end, so it yields an empty CommandLine with every
    // flag unset.
    std::size_t i = IsCommandLine(s) ? 2 : s.size();
    while (i < s.size()) {
        const char c = s[i];
        if (isExtendedPrefix(c)) {
            ExtendedCommand cmd = readExtended(s, i);
            if (cmd.name == "+CGDATA") {
                out.callProgress = true;
                out.goesOnline = true;
            }
            // Only a set or action form takes a text; "+CMGS=?" and "+CMGW?" do not prompt.
            if ((cmd.name == "+CMGS" || cmd.name == "+CMGW" || cmd.name == "+CMGC") &&
                (cmd.form == CommandForm::Set || cmd.form == CommandForm::Action))
                out.prompts = true;
            out.extended.push_back(std::move(cmd));
            continue;
        }
        ++i;
        if (c == '&') {
            // An optional letter follows '&', then digits; "&F", "&f0" and "&F1" all set the
            // verbose format. A '&' at the very end reads as '\0'.
            const char letter = i < s.size() ? upper(s[i]) : '\0';
            if (isLetter(letter))
                ++i;
            skipDigits(s, i);
            if (letter == 'F')
                out.verbose = true;
            continue;
        }
        if (!isLetter(c))
            continue; // spaces, ';' between commands, stray characters
        switch (upper(c)) {
        case 'D':
            out.callProgress = true;
            // Returns at once, so commands after the dial string are never parsed.
            out.goesOnline = !isVoiceDial(s.substr(i));
            return out;
        case 'A':
        case 'O':
            out.callProgress = true;
            out.goesOnline = true;
            skipDigits(s, i);
            break;
        case 'S': // S<n>=<v> or S<n>?
            skipDigits(s, i);
            if (i < s.size() && s[i] == '?')
                ++i;
            else if (i < s.size() && s[i] == '=') {
                ++i;
                skipDigits(s, i);
            }
            break;
        case 'V': {
            const std::size_t from = i;
            skipDigits(s, i);
            const std::string_view value = s.substr(from, i - from);
            // An empty or all-zero value means numeric codes: "V0", "V" and "V00" give false,
            // while "V1" gives true.
            out.verbose = !value.empty() && value.find_first_not_of('0') != std::string_view::npos;
            break;
        }
        case 'Z':
            out.verbose = true;
            skipDigits(s, i);
            break;
        default:
            skipDigits(s, i);
            break;
        }
    }
    return out;
}

} // namespace analyser
