/*
 * Explains call results and the +CRING, +CLIP and +CCWA codes in Russian. describeCallResult
 * matches a whole trimmed line case-insensitively. describeCallCode splits the fields and chooses
 * its branch by the exact upper-case name that splitInfo produces. Every text taken from the modem
 * is converted from Windows-1251 and made printable.
 */
#include "analyser/decode/CallCodes.h"

#include "analyser/decode/AnswerFields.h"
#include "analyser/decode/SmsAddress.h"
#include "analyser/decode/Utf8.h"

#include <array>

namespace analyser::decode {
namespace {

constexpr long InternationalType = 145;

// An empty first field means no number was passed. A '+' is added only when the second field is
// exactly 145 and the number lacks one, so "79001234567",145 gives "+79001234567".
std::string callerNumber(const std::vector<Field>& f) {
    if (f.empty() || f[0].text.empty())
        return "номер не передан";
    std::string number = printable(fromCp1251(f[0].text));
    const auto type = fieldNumber(f, 1);
    if (type && *type == InternationalType && !number.starts_with("+"))
        number.insert(number.begin(), '+');
    return number;
}

// Each comparison ignores case. For the data, GPRS and alternating types the modem's own text is
// kept in parentheses, and an unknown type comes back as its text alone.
std::string callTypeText(std::string_view type) {
    type = trimmed(type);
    if (equalsNoCase(type, "VOICE"))
        return "голосовой";
    if (equalsNoCase(type, "FAX"))
        return "факс";
    if (equalsNoCase(type, "ASYNC") || equalsNoCase(type, "SYNC") || equalsNoCase(type, "REL ASYNC") ||
        equalsNoCase(type, "REL SYNC"))
        return "передача данных (" + printable(fromCp1251(type)) + ")";
    if (startsWithNoCase(type, "GPRS"))
        return "запрос сети на пакетное соединение (" + printable(fromCp1251(type)) + ")";
    if (startsWithNoCase(type, "ALT") || startsWithNoCase(type, "VOICE/"))
        return "попеременный (" + printable(fromCp1251(type)) + ")";
    return printable(fromCp1251(type));
}

} // namespace

std::string describeCallResult(std::string_view line) {
    line = trimmed(line);
    if (equalsNoCase(line, "RING"))
        return "Входящий вызов";
    if (equalsNoCase(line, "NO CARRIER"))
        return "Соединение разорвано или не установлено (нет несущей)";
    if (equalsNoCase(line, "BUSY"))
        return "Вызываемый номер занят";
    if (equalsNoCase(line, "NO ANSWER"))
        return "Вызываемый абонент не ответил";
    if (equalsNoCase(line, "NO DIALTONE") || equalsNoCase(line, "NO DIAL TONE"))
        return "Нет сигнала готовности сети (гудка)";
    // 7 is the length of "CONNECT", so "CONNECT 9600" leaves the rate "9600".
    if (startsWithNoCase(line, "CONNECT")) {
        const std::string_view rate = trimmed(line.substr(7));
        if (rate.empty())
            return "Соединение установлено";
        return "Соединение установлено, скорость " + printable(fromCp1251(rate));
    }
    return {};
}

std::string describeCallCode(std::string_view name, std::string_view text) {
    const auto f = splitFields(text);
    // The names are compared case-sensitively, so "+clip" does not match here.
    if (name == "+CRING")
        return f.empty() ? std::string() : "Входящий вызов: " + callTypeText(f[0].text);
    if (name == "+CLIP") {
        static constexpr std::array<const char*, 5> Validity = {"", "номер скрыт вызывающим",
                                                                "номер недоступен из-за ограничений сети",
                                                                "вызов с таксофона", "номер недоступен"};
        std::string out = "Номер вызывающего: " + callerNumber(f);
        if (f.size() > 4 && !f[4].text.empty())
            out += " (" + printable(fromCp1251(f[4].text)) + ")";
        // Index 0 of Validity is empty and is excluded by *v > 0, so a normally given number adds
        // nothing; values past the table are ignored.
        if (const auto v = fieldNumber(f, 5); v && *v > 0 && *v < static_cast<long>(Validity.size()))
            out += std::string("; ") + Validity[static_cast<std::size_t>(*v)];
        return out;
    }
    if (name == "+CCWA")
        return f.empty() ? std::string() : "Ожидающий вызов от " + callerNumber(f);
    return {};
}

} // namespace analyser::decode
