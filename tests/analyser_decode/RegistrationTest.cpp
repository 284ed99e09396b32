// +CREG, +CGREG and +CEREG in the answer form (after AT+CREG?) and the unsolicited form, told
// apart by the line alone.
#include "analyser/decode/Registration.h"

#include <gtest/gtest.h>

namespace analyser::decode {
namespace {

// The expected record for one line. `answerForm` is true when the mode field comes first.
// `routingArea` defaults to empty, so only the +CGREG rows need to give it.
struct Parsed {
    const char* name;
    const char* fields;
    bool answerForm;
    std::optional<int> mode;
    int state;
    std::optional<std::uint32_t> area;
    std::optional<std::uint32_t> cell;
    std::optional<int> technology;
    std::optional<std::uint32_t> routingArea = std::nullopt;
};

void PrintTo(const Parsed& p, std::ostream* os) {
    *os << p.name << ": " << p.fields;
}

class Forms : public ::testing::TestWithParam<Parsed> {};

// ASSERT_TRUE ends the test before `r` is dereferenced when parsing fails.
TEST_P(Forms, AreReadFieldByField) {
    const Parsed& e = GetParam();
    const auto r = parseRegistration(e.name, e.fields);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->answerForm, e.answerForm);
    EXPECT_EQ(r->mode, e.mode);
    EXPECT_EQ(r->state, e.state);
    EXPECT_EQ(r->area, e.area);
    EXPECT_EQ(r->cell, e.cell);
    EXPECT_EQ(r->technology, e.technology);
    EXPECT_EQ(r->routingArea, e.routingArea);
}

constexpr auto None = std::nullopt;

// The answer form is mode, state, area, cell and technology. Area and cell may be quoted or bare
// hex, and leading zeros drop: "0000C3D4" → 0xC3D4. +CGREG adds a routing area after the
// technology. Empty quoted area and cell fields leave both empty. Fields after the technology in
// the +CEREG row do not change the result.
INSTANTIATE_TEST_SUITE_P(
    Answer, Forms,
    ::testing::Values(Parsed{"+CREG", "0,1", true, 0, 1, None, None, None},
                      Parsed{"+CREG", "1,5", true, 1, 5, None, None, None},
                      Parsed{"+CREG", "2,1,\"1A2B\",\"0000C3D4\"", true, 2, 1, 0x1A2B, 0xC3D4, None},
                      Parsed{"+CREG", "2,5,\"00FF\",\"01C3D4E5\",7", true, 2, 5, 0xFF, 0x1C3D4E5, 7},
                      Parsed{"+CREG", "2,2", true, 2, 2, None, None, None},
                      Parsed{"+CREG", "2,1,1A2B,C3D4,0", true, 2, 1, 0x1A2B, 0xC3D4, 0},
                      Parsed{"+CGREG", "2,1,\"1A2B\",\"C3D4\",3,\"7F\"", true, 2, 1, 0x1A2B, 0xC3D4, 3, 0x7F},
                      Parsed{"+CEREG", "2,1,\"2F01\",\"0A1B2C03\",7", true, 2, 1, 0x2F01, 0x0A1B2C03, 7},
                      Parsed{"+CEREG", "3,3,\"\",\"\",7,0,15", true, 3, 3, None, None, 7}));

// Here the state comes first and there is no mode. A single number, or a number followed by
// location fields, is read this way, unlike the two plain numbers of "0,1" in the answer rows.
INSTANTIATE_TEST_SUITE_P(
    Unsolicited, Forms,
    ::testing::Values(Parsed{"+CREG", "1", false, None, 1, None, None, None},
                      Parsed{"+CREG", "5", false, None, 5, None, None, None},
                      Parsed{"+CREG", "1,\"1A2B\",\"0000C3D4\"", false, None, 1, 0x1A2B, 0xC3D4, None},
                      Parsed{"+CREG", "1,\"1A2B\",\"0000C3D4\",2", false, None, 1, 0x1A2B, 0xC3D4, 2},
                      // Bare location fields of four digits are not a state.
                      Parsed{"+CREG", "1,1234,5678", false, None, 1, 0x1234, 0x5678, None},
                      Parsed{"+CREG", "1,00A1,5678,0", false, None, 1, 0xA1, 0x5678, 0},
                      Parsed{"+CGREG", "1,\"1A2B\",\"C3D4\",3,\"7F\"", false, None, 1, 0x1A2B, 0xC3D4, 3, 0x7F},
                      Parsed{"+CEREG", "1,\"2F01\",\"0A1B2C03\",7", false, None, 1, 0x2F01, 0x0A1B2C03, 7},
                      Parsed{"+CEREG", "0", false, None, 0, None, None, None}));

// A bare "12" is refused even though it is a single number. So are a non-numeric first field, a
// quoted first field, and a command other than the three registration names, even when its fields
// look valid.
TEST(Registration, RefusesLinesThatAreNotRegistrations) {
    EXPECT_FALSE(parseRegistration("+CREG", "").has_value());
    EXPECT_FALSE(parseRegistration("+CREG", "\"1A2B\"").has_value());
    EXPECT_FALSE(parseRegistration("+CREG", "12").has_value());
    EXPECT_FALSE(parseRegistration("+CREG", "x,1").has_value());
    EXPECT_FALSE(parseRegistration("+COPS", "0,1").has_value());
}

struct Described {
    const char* name;
    const char* fields;
    const char* text;
};

void PrintTo(const Described& d, std::ostream* os) {
    *os << d.name << ": " << d.fields;
}

class Descriptions : public ::testing::TestWithParam<Described> {};

// The description is built from the parsed record alone, so one test checks both steps.
TEST_P(Descriptions, NameStateAreaCellAndTechnology) {
    const auto r = parseRegistration(GetParam().name, GetParam().fields);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(describeRegistration(*r), GetParam().text);
}

// Area and cell are shown in hex and then decimal: 1A2B → 6699, C3D4 → 50132. Under UTRAN a cell
// id is also split: 0x0123ABCD → RNC 0x0123 = 291, cell 0xABCD = 43981. Under LTE, 0x0A1B2C03 →
// eNB 0x0A1B2C = 662316, sector 0x03 = 3. The mode text appears only in the answer form, and
// technology 14 is shown by its number.
INSTANTIATE_TEST_SUITE_P(
    Registration, Descriptions,
    ::testing::Values(
        Described{"+CREG", "0,1", "Регистрация в сети: зарегистрирован в домашней сети; режим 0 (извещения выключены)"},
        Described{"+CREG", "1,\"1A2B\",\"C3D4\",0",
                  "Регистрация в сети: зарегистрирован в домашней сети; LAC 1A2B (6699); сота C3D4 (50132); GSM"},
        Described{"+CREG", "5", "Регистрация в сети: зарегистрирован в роуминге"},
        Described{"+CREG", "3", "Регистрация в сети: в регистрации отказано"},
        Described{"+CREG", "2,0",
                  "Регистрация в сети: не зарегистрирован, сеть не ищет; режим 2 (извещения о смене "
                  "состояния и соты)"},
        Described{"+CREG", "1,\"1A2B\",\"0123ABCD\",2",
                  "Регистрация в сети: зарегистрирован в домашней сети; LAC 1A2B (6699); сота 0123ABCD (19114957), "
                  "RNC 291, сота 43981; UTRAN (3G)"},
        Described{"+CGREG", "1,\"1A2B\",\"C3D4\",3,\"7F\"",
                  "Регистрация GPRS: зарегистрирован в домашней сети; LAC 1A2B (6699); сота C3D4 (50132); GSM с EGPRS "
                  "(EDGE); RAC 7F"},
        Described{"+CEREG", "1,\"2F01\",\"0A1B2C03\",7",
                  "Регистрация LTE (EPS): зарегистрирован в домашней сети; TAC 2F01 (12033); сота 0A1B2C03 "
                  "(169552899), eNB 662316, сектор 3; E-UTRAN (LTE)"},
        Described{"+CEREG", "2", "Регистрация LTE (EPS): не зарегистрирован, идёт поиск сети"},
        Described{"+CEREG", "4,11",
                  "Регистрация LTE (EPS): подключён только для доступа к RLOS; режим 4 (извещения "
                  "для экономии энергии)"},
        Described{"+CREG", "1,\"1A2B\",\"C3D4\",14",
                  "Регистрация в сети: зарегистрирован в домашней сети; LAC 1A2B (6699); сота C3D4 (50132); "
                  "неизвестная технология 14"}));

} // namespace
} // namespace analyser::decode
