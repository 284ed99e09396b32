// The modem's own state: the SIM card (+CPIN), power (+CBC) and clock (+CCLK).
#include "analyser/decode/Battery.h"
#include "analyser/decode/Clock.h"
#include "analyser/decode/SimState.h"

#include <gtest/gtest.h>

#include <functional>

namespace analyser::decode {
namespace {

// One row of the shared test: `describe` holds whichever decoder the row checks, so a single test
// body serves +CPIN, +CBC and +CCLK. `what` only labels the row. `fields` is the text after the
// colon. `text` is the expected description, and it is empty where the input must be refused.
struct Described {
    const char* what;
    std::function<std::string(std::string_view)> describe;
    const char* fields;
    const char* text;
};

// gtest finds this by argument-dependent lookup and names a failing row by its command and fields,
// since the std::function member has nothing useful to print.
void PrintTo(const Described& d, std::ostream* os) {
    *os << d.what << ": " << d.fields;
}

class ModemAnswers : public ::testing::TestWithParam<Described> {};

TEST_P(ModemAnswers, AreDescribed) {
    EXPECT_EQ(GetParam().describe(GetParam().fields), GetParam().text);
}

// A quoted "READY" reads the same as a bare one, so quotes around the state are ignored. A state
// with no wording of its own, such as BLOCKED, is quoted as it stands. Empty fields give empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Sim, ModemAnswers,
    ::testing::Values(
        Described{"CPIN", describeSimState, "READY", "SIM-карта: SIM-карта готова, код не требуется"},
        Described{"CPIN", describeSimState, "SIM PIN", "SIM-карта: требуется PIN-код SIM-карты"},
        Described{"CPIN", describeSimState, "SIM PUK", "SIM-карта: требуется PUK-код SIM-карты (PIN-код заблокирован)"},
        Described{"CPIN", describeSimState, "SIM PIN2", "SIM-карта: требуется PIN2-код SIM-карты"},
        Described{"CPIN", describeSimState, "PH-SIM PIN", "SIM-карта: требуется PIN-код привязки модема к SIM-карте"},
        Described{"CPIN", describeSimState, "PH-NET PIN", "SIM-карта: требуется PIN-код персонализации сети"},
        Described{"CPIN", describeSimState, "\"READY\"", "SIM-карта: SIM-карта готова, код не требуется"},
        Described{"CPIN", describeSimState, "NOT INSERTED", "SIM-карта: SIM-карта не вставлена"},
        Described{"CPIN", describeSimState, "BLOCKED", "SIM-карта: состояние «BLOCKED»"},
        Described{"CPIN", describeSimState, "", ""}));

// The first field is the power state, the second the charge in percent, and an optional third the
// voltage in millivolts, shown in volts with three decimals: 4012 → 4,012. State 2 has no charge
// part, a charge of 0 reads as discharged, and a charge over 100 is flagged as wrong. An unknown
// state is shown by its number. A missing or non-numeric field gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Battery, ModemAnswers,
    ::testing::Values(
        Described{"CBC", describeBattery, "0,75", "Питание: питание от батареи; заряд 75 %"},
        Described{"CBC", describeBattery, "1,100", "Питание: батарея подключена, питание не от неё; заряд 100 %"},
        Described{"CBC", describeBattery, "2,0", "Питание: батареи нет"},
        Described{"CBC", describeBattery, "3,50", "Питание: неисправность питания; заряд 50 %"},
        Described{"CBC", describeBattery, "0,0", "Питание: питание от батареи; батарея разряжена"},
        Described{"CBC", describeBattery, "0,87,4012", "Питание: питание от батареи; заряд 87 %; напряжение 4,012 В"},
        Described{"CBC", describeBattery, "0,87,3900", "Питание: питание от батареи; заряд 87 %; напряжение 3,900 В"},
        Described{"CBC", describeBattery, "0,150", "Питание: питание от батареи; заряд: неверное значение 150"},
        Described{"CBC", describeBattery, "7,50", "Питание: состояние 7; заряд 50 %"},
        Described{"CBC", describeBattery, "0", ""}, Described{"CBC", describeBattery, "a,b", ""}));

// The zone counts quarter hours: +12 → 12×15 = 180 min = +03:00, and -14 → 210 min = -03:30. +96
// (24:00) is the last value accepted; +97 is refused. A two-digit year reads as 20yy, and a
// four-digit year and missing quotes are both accepted. Month 13, hour 24, a sign other than + or
// -, or a missing time gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Clock, ModemAnswers,
    ::testing::Values(
        Described{"CCLK", describeClock, "\"24/05/01,12:34:56+12\"", "Часы модема: 01.05.2024 12:34:56 UTC+03:00"},
        Described{"CCLK", describeClock, "\"24/12/31,23:59:59-14\"", "Часы модема: 31.12.2024 23:59:59 UTC-03:30"},
        Described{"CCLK", describeClock, "\"04/01/01,00:00:00+00\"", "Часы модема: 01.01.2004 00:00:00 UTC+00:00"},
        Described{"CCLK", describeClock, "\"24/05/01,12:34:56+22\"", "Часы модема: 01.05.2024 12:34:56 UTC+05:30"},
        Described{"CCLK", describeClock, "\"24/05/01,12:34:56+96\"", "Часы модема: 01.05.2024 12:34:56 UTC+24:00"},
        Described{"CCLK", describeClock, "\"24/05/01,12:34:56\"", "Часы модема: 01.05.2024 12:34:56"},
        Described{"CCLK", describeClock, "\"2024/05/01,12:34:56+12\"", "Часы модема: 01.05.2024 12:34:56 UTC+03:00"},
        Described{"CCLK", describeClock, "24/05/01,12:34:56+12", "Часы модема: 01.05.2024 12:34:56 UTC+03:00"},
        Described{"CCLK", describeClock, "\"24/13/01,12:34:56+12\"", ""},
        Described{"CCLK", describeClock, "\"24/05/01,24:00:00+12\"", ""},
        Described{"CCLK", describeClock, "\"24/05/01,12:34:56+97\"", ""},
        Described{"CCLK", describeClock, "\"24/05/01,12:34:56*12\"", ""},
        Described{"CCLK", describeClock, "\"24/05/01\"", ""}, Described{"CCLK", describeClock, "", ""}));

// zoneText splits quarters into hours and minutes: 39 → 9 h 45 min. The sign comes from the count
// even when the hours are zero: -2 → -00:30.
TEST(Clock, ZonesAreQuartersOfAnHour) {
    EXPECT_EQ(zoneText(0), "+00:00");
    EXPECT_EQ(zoneText(1), "+00:15");
    EXPECT_EQ(zoneText(-2), "-00:30");
    EXPECT_EQ(zoneText(39), "+09:45");
    EXPECT_EQ(zoneText(-48), "-12:00");
}

} // namespace
} // namespace analyser::decode
