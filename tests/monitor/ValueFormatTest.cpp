// Texts of the measured values.
#include <gtest/gtest.h>

#include <functional>

#include "monitor/ValueFormat.h"

namespace monitor {
namespace {

// Pairs a deferred formatter call with its expected text, so each parameter row runs the real
// formatter only inside the test body.
struct Format {
    std::function<std::string()> text;
    const char* expected;
};

// Lets googletest name a failing row by its expected text, since the std::function member has no
// printable form.
void PrintTo(const Format& f, std::ostream* os) {
    *os << f.expected;
}

class Formats : public ::testing::TestWithParam<Format> {};

TEST_P(Formats, ReadAsTheEngineerExpects) {
    // Runs the stored lambda and compares its result with the row's text, including the trailing
    // blank that every expected string ends with.
    EXPECT_EQ(GetParam().text(), GetParam().expected);
}

// Resistance rows give the value in kilo-ohms, as the table shows: 0.35 reads as 350 Ом, 1 as 1
// кОм and 1000 as 1 МОм.
Format res(float v, const char* e) {
    return {[v] { return FormatResistance(v); }, e};
}
Format diff(float v, const char* e) {
    return {[v] { return FormatDifference(v); }, e};
}
Format volt(float v, const char* e) {
    return {[v] { return FormatVoltage(v); }, e};
}
// Integer rows use the smallest unit: capacitance in nanofarads, so 1000 reads as 1 мкФ, and
// distance in metres, so 1250 reads as 1.25 км.
Format cap(int v, const char* e) {
    return {[v] { return FormatCapacitance(v); }, e};
}
Format capKm(int v, const char* e) {
    return {[v] { return FormatLineCapacitance(v); }, e};
}
Format asym(int v, const char* e) {
    return {[v] { return FormatAsymmetry(v); }, e};
}
Format dist(int v, const char* e) {
    return {[v] { return FormatBreakDistance(v); }, e};
}

// 999.7 rounds to 1000 at three significant digits; the table expects 1E+03 кОм rather than 1 МОм,
// so a value that rounds past a unit boundary keeps the smaller unit and switches to exponent
// form.
INSTANTIATE_TEST_SUITE_P(Resistance, Formats,
                         ::testing::Values(res(0.35f, "350 Ом "), res(0.0123f, "12.3 Ом "), res(0, "0 Ом "),
                                           res(1, "1 кОм "), res(12.345f, "12.3 кОм "), res(999, "999 кОм "),
                                           res(999.7f, "1E+03 кОм "), res(1000, "1 МОм "), res(1520.5f, "1.52 МОм "),
                                           res(2.5e6f, "2.5 ГОм "), res(4.2e9f, "4.2E+03 ГОм "),
                                           diff(-0.25f, "-250 Ом "), diff(-1500, "-1.5 МОм "), diff(0.5f, "500 Ом "),
                                           diff(-12, "-12 кОм ")));

// Voltage keeps one unit: 230.4 is cut to three significant digits as 230, while 0.00001 and 1234
// switch to exponent form.
INSTANTIATE_TEST_SUITE_P(Voltage, Formats,
                         ::testing::Values(volt(12.5f, "12.5 В "), volt(230.4f, "230 В "), volt(0.001f, "0.001 В "),
                                           volt(0.00001f, "1E-05 В "), volt(1234, "1.23E+03 В "), volt(-5, "-5 В ")));

INSTANTIATE_TEST_SUITE_P(Capacitance, Formats,
                         ::testing::Values(cap(999, "999 нФ "), cap(1000, "1 мкФ "), cap(47, "47 нФ "),
                                           cap(12345, "12.3 мкФ "), cap(1234567, "1.23E+03 мкФ "), cap(-3, "-3 нФ "),
                                           capKm(52, "52 нФ/км "), capKm(2000, "2 мкФ/км ")));

INSTANTIATE_TEST_SUITE_P(AsymmetryAndDistance, Formats,
                         ::testing::Values(asym(5, "5 % "), asym(-12, "-12 % "), asym(100, "100 % "),
                                           asym(1500, "1.5E+03 % "), dist(40, "40 м "), dist(999, "999 м "),
                                           dist(1000, "1 км "), dist(1250, "1.25 км ")));

// 99.96 rounds to 100 and keeps its zeros, while 1.0049 drops the ".00"; with 0 as the last
// argument the exponent comes out unpadded as 1E-7, unlike the voltage row's 1E-05.
TEST(FormatGeneral, RoundsToThreeSignificantDigitsWithoutTrailingZeros) {
    EXPECT_EQ(FormatGeneral(1.0049, 3, 2), "1");
    EXPECT_EQ(FormatGeneral(99.96, 3, 2), "100");
    EXPECT_EQ(FormatGeneral(0.00012345, 3, 2), "0.000123");
    EXPECT_EQ(FormatGeneral(1e-7, 3, 0), "1E-7");
}

} // namespace
} // namespace monitor
