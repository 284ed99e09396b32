/*
 * Maps +CME and +CMS error numbers to their English texts and builds the final result line for a
 * ModemError. Two constant tables hold the code and text pairs, one for each family. errorText
 * searches the table the family selects. errorLine uses that text only when +CMEE is 2, and
 * otherwise prints the number or the plain word ERROR.
 */
#include "ErrorCodes.h"

#include <array>

namespace modemsim {

namespace {

// One table row: a numeric code and its fixed text.
struct Entry {
    int code;
    std::string_view text;
};

// Mobile termination errors, numbered as the AT command set for user equipment numbers them.
constexpr std::array equipmentErrors = {
    Entry{0, "phone failure"},
    Entry{1, "no connection to phone"},
    Entry{2, "phone-adaptor link reserved"},
    Entry{3, "operation not allowed"},
    Entry{4, "operation not supported"},
    Entry{5, "PH-SIM PIN required"},
    Entry{6, "PH-FSIM PIN required"},
    Entry{7, "PH-FSIM PUK required"},
    Entry{10, "SIM not inserted"},
    Entry{11, "SIM PIN required"},
    Entry{12, "SIM PUK required"},
    Entry{13, "SIM failure"},
    Entry{14, "SIM busy"},
    Entry{15, "SIM wrong"},
    Entry{16, "incorrect password"},
    Entry{17, "SIM PIN2 required"},
    Entry{18, "SIM PUK2 required"},
    Entry{20, "memory full"},
    Entry{21, "invalid index"},
    Entry{22, "not found"},
    Entry{23, "memory failure"},
    Entry{24, "text string too long"},
    Entry{25, "invalid characters in text string"},
    Entry{26, "dial string too long"},
    Entry{27, "invalid characters in dial string"},
    Entry{30, "no network service"},
    Entry{31, "network timeout"},
    Entry{32, "network not allowed - emergency calls only"},
    Entry{40, "network personalization PIN required"},
    Entry{41, "network personalization PUK required"},
    Entry{42, "network subset personalization PIN required"},
    Entry{43, "network subset personalization PUK required"},
    Entry{44, "service provider personalization PIN required"},
    Entry{45, "service provider personalization PUK required"},
    Entry{46, "corporate personalization PIN required"},
    Entry{47, "corporate personalization PUK required"},
    Entry{50, "Incorrect parameters"},
    Entry{100, "unknown"},
    Entry{103, "Illegal MS"},
    Entry{106, "Illegal ME"},
    Entry{107, "GPRS services not allowed"},
    Entry{111, "PLMN not allowed"},
    Entry{112, "Location area not allowed"},
    Entry{113, "Roaming not allowed in this location area"},
    Entry{132, "service option not supported"},
    Entry{133, "requested service option not subscribed"},
    Entry{134, "service option temporarily out of order"},
    Entry{148, "unspecified GPRS error"},
    Entry{149, "PDP authentication failure"},
    Entry{150, "invalid mobile class"},
};

// Message service failures of the mobile equipment and the network.
constexpr std::array messageErrors = {
    Entry{300, "ME failure"},
    Entry{301, "SMS service of ME reserved"},
    Entry{302, "operation not allowed"},
    Entry{303, "operation not supported"},
    Entry{304, "invalid PDU mode parameter"},
    Entry{305, "invalid text mode parameter"},
    Entry{310, "SIM not inserted"},
    Entry{311, "SIM PIN required"},
    Entry{312, "PH-SIM PIN required"},
    Entry{313, "SIM failure"},
    Entry{314, "SIM busy"},
    Entry{315, "SIM wrong"},
    Entry{316, "SIM PUK required"},
    Entry{317, "SIM PIN2 required"},
    Entry{318, "SIM PUK2 required"},
    Entry{320, "memory failure"},
    Entry{321, "invalid memory index"},
    Entry{322, "memory full"},
    Entry{330, "SMSC address unknown"},
    Entry{331, "no network service"},
    Entry{332, "network timeout"},
    Entry{340, "no +CNMA acknowledgement expected"},
    Entry{500, "unknown error"},
};

} // namespace

std::string_view errorText(ErrorFamily family, int code) {
    // A linear search that returns the first match; codes within each table are distinct, so the
    // order of the rows does not change the result.
    const auto find = [code](const auto& table) -> std::string_view {
        for (const auto& entry : table)
            if (entry.code == code)
                return entry.text;
        // An empty view means there is no text, and errorLine tests for exactly that.
        return {};
    };
    // Any family other than Equipment searches the message table, so a code found in only one
    // table is found only under its own family.
    return family == ErrorFamily::Equipment ? find(equipmentErrors) : find(messageErrors);
}

std::string errorLine(const ModemError& error, int cmee) {
    // With +CMEE 0 the family and the code are both dropped.
    if (cmee == 0)
        return "ERROR";
    // Any cmee other than 0 and 2, such as 1, gets the numeric form below.
    std::string line = error.family == ErrorFamily::Equipment ? "+CME ERROR: " : "+CMS ERROR: ";
    std::string_view text = errorText(error.family, error.code);
    // With cmee 1, NoNetworkService (Equipment, 30) gives "+CME ERROR: 30"; with cmee 2 it gives
    // "+CME ERROR: no network service". A code missing from the table prints its number even with
    // cmee 2.
    return line + (cmee == 2 && !text.empty() ? std::string(text) : std::to_string(error.code));
}

} // namespace modemsim
