/*
 * Turns a typed line into device command text in three stages: a lone "#" becomes "A/", an exact
 * match in the fixed table returns its stored command, and anything else is tried as the numbered
 * form "AT@" + code + "=" + integer argument. An empty result means the line was not recognised.
 * The helpers keep no state and only read the constant tables, so calls are independent of each
 * other.
 */
#include "monitor/CommandTranslator.h"

#include <algorithm>
#include <array>

#include "monitor/NumberText.h"

namespace monitor {
namespace {

struct FixedCode {
    std::string_view code;
    std::string_view command;
};

// Codes are compared whole, so "33#", "331#" and "3310#" are separate entries. The search is
// linear and the first match wins.
const std::array<FixedCode, 55> FixedTable{{
    {"00#", "AT@00"},          {"01#", "AT@01"},        {"02#", "AT@02"},          {"10#", "AT@10"},
    {"11#", "AT@11"},          {"12#", "AT@12"},        {"13#", "AT@13"},          {"20#", "AT@20"},
    {"21#", "AT@21"},          {"22#", "AT@22"},        {"23#", "AT@23"},          {"24#", "AT@24"},
    {"25#", "AT@25"},          {"26#", "AT@26"},        {"27#", "AT@27"},          {"30#", "AT@30"},
    {"31#", "AT@31"},          {"32#", "AT@32"},        {"33#", "AT@33=0"},        {"331#", "AT@33=1"},
    {"332#", "AT@33=2"},       {"3310#", "AT@33=10"},   {"3320#", "AT@33=20"},     {"3312#", "AT@33=12"},
    {"33102#", "AT@33=102"},   {"33120#", "AT@33=120"}, {"331020#", "AT@33=1020"}, {"34#", "AT@34"},
    {"35#", "AT@35=0"},        {"351#", "AT@35=1"},     {"352#", "AT@35=2"},       {"3510#", "AT@35=10"},
    {"3520#", "AT@35=20"},     {"3512#", "AT@35=12"},   {"35102#", "AT@35=102"},   {"35120#", "AT@35=120"},
    {"351020#", "AT@35=1020"}, {"36#", "AT@36"},        {"37#", "AT@37"},          {"41#", "AT@41"},
    {"43#", "AT@43"},          {"45#", "AT@45"},        {"46#", "AT@46"},          {"47#", "AT@47"},
    {"900#", "AT@900"},        {"9820#", "AT@9820"},    {"9830#", "AT@9830"},      {"9840#", "AT@9840"},
    {"9850#", "AT@9850"},      {"9860#", "AT@9860"},    {"9852#", "AT@9852"},      {"9853#", "AT@9853"},
    {"9854#", "AT@9854"},      {"9870#", "AT@9870"},    {"9880#", "AT@9880"},
}};

// The numbered form accepts these two-digit codes, or "98" followed by one of FourDigitTails.
constexpr std::array<std::string_view, 11> TwoDigitCodes{"03", "04", "91", "92", "93", "94",
                                                         "95", "96", "97", "42", "44"};
constexpr std::array<std::string_view, 31> FourDigitTails{
    "01", "02", "03", "04", "05", "06", "07", "21", "22", "23", "24", "31", "32", "41", "42", "51",
    "55", "61", "62", "71", "72", "73", "74", "75", "76", "77", "78", "81", "82", "83", "84"};

// Characters of the line that count for the argument: up to the fifteenth.
constexpr std::size_t ArgumentLimit = 15;

// The line is tried as typed and with exactly one leading star removed. "**00#" matches nothing
// because its bare form is still "*00#". An empty view means no match; no stored command is empty,
// so this is never ambiguous.
std::string_view fixedCommand(std::string_view line) {
    const std::string_view bare = line.starts_with('*') ? line.substr(1) : line;
    for (const FixedCode& f : FixedTable)
        if (f.code == line || f.code == bare)
            return f.command;
    return {};
}

bool contains(const auto& list, std::string_view s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Length of the numbered code at `p` (2 or 4), or 0 when there is none.
std::size_t codeLength(std::string_view line, std::size_t p) {
    // Example: "*03#" has p = 1, and its size of 4 is at least p + 2; "03" is in the list, so the
    // result is 2.
    if (line.size() >= p + 2 && contains(TwoDigitCodes, line.substr(p, 2)))
        return 2;
    // The four-digit form needs the whole line to be at least six characters long, whatever p is.
    // "9801#" has five characters and gives 0; "98015#" gives 4.
    if (line.size() >= 6 && line.size() >= p + 4 && line.substr(p, 2) == "98" &&
        contains(FourDigitTails, line.substr(p + 2, 2)))
        return 4;
    return 0;
}

std::string numbered(std::string_view line) {
    // p is the index of the first non-star. For a line made only of stars, find gives npos, and
    // clamping it to the size keeps the substr calls below in range; codeLength then returns 0.
    const std::size_t p = std::min(line.find_first_not_of('*'), line.size());
    if (line.size() < 4)
        return {};
    const std::size_t length = codeLength(line, p);
    if (length == 0)
        return {};
    const std::size_t from = p + length;
    // The argument ends at the first "#" after the code, at the end of the line, or at index 15,
    // whichever comes first. Example: "*03123#" has p = 1, length 2, from = 3, "#" at 6, so to =
    // min(6, 7, 15) = 6 and the argument is "123"; the command is "AT@03=" followed by
    // LeadingInteger of "123".
    const std::size_t to = std::min({line.find('#', from), line.size(), ArgumentLimit});
    // When the code is followed directly by "#", or reaches index 15, from is not below to, and
    // LeadingInteger receives an empty view.
    const std::string_view argument = from < to ? line.substr(from, to - from) : std::string_view();
    std::string command = "AT@";
    command += line.substr(p, length);
    command += '=';
    command += std::to_string(LeadingInteger(argument));
    return command;
}

} // namespace

// Because the fixed table is searched before the numbered form, a code listed there never becomes
// a numbered command.
std::string TranslateCommand(std::string_view typedLine) {
    if (typedLine == "#")
        return "A/";
    const std::string_view fixed = fixedCommand(typedLine);
    if (!fixed.empty())
        return std::string(fixed);
    return numbered(typedLine);
}

} // namespace monitor
