// Network registration: +CREG (circuit switched), +CGREG (GPRS) and +CEREG (EPS).
//
// The answer to "AT+CREG?" is "<n>,<stat>[,<lac>,<ci>[,<AcT>]]"; the unsolicited code the modem
// sends after "AT+CREG=1" or "=2" is "<stat>[,<lac>,<ci>[,<AcT>]]". +CGREG adds <rac> after
// <AcT>, +CEREG names the area a tracking area (TAC). The two forms are told apart by the line
// itself: a second field that is a bare number of one or two digits is <stat> of the answer
// form; a single field, or a quoted or four-digit second field (the LAC), is the unsolicited
// form. The location fields are read as hexadecimal, quoted or not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace analyser::decode {

enum class RegistrationKind { Circuit, Gprs, Eps };

struct Registration {
    RegistrationKind kind = RegistrationKind::Circuit;
    bool answerForm = false;
    std::optional<int> mode; // <n> of the answer form
    int state = 4;
    std::optional<std::uint32_t> area; // LAC or TAC
    std::optional<std::uint32_t> cell;
    std::optional<int> technology;            // <AcT>
    std::optional<std::uint32_t> routingArea; // <rac> of +CGREG
};

// `name` is "+CREG", "+CGREG" or "+CEREG"; `fields` what follows the colon.
std::optional<Registration> parseRegistration(std::string_view name, std::string_view fields);

// Russian names; "неизвестное состояние N" for values the tables lack.
std::string registrationStateText(int state);
std::string accessTechnologyText(int act);

std::string describeRegistration(const Registration& r);

} // namespace analyser::decode
