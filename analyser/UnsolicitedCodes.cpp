/*
 * Decides whether a received line is an unsolicited result code. CodeName() takes the prefixed
 * name of a "NAME:" line, fieldsOf() splits up to three parameters with commas inside quotes kept,
 * and ClassifyUnsolicited() compares the name with each extended command of the running line,
 * asking unsolicitedShape() about names both forms use. Names compare without regard to case, the
 * tables' names being upper-case.
 */
#include "analyser/UnsolicitedCodes.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace analyser {

namespace {

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' || c == '%' ||
           c == '-' || c == '.' || c == '/' || c == '_';
}

bool isPrefix(char c) {
    return c == '+' || c == '^' || c == '$' || c == '%' || c == '#' || c == '@' || c == '*' || c == '!';
}

// Only `a` is upper-cased: `b` must already be upper-case, as every table name here is.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (x != b[i])
            return false;
    }
    return true;
}

bool nameIn(std::string_view name, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (sameName(name, n))
            return true;
    return false;
}

// The first two parameters after "NAME:" and how many there are (counted up to three).
struct Fields {
    std::string_view first, second;
    int count = 0;
};

Fields fieldsOf(std::string_view line, std::size_t nameSize) {
    // nameSize + 1 skips the colon. Fields keep any spaces after a comma.
    std::string_view rest = line.substr(nameSize + 1);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    Fields f;
    if (rest.empty())
        return f;
    bool quoted = false;
    std::size_t start = 0;
    // Running i up to rest.size() closes the last field at the end: rest `1,"a,b",3` gives first
    // "1", second "\"a,b\"", count 3.
    for (std::size_t i = 0; i <= rest.size() && f.count < 3; ++i) {
        if (i < rest.size() && rest[i] == '"') {
            quoted = !quoted;
            continue;
        }
        if (i == rest.size() || (rest[i] == ',' && !quoted)) {
            const std::string_view field = rest.substr(start, i - start);
            if (f.count == 0)
                f.first = field;
            else if (f.count == 1)
                f.second = field;
            ++f.count;
            start = i + 1;
        }
    }
    return f;
}

bool isQuoted(std::string_view field) {
    // Spaces left after a comma are skipped before looking for the quote.
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    return !field.empty() && field.front() == '"';
}

// Codes that are unsolicited by nature (no command answers with them, or only in another shape).
constexpr std::array<std::string_view, 13> Listed{"+CRING", "+CLIP", "+CCWA", "+CMTI", "+CMT",   "+CDS",  "+CDSI",
                                                  "+CBM",   "+CBMI", "+CUSD", "+CREG", "+CGREG", "+CEREG"};

bool isListed(std::string_view name) {
    // +C5GREG is matched apart from the Listed table.
    if (sameName(name, "+C5GREG"))
        return true;
    for (std::string_view n : Listed)
        if (sameName(name, n))
            return true;
    return false;
}

// For a line whose name is one of the running command's: true when its shape is the
// unsolicited one all the same.
bool unsolicitedShape(std::string_view name, const Fields& f, CommandForm form) {
    // The answer to a test command is always the command's own.
    if (form == CommandForm::Test)
        return false;
    if (nameIn(name, {"+CREG", "+CGREG", "+CEREG", "+C5GREG"}))
        return f.count < 2 || isQuoted(f.second);
    if (nameIn(name, {"+CLIP", "+CCWA"}))
        return isQuoted(f.first);
    // Only a query answer with a single field belongs to the command.
    if (sameName(name, "+CUSD"))
        return form != CommandForm::Query || f.count >= 2;
    return false;
}

} // namespace

std::string_view CodeName(std::string_view line) {
    // At least a prefix, one name character and a colon; the colon must follow the name directly,
    // so "+CSQ :" has no name.
    if (line.size() < 3 || !isPrefix(line.front()))
        return {};
    std::size_t i = 1;
    while (i < line.size() && isNameChar(line[i]))
        ++i;
    if (i == 1 || i >= line.size() || line[i] != ':')
        return {};
    return line.substr(0, i);
}

std::optional<UnsolicitedMatch> ClassifyUnsolicited(std::string_view line, const CommandLine* running, bool numeric) {
    // A bare "2" is RING only in numeric mode, as otherwise it may be an answer value.
    if (line == "RING" || (numeric && line == "2"))
        return UnsolicitedMatch{"RING", UnsolicitedKind::Listed, false};
    const std::string_view name = CodeName(line);
    if (name.empty())
        return std::nullopt;
    const Fields f = fieldsOf(line, name.size());
    if (running != nullptr) {
        // A name of the running command in its answer shape stays with the answer, and the line is
        // not unsolicited.
        for (const ExtendedCommand& cmd : running->extended)
            if (sameName(name, cmd.name) && !unsolicitedShape(name, f, cmd.form))
                return std::nullopt;
    }
    // Without a running command every named line is unsolicited: Listed when in the table, Foreign
    // otherwise.
    UnsolicitedMatch m{name, isListed(name) ? UnsolicitedKind::Listed : UnsolicitedKind::Foreign, false};
    if (nameIn(name, {"+CMT", "+CBM"}))
        m.hasBody = true;
    else if (sameName(name, "+CDS"))
        m.hasBody = f.count == 1; // PDU mode: <length>, then the PDU; text mode is one line
    return m;
}

} // namespace analyser
