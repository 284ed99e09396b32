/*
 * Turns the fields of message-storage result codes into one line of Russian. describeStorageCode
 * splits the fields once, picks a branch by the result name, and names memories through
 * memoryText, while memoryUse formats the used/total pairs of "+CPMS". Each branch returns an
 * empty string when the fields it needs do not parse.
 */
#include "analyser/decode/MessageStorage.h"

#include "analyser/decode/AnswerFields.h"
#include "analyser/decode/Utf8.h"

namespace analyser::decode {
namespace {

// Reads fields i and i+1 as used and total. It returns empty when either is not a number, which
// lets the +CPMS loop skip roles the answer lacks.
std::string memoryUse(const std::vector<Field>& f, std::size_t i, const char* role) {
    const auto used = fieldNumber(f, i);
    const auto total = fieldNumber(f, i + 1);
    if (!used || !total)
        return {};
    return std::string(role) + " " + std::to_string(*used) + " из " + std::to_string(*total);
}

} // namespace

std::string memoryText(std::string_view mem) {
    mem = trimmed(mem);
    if (mem == "SM")
        return "SIM-карта";
    if (mem == "ME")
        return "память модема";
    if (mem == "MT")
        return "любая память модема";
    if (mem == "BM")
        return "широковещательные сообщения";
    if (mem == "SR")
        return "отчёты о доставке";
    if (mem == "TA")
        return "память адаптера";
    // An unlisted memory name is converted from CP1251 and made printable.
    return "память «" + printable(fromCp1251(mem)) + "»";
}

std::string describeStorageCode(std::string_view name, std::string_view text) {
    const auto f = splitFields(text);
    if (name == "+CMTI" || name == "+CDSI" || name == "+CBMI") {
        const auto index = fieldNumber(f, 1);
        // The memory is in field 0 and the index in field 1.
        if (f.empty() || !index)
            return {};
        const char* what = name == "+CMTI"   ? "Новое SMS"
                           : name == "+CDSI" ? "Новый отчёт о доставке"
                                             : "Новое широковещательное сообщение";
        return std::string(what) + ": " + memoryText(f[0].text) + ", ячейка " + std::to_string(*index);
    }
    if (name == "+CPMS") {
        // The answer to "AT+CPMS?" names each memory; the answer to a setting gives counts only.
        const bool named = !f.empty() && f[0].quoted;
        // The named form is "SM",3,20,"ME",1,50,... with three fields per role, while the
        // setting's answer is 3,20,1,50,... with two. So the second role reads fields 4 and 5 in
        // the first form and fields 2 and 3 in the second.
        const std::size_t step = named ? 3 : 2;
        const char* roles[] = {"чтение и удаление", "запись и отправка", "приём"};
        std::string out;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t at = k * step;
            std::string role = roles[k];
            if (named && at < f.size())
                role += " (" + memoryText(f[at].text) + ")";
            const std::string use = memoryUse(f, at + (named ? 1 : 0), (role + ":").c_str());
            if (!use.empty())
                out += (out.empty() ? "" : "; ") + use;
        }
        return out.empty() ? std::string() : "Память SMS: " + out;
    }
    if (name == "+CMGS" || name == "+CMSS") {
        const auto mr = fieldNumber(f, 0);
        return mr ? "Сообщение принято центром SMS, ссылка " + std::to_string(*mr) : std::string();
    }
    if (name == "+CMGW") {
        const auto index = fieldNumber(f, 0);
        return index ? "Сообщение записано в ячейку " + std::to_string(*index) : std::string();
    }
    if (name == "+CSCA") {
        if (f.empty())
            return {};
        std::string number = printable(fromCp1251(f[0].text));
        // A missing type compares unequal to 145, so the number is kept as given; type 145 adds a
        // leading '+' when the number lacks one.
        if (fieldNumber(f, 1) == 145L && !number.starts_with("+"))
            number.insert(number.begin(), '+');
        return "Центр SMS: " + (number.empty() ? std::string("не задан") : number);
    }
    // Modes other than 0 and 1 fall through to the empty result.
    if (name == "+CMGF") {
        const auto mode = fieldNumber(f, 0);
        if (mode == 0L)
            return "Режим SMS: PDU";
        if (mode == 1L)
            return "Режим SMS: текстовый";
    }
    return {};
}

} // namespace analyser::decode
