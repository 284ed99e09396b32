/*
 * Parses and describes network registration answers for circuit, GPRS and EPS. parseRegistration
 * builds a Registration from the result name and its fields. describeRegistration then renders it
 * with registrationStateText, accessTechnologyText and hex. The state and technology tables are
 * indexed directly by the numbers from the answer, and out-of-range values are named as unknown.
 */
#include "analyser/decode/Registration.h"

#include "analyser/decode/AnswerFields.h"

#include <array>
#include <cstdio>
#include <vector>

namespace analyser::decode {
namespace {

constexpr std::array<const char*, 12> States = {
    "не зарегистрирован, сеть не ищет",
    "зарегистрирован в домашней сети",
    "не зарегистрирован, идёт поиск сети",
    "в регистрации отказано",
    "состояние неизвестно",
    "зарегистрирован в роуминге",
    "зарегистрирован только для SMS, домашняя сеть",
    "зарегистрирован только для SMS, роуминг",
    "подключён только для экстренных служб",
    "зарегистрирован без предпочтения CSFB, домашняя сеть",
    "зарегистрирован без предпочтения CSFB, роуминг",
    "подключён только для доступа к RLOS",
};

constexpr std::array<const char*, 14> Technologies = {
    "GSM",
    "GSM Compact",
    "UTRAN (3G)",
    "GSM с EGPRS (EDGE)",
    "UTRAN с HSDPA",
    "UTRAN с HSUPA",
    "UTRAN с HSDPA и HSUPA",
    "E-UTRAN (LTE)",
    "EC-GSM-IoT",
    "E-UTRAN NB-S1 (NB-IoT)",
    "E-UTRA с ядром 5G",
    "NR (5G) с ядром 5G",
    "NG-RAN",
    "E-UTRA и NR (двойное подключение)",
};

// The location fields may come quoted (the standard) or bare.
std::optional<std::uint32_t> hexField(const std::vector<Field>& fields, std::size_t i) {
    // A missing or empty field gives nullopt, so an absent location stays unset.
    if (i >= fields.size() || fields[i].text.empty())
        return std::nullopt;
    return hexNumber(fields[i].text);
}

bool isStateNumber(const Field& f) {
    const auto n = toNumber(f.text);
    // The range 0..11 matches the States table, and the length limit keeps bare hex locations such
    // as "1A2B" from passing.
    return !f.quoted && f.text.size() <= 2 && n && *n >= 0 && *n <= 11;
}

std::string hex(std::uint32_t value, int digits) {
    char buf[16];
    // Pads to at least `digits` hex digits; larger values print in full.
    std::snprintf(buf, sizeof buf, "%0*X", digits, static_cast<unsigned>(value));
    return buf;
}

} // namespace

std::optional<Registration> parseRegistration(std::string_view name, std::string_view text) {
    Registration r;
    if (name == "+CREG")
        r.kind = RegistrationKind::Circuit;
    else if (name == "+CGREG")
        r.kind = RegistrationKind::Gprs;
    else if (name == "+CEREG")
        r.kind = RegistrationKind::Eps;
    else
        return std::nullopt;
    const auto fields = splitFields(text);
    if (fields.empty() || !isStateNumber(fields[0]))
        return std::nullopt;

    // A query answer starts "<n>,<stat>", while a report starts with "<stat>". For example,
    // 2,1,"1A2B","01C3D4E5",7 gives mode 2, state 1, area 0x1A2B and technology 7, and
    // 1,"1A2B","0C3D" is a report with state 1.
    r.answerForm = fields.size() >= 2 && isStateNumber(fields[1]);
    std::size_t i = 0;
    if (r.answerForm) {
        r.mode = static_cast<int>(*toNumber(fields[0].text));
        i = 1;
    }
    r.state = static_cast<int>(*toNumber(fields[i].text));
    r.area = hexField(fields, i + 1);
    r.cell = hexField(fields, i + 2);
    // A negative technology is left unset.
    if (const auto act = fieldNumber(fields, i + 3); act && *act >= 0)
        r.technology = static_cast<int>(*act);
    // Only GPRS carries a routing area, in the field after the technology.
    if (r.kind == RegistrationKind::Gprs)
        r.routingArea = hexField(fields, i + 4);
    return r;
}

std::string registrationStateText(int state) {
    if (state >= 0 && state < static_cast<int>(States.size()))
        return States[static_cast<std::size_t>(state)];
    return "неизвестное состояние " + std::to_string(state);
}

std::string accessTechnologyText(int act) {
    if (act >= 0 && act < static_cast<int>(Technologies.size()))
        return Technologies[static_cast<std::size_t>(act)];
    return "неизвестная технология " + std::to_string(act);
}

std::string describeRegistration(const Registration& r) {
    std::string out;
    switch (r.kind) {
    case RegistrationKind::Circuit:
        out = "Регистрация в сети: ";
        break;
    case RegistrationKind::Gprs:
        out = "Регистрация GPRS: ";
        break;
    case RegistrationKind::Eps:
        out = "Регистрация LTE (EPS): ";
        break;
    }
    out += registrationStateText(r.state);
    if (r.area) {
        const bool tracking = r.kind == RegistrationKind::Eps;
        out += tracking ? "; TAC " : "; LAC ";
        out += hex(*r.area, 4) + " (" + std::to_string(*r.area) + ")";
    }
    if (r.cell) {
        // Cells above 0xFFFF get eight digits.
        out += "; сота " + hex(*r.cell, *r.cell > 0xFFFF ? 8 : 4) + " (" + std::to_string(*r.cell) + ")";
        // Technologies 7 and 9 are the E-UTRAN entries of Technologies; 2, 4, 5 and 6 are UTRAN.
        const bool lte =
            r.kind == RegistrationKind::Eps || (r.technology && (*r.technology == 7 || *r.technology == 9));
        const bool umts = r.technology && (*r.technology == 2 || (*r.technology >= 4 && *r.technology <= 6));
        // A 28-bit cell identity holds the base station and its local cell.
        if (lte && *r.cell > 0xFFFF)
            out += ", eNB " + std::to_string(*r.cell >> 8) + ", сектор " + std::to_string(*r.cell & 0xFF);
        else if (umts && *r.cell > 0xFFFF)
            out += ", RNC " + std::to_string(*r.cell >> 16) + ", сота " + std::to_string(*r.cell & 0xFFFF);
    }
    if (r.technology)
        out += "; " + accessTechnologyText(*r.technology);
    if (r.routingArea)
        out += "; RAC " + hex(*r.routingArea, 2);
    // The mode is set only in the query-answer form.
    if (r.mode) {
        static constexpr std::array<const char*, 6> Modes = {
            "извещения выключены",
            "извещения о смене состояния",
            "извещения о смене состояния и соты",
            "извещения с причиной отказа",
            "извещения для экономии энергии",
            "извещения для экономии энергии с причиной отказа",
        };
        const int m = *r.mode;
        out += "; режим " + std::to_string(m);
        // A mode outside 0..5 is shown only as its number.
        if (m >= 0 && m < static_cast<int>(Modes.size()))
            out += std::string(" (") + Modes[static_cast<std::size_t>(m)] + ")";
    }
    return out;
}

} // namespace analyser::decode
