/*
 * Turns the fields of a +CPIN answer into a Russian sentence about the SIM card's state. Only the
 * first field is used: it is trimmed and matched case-insensitively against the Codes table. A
 * code not in the table is shown as received, converted from CP1251 and made printable.
 */
#include "analyser/decode/SimState.h"

#include "analyser/decode/AnswerFields.h"
#include "analyser/decode/Utf8.h"

namespace analyser::decode {
namespace {

struct PinCode {
    const char* code;
    const char* russian;
};

// Entries are whole codes compared for equality, not prefixes, so "SIM PIN" never matches "SIM
// PIN2". The first equal entry wins.
constexpr PinCode Codes[] = {
    {"READY", "SIM-карта готова, код не требуется"},
    {"SIM PIN", "требуется PIN-код SIM-карты"},
    {"SIM PUK", "требуется PUK-код SIM-карты (PIN-код заблокирован)"},
    {"PH-SIM PIN", "требуется PIN-код привязки модема к SIM-карте"},
    {"PH-FSIM PIN", "требуется PIN-код привязки к первой SIM-карте"},
    {"PH-FSIM PUK", "требуется PUK-код привязки к первой SIM-карте"},
    {"SIM PIN2", "требуется PIN2-код SIM-карты"},
    {"SIM PUK2", "требуется PUK2-код SIM-карты (PIN2-код заблокирован)"},
    {"PH-NET PIN", "требуется PIN-код персонализации сети"},
    {"PH-NET PUK", "требуется PUK-код персонализации сети"},
    {"PH-NETSUB PIN", "требуется PIN-код персонализации подмножества сети"},
    {"PH-NETSUB PUK", "требуется PUK-код персонализации подмножества сети"},
    {"PH-SP PIN", "требуется PIN-код персонализации поставщика услуг"},
    {"PH-SP PUK", "требуется PUK-код персонализации поставщика услуг"},
    {"PH-CORP PIN", "требуется корпоративный PIN-код персонализации"},
    {"PH-CORP PUK", "требуется корпоративный PUK-код персонализации"},
    // Not in the standard's list, but common.
    {"NOT INSERTED", "SIM-карта не вставлена"},
    {"NOT READY", "SIM-карта не готова"},
};

} // namespace

std::string describeSimState(std::string_view text) {
    const auto fields = splitFields(text);
    // For a blank answer, callers get an empty string rather than a sentence.
    if (fields.empty() || fields[0].text.empty())
        return {};
    const std::string_view code = trimmed(fields[0].text);
    for (const PinCode& c : Codes)
        if (equalsNoCase(code, c.code))
            return std::string("SIM-карта: ") + c.russian;
    return "SIM-карта: состояние «" + printable(fromCp1251(code)) + "»";
}

} // namespace analyser::decode
