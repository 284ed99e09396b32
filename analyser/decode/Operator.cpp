/*
 * Parses and describes both forms of the "+COPS" answer. describeOperator chooses the form by
 * whether a '(' is present, because only the list is grouped in parentheses. It then hands the
 * fields to parseOperatorList or parseCurrentOperator. The result is rendered with the local mode
 * and state tables, numericOperatorText and accessTechnologyText, and every name is converted from
 * CP1251 and made printable.
 */
#include "analyser/decode/Operator.h"

#include "analyser/decode/AnswerFields.h"
#include "analyser/decode/Registration.h"
#include "analyser/decode/Utf8.h"

#include <array>

namespace analyser::decode {
namespace {

// Values outside the table, here and in listStateText, are shown as their bare number.
std::string selectionModeText(int mode) {
    static constexpr std::array<const char*, 5> Modes = {"автоматический выбор сети", "ручной выбор сети",
                                                         "отключение от сети", "только формат имени",
                                                         "ручной выбор, при неудаче автоматический"};
    if (mode >= 0 && mode < static_cast<int>(Modes.size()))
        return Modes[static_cast<std::size_t>(mode)];
    return "режим " + std::to_string(mode);
}

std::string listStateText(int state) {
    static constexpr std::array<const char*, 4> States = {"состояние неизвестно", "доступна", "текущая", "запрещена"};
    if (state >= 0 && state < static_cast<int>(States.size()))
        return States[static_cast<std::size_t>(state)];
    return "состояние " + std::to_string(state);
}

// An empty string does not count as digits, so numericOperatorText returns it unchanged.
bool allDigits(std::string_view s) {
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return !s.empty();
}

} // namespace

std::optional<CurrentOperator> parseCurrentOperator(std::string_view text) {
    const auto fields = splitFields(text);
    const auto mode = fieldNumber(fields, 0);
    // A quoted first field is a name, not a mode, so the text is not a current-operator answer.
    if (!mode || fields[0].quoted)
        return std::nullopt;
    CurrentOperator op;
    op.mode = static_cast<int>(*mode);
    // Format and technology stay unset when their fields are missing or not numbers; the name is
    // taken whenever a third field exists, even an empty one.
    if (const auto format = fieldNumber(fields, 1))
        op.format = static_cast<int>(*format);
    if (fields.size() > 2)
        op.name = printable(fromCp1251(fields[2].text));
    if (const auto act = fieldNumber(fields, 3))
        op.technology = static_cast<int>(*act);
    return op;
}

std::vector<OperatorEntry> parseOperatorList(std::string_view text) {
    std::vector<OperatorEntry> list;
    for (const std::string_view group : splitGroups(text)) {
        const auto fields = splitFields(group);
        // The groups of supported values hold ranges, not quoted names.
        if (fields.size() < 4 || !fields[1].quoted)
            continue;
        // A group whose state is not a number is skipped, the same way as a range group.
        const auto state = fieldNumber(fields, 0);
        if (!state)
            continue;
        OperatorEntry e;
        e.state = static_cast<int>(*state);
        e.longName = printable(fromCp1251(fields[1].text));
        e.shortName = printable(fromCp1251(fields[2].text));
        e.numeric = printable(fromCp1251(fields[3].text));
        if (const auto act = fieldNumber(fields, 4))
            e.technology = static_cast<int>(*act);
        list.push_back(std::move(e));
    }
    return list;
}

std::string numericOperatorText(std::string_view numeric) {
    std::string digits;
    for (const char c : numeric)
        if (c != ' ')
            digits += c;
    // Spaces are removed first, so "250 01" and "25001" both give MCC 250, MNC 01, and "310260"
    // gives MCC 310, MNC 260. Any other length or a non-digit returns the input unchanged.
    if (!allDigits(digits) || (digits.size() != 5 && digits.size() != 6))
        return std::string(numeric);
    return "MCC " + digits.substr(0, 3) + ", MNC " + digits.substr(3);
}

std::string describeOperator(std::string_view text) {
    if (text.find('(') != std::string_view::npos) {
        const auto list = parseOperatorList(text);
        if (list.empty())
            return "Сети не найдены";
        std::string out = "Найдено сетей: " + std::to_string(list.size());
        for (const OperatorEntry& e : list) {
            // The long name is preferred, and the short name is used when the long one is empty.
            out += "\n" + listStateText(e.state) + ": " + (e.longName.empty() ? e.shortName : e.longName);
            if (!e.numeric.empty())
                out += " (" + numericOperatorText(e.numeric) + ")";
            if (e.technology)
                out += ", " + accessTechnologyText(*e.technology);
        }
        return out;
    }
    const auto op = parseCurrentOperator(text);
    if (!op)
        return {};
    std::string out = "Оператор: ";
    if (op->name.empty())
        out += "нет";
    else if (op->format && *op->format == 2)
        out += op->name + " (" + numericOperatorText(op->name) + ")";
    else
        out += op->name;
    out += "; " + selectionModeText(op->mode);
    if (op->technology)
        out += "; " + accessTechnologyText(*op->technology);
    return out;
}

} // namespace analyser::decode
