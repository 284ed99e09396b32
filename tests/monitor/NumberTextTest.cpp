/*
 * A table test of ParseInteger: each row pairs an input text with the expected optional int32,
 * where nullopt means the text is rejected. The accepted rows all have one optional sign followed
 * by decimal digits filling the whole text, with leading zeros allowed. Both int32 limits and the
 * value one past each are probed.
 */
#include "monitor/NumberText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace monitor {
namespace {

// text is the input; value is the expected parse, empty for rejection.
struct IntegerCase {
    std::string text;
    std::optional<std::int32_t> value;
};

// Makes gtest print a failing row as its quoted text instead of the struct's raw bytes.
void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class IntegerText : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerText, ConvertsOnlyASignedDecimalNumber) {
    EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value);
}

// INT32_MIN is written as -2147483647 - 1 so that every operand stays within int. Spaces, a second
// sign, a fraction or a trailing letter each make the text no number.
INSTANTIATE_TEST_SUITE_P(Table, IntegerText,
                         ::testing::Values(IntegerCase{"5", 5}, IntegerCase{"+5", 5}, IntegerCase{"-5", -5},
                                           IntegerCase{"007", 7}, IntegerCase{"2147483647", 2147483647},
                                           IntegerCase{"-2147483648", -2147483647 - 1},
                                           IntegerCase{"+2147483647", 2147483647},
                                           // Two signs are no number, whichever comes first.
                                           IntegerCase{"+-5", std::nullopt}, IntegerCase{"-+5", std::nullopt},
                                           IntegerCase{"++5", std::nullopt}, IntegerCase{"--5", std::nullopt},
                                           IntegerCase{"+-0", std::nullopt}, IntegerCase{"+", std::nullopt},
                                           IntegerCase{"-", std::nullopt}, IntegerCase{"", std::nullopt},
                                           IntegerCase{"+ 5", std::nullopt}, IntegerCase{" 5", std::nullopt},
                                           IntegerCase{"5 ", std::nullopt}, IntegerCase{"5x", std::nullopt},
                                           IntegerCase{"2147483648", std::nullopt},
                                           IntegerCase{"-2147483649", std::nullopt}, IntegerCase{"1.5", std::nullopt}));

} // namespace
} // namespace monitor
