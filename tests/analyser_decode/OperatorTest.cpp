// +COPS: the current operator in each name format and the list of networks found.
#include "analyser/decode/Operator.h"

#include <gtest/gtest.h>

namespace analyser::decode {
namespace {

// `fields` is the text after "+COPS:", and `text` is the expected description, empty when the line
// is refused.
struct Described {
    const char* fields;
    const char* text;
};

void PrintTo(const Described& d, std::ostream* os) {
    *os << '"' << d.fields << '"';
}

class Operators : public ::testing::TestWithParam<Described> {};

TEST_P(Operators, AreDescribed) {
    EXPECT_EQ(describeOperator(GetParam().fields), GetParam().text);
}

// The fields are mode, name format, name and access technology. Mode 0 is automatic, 1 manual, 2
// deregistration, and 4 manual falling back to automatic. A numeric name is also split into MCC
// and MNC, and a space inside it is skipped ("250 01"). A mode alone has no operator. A quoted
// mode or an empty line gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Current, Operators,
    ::testing::Values(
        Described{"0,0,\"Beeline\",7", "Оператор: Beeline; автоматический выбор сети; E-UTRAN (LTE)"},
        Described{"0,2,\"25099\",2", "Оператор: 25099 (MCC 250, MNC 99); автоматический выбор сети; UTRAN (3G)"},
        Described{"1,2,\"310260\"", "Оператор: 310260 (MCC 310, MNC 260); ручной выбор сети"},
        Described{"0,2,\"250 01\",0", "Оператор: 250 01 (MCC 250, MNC 01); автоматический выбор сети; GSM"},
        Described{"0", "Оператор: нет; автоматический выбор сети"}, Described{"2", "Оператор: нет; отключение от сети"},
        Described{"4,1,\"MTS\"", "Оператор: MTS; ручной выбор, при неудаче автоматический"},
        Described{"0,0,\"\xCC\xEE\xFF \xF1\xE5\xF2\xFC\"", "Оператор: Моя сеть; автоматический выбор сети"},
        Described{"\"0\"", ""}, Described{"", ""}));

// Each parenthesised entry holds state, long name, short name, numeric code and technology. The
// empty entry between the commas and the trailing groups of supported modes and formats are not
// counted as networks. An empty long name falls back to the short name. With no entries at all,
// whether only the trailing groups or "()", no networks are found.
INSTANTIATE_TEST_SUITE_P(
    List, Operators,
    ::testing::Values(Described{"(2,\"Net One\",\"One\",\"25001\",7),(1,\"Net Two\",\"Two\",\"25002\",2),"
                                "(3,\"Net Three\",\"Three\",\"25003\",0),,(0,1,2,3,4),(0,1,2)",
                                "Найдено сетей: 3\n"
                                "текущая: Net One (MCC 250, MNC 01), E-UTRAN (LTE)\n"
                                "доступна: Net Two (MCC 250, MNC 02), UTRAN (3G)\n"
                                "запрещена: Net Three (MCC 250, MNC 03), GSM"},
                      Described{"(0,\"\",\"Short\",\"99999\")",
                                "Найдено сетей: 1\nсостояние неизвестно: Short (MCC 999, MNC 99)"},
                      Described{",,(0-4),(0-2)", "Сети не найдены"}, Described{"()", "Сети не найдены"}));

// The comma inside the quoted "A, B" stays part of the long name instead of splitting the field.
// An entry without a fifth field leaves `technology` empty.
TEST(Operator, ListEntriesKeepTheirFields) {
    const auto list = parseOperatorList("(1,\"A, B\",\"AB\",\"25020\",7),(2,\"C\",\"C\",\"25035\")");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].state, 1);
    EXPECT_EQ(list[0].longName, "A, B");
    EXPECT_EQ(list[0].shortName, "AB");
    EXPECT_EQ(list[0].numeric, "25020");
    EXPECT_EQ(list[0].technology, 7);
    EXPECT_EQ(list[1].state, 2);
    EXPECT_FALSE(list[1].technology.has_value());
}

// The first three digits are the MCC and the rest the MNC, of two or three digits. A four-digit
// code or one with letters is returned unchanged.
TEST(Operator, NumericCodesSplitIntoCountryAndNetwork) {
    EXPECT_EQ(numericOperatorText("25001"), "MCC 250, MNC 01");
    EXPECT_EQ(numericOperatorText("310410"), "MCC 310, MNC 410");
    EXPECT_EQ(numericOperatorText("2500"), "2500");
    EXPECT_EQ(numericOperatorText("ABCDE"), "ABCDE");
}

} // namespace
} // namespace analyser::decode
