// Typed codes and the device commands they become.
#include <gtest/gtest.h>

#include "monitor/CommandTranslator.h"

namespace monitor {
namespace {

// One row: the typed line and the command it should become.
struct Translation {
    const char* typed;
    const char* command; // "" when the line is not recognised
};

// Prints only the typed line, in quotes, so a failing row names its input.
void PrintTo(const Translation& t, std::ostream* os) {
    *os << '"' << t.typed << '"';
}

class Translations : public ::testing::TestWithParam<Translation> {};

TEST_P(Translations, GiveTheirCommand) {
    EXPECT_EQ(TranslateCommand(GetParam().typed), GetParam().command);
}

// Edge rows. A fixed code takes at most one leading star ("**00#" fails), needs its closing #
// ("*41" fails) and must have nothing after it ("00#x" fails); a leading space also fails, and "#"
// alone gives "A/". Argument codes default to 0 ("*03#"), accept a sign and skip a space, stop at
// a non-digit ("*031x5#" gives 1), need no #, and allow extra stars. The argument ends at the
// fifteenth character: in "*03 0000001234567#" that character is the 5, giving 12345.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Translations,
    ::testing::Values(Translation{"*00#", "AT@00"}, Translation{"00#", "AT@00"}, Translation{"**00#", ""},
                      Translation{"#", "A/"}, Translation{"*#", ""}, Translation{"*331#", "AT@33=1"},
                      Translation{"*3311#", ""}, Translation{"*0312#", "AT@03=12"}, Translation{"*03#", "AT@03=0"},
                      Translation{"*031x5#", "AT@03=1"}, Translation{"*9801#", "AT@9801=0"}, Translation{"9801#", ""},
                      Translation{"*0312", "AT@03=12"}, Translation{" *00#", ""}, Translation{"", ""},
                      Translation{"*41#", "AT@41"}, Translation{"*42#", "AT@42=0"}, Translation{"*04#", "AT@04=0"},
                      Translation{"98011234#", "AT@9801=1234"}, Translation{"*03-7#", "AT@03=-7"},
                      Translation{"*03 +5#", "AT@03=5"}, Translation{"**0399#", "AT@03=99"}, Translation{"00#x", ""},
                      Translation{"*41", ""}, Translation{"041", ""}, Translation{"0415", "AT@04=15"},
                      Translation{"04", ""},
                      // The argument ends at the fifteenth character of the line.
                      Translation{"*03 0000001234567#", "AT@03=12345"}, Translation{"*************03", "AT@03=0"}));

// Codes without an argument map straight to AT@ plus the code. Codes 33 and 35 accept only the
// listed arguments 1, 2, 10, 20, 12, 102, 120 and 1020, and "33#" gives =0; the edge row "*3311#"
// shows that 11 is refused.
INSTANTIATE_TEST_SUITE_P(
    FixedTable, Translations,
    ::testing::Values(Translation{"00#", "AT@00"}, Translation{"01#", "AT@01"}, Translation{"02#", "AT@02"},
                      Translation{"10#", "AT@10"}, Translation{"11#", "AT@11"}, Translation{"12#", "AT@12"},
                      Translation{"13#", "AT@13"}, Translation{"20#", "AT@20"}, Translation{"21#", "AT@21"},
                      Translation{"22#", "AT@22"}, Translation{"23#", "AT@23"}, Translation{"24#", "AT@24"},
                      Translation{"25#", "AT@25"}, Translation{"26#", "AT@26"}, Translation{"27#", "AT@27"},
                      Translation{"30#", "AT@30"}, Translation{"31#", "AT@31"}, Translation{"32#", "AT@32"},
                      Translation{"33#", "AT@33=0"}, Translation{"331#", "AT@33=1"}, Translation{"332#", "AT@33=2"},
                      Translation{"3310#", "AT@33=10"}, Translation{"3320#", "AT@33=20"},
                      Translation{"3312#", "AT@33=12"}, Translation{"33102#", "AT@33=102"},
                      Translation{"33120#", "AT@33=120"}, Translation{"331020#", "AT@33=1020"},
                      Translation{"34#", "AT@34"}, Translation{"35#", "AT@35=0"}, Translation{"351#", "AT@35=1"},
                      Translation{"352#", "AT@35=2"}, Translation{"3510#", "AT@35=10"},
                      Translation{"3520#", "AT@35=20"}, Translation{"3512#", "AT@35=12"},
                      Translation{"35102#", "AT@35=102"}, Translation{"35120#", "AT@35=120"},
                      Translation{"351020#", "AT@35=1020"}, Translation{"36#", "AT@36"}, Translation{"37#", "AT@37"},
                      Translation{"41#", "AT@41"}, Translation{"43#", "AT@43"}, Translation{"45#", "AT@45"},
                      Translation{"46#", "AT@46"}, Translation{"47#", "AT@47"}, Translation{"900#", "AT@900"},
                      Translation{"9820#", "AT@9820"}, Translation{"9830#", "AT@9830"}, Translation{"9840#", "AT@9840"},
                      Translation{"9850#", "AT@9850"}, Translation{"9860#", "AT@9860"}, Translation{"9852#", "AT@9852"},
                      Translation{"9853#", "AT@9853"}, Translation{"9854#", "AT@9854"}, Translation{"9870#", "AT@9870"},
                      Translation{"9880#", "AT@9880"}));

// The single leading star is optional for fixed codes of every length, including three- and
// four-digit ones.
TEST(FixedTable, AcceptsCodesWithOneLeadingStar) {
    EXPECT_EQ(TranslateCommand("*27#"), "AT@27");
    EXPECT_EQ(TranslateCommand("*331020#"), "AT@33=1020");
    EXPECT_EQ(TranslateCommand("*900#"), "AT@900");
    EXPECT_EQ(TranslateCommand("*9880#"), "AT@9880");
}

class FourDigitCodes : public ::testing::TestWithParam<const char*> {};

TEST_P(FourDigitCodes, TakeTheirArgument) {
    // For the tail "01" this checks that "*980117#" gives "AT@9801=17" and "98015#" gives
    // "AT@9801=5".
    const std::string code = std::string("98") + GetParam();
    EXPECT_EQ(TranslateCommand("*" + code + "17#"), "AT@" + code + "=17");
    EXPECT_EQ(TranslateCommand(code + "5#"), "AT@" + code + "=5");
}

// The 31 tails after 98 that take an argument.
INSTANTIATE_TEST_SUITE_P(All31, FourDigitCodes,
                         ::testing::Values("01", "02", "03", "04", "05", "06", "07", "21", "22", "23", "24", "31", "32",
                                           "41", "42", "51", "55", "61", "62", "71", "72", "73", "74", "75", "76", "77",
                                           "78", "81", "82", "83", "84"));

// The trailing 1 would be the argument, so each of these fails because its four-digit code is not
// known.
TEST(FourDigitCodes, OthersOfTheNinetyEightRangeAreRejected) {
    for (const char* tail : {"00", "08", "25", "33", "43", "52", "56", "63", "79", "85", "99"})
        EXPECT_EQ(TranslateCommand(std::string("*98") + tail + "1#"), "") << tail;
}

class TwoDigitCodes : public ::testing::TestWithParam<const char*> {};

TEST_P(TwoDigitCodes, TakeTheirArgument) {
    // For "03" this checks that "*03250#" gives "AT@03=250".
    EXPECT_EQ(TranslateCommand(std::string("*") + GetParam() + "250#"), std::string("AT@") + GetParam() + "=250");
}

// 42 takes an argument while 41 does not; 04 and 03 also appear among the edge rows.
INSTANTIATE_TEST_SUITE_P(All11, TwoDigitCodes,
                         ::testing::Values("03", "04", "91", "92", "93", "94", "95", "96", "97", "42", "44"));

} // namespace
} // namespace monitor
