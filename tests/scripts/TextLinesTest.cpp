/*
 * Table tests for the scripts text helpers: the two line splitters, toCrLf and parseDecimal. Each
 * SplitCase feeds the same bytes to both splitters to show where their rules part. List lines end
 * at CR, LF or CRLF. Text lines end only at LF, drop CR and stop at Ctrl-Z, even in the middle of
 * a line.
 */
#include "CaseTitle.h"

#include "scripts/DecimalText.h"
#include "scripts/TextLines.h"

#include <gtest/gtest.h>

namespace scripts_test {
namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
    const char* title;
    std::string bytes;
    Lines listLines; // command lists and editor files
    Lines textLines; // scripts and configuration files
};

class LineSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitting, ListAndTextReadersAgreeWithTheirRules) {
    EXPECT_EQ(scripts::splitListLines(GetParam().bytes), GetParam().listLines);
    EXPECT_EQ(scripts::readTextLines(GetParam().bytes), GetParam().textLines);
}

// LF followed by CR is two line ends for lists, since each ends a line by itself, but only one for
// text. A final line end adds no empty entry in either reader, so a file of one CRLF is one blank
// line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineSplitting,
    ::testing::Values(
        SplitCase{"EmptyFileHasNoLines", "", {}, {}},
        SplitCase{"CrLfLines", "AT\r\nAT+CFUN=1\r\nat&w\r\n", {"AT", "AT+CFUN=1", "at&w"}, {"AT", "AT+CFUN=1", "at&w"}},
        SplitCase{"LastLineWithoutEnd", "AT\nATI", {"AT", "ATI"}, {"AT", "ATI"}},
        SplitCase{"CrOnlyEndsListLinesButIsDroppedInText", "AT\rATI\r", {"AT", "ATI"}, {"ATATI"}},
        SplitCase{"BlankLinesAreEntries", "AT\r\n\r\n\r\nATI\r\n", {"AT", "", "", "ATI"}, {"AT", "", "", "ATI"}},
        SplitCase{"SingleLineEndIsOneBlankLine", "\r\n", {""}, {""}},
        SplitCase{"CtrlZEndsATextFileOnly",
                  "AT\r\n\x1A"
                  "ATI\r\n",
                  {"AT", "\x1A"
                         "ATI"},
                  {"AT"}},
        SplitCase{"CtrlZInsideALine", "AT\x1AI\r\n", {"AT\x1AI"}, {"AT"}},
        SplitCase{"LfCrIsTwoListLineEnds", "A\n\rB", {"A", "", "B"}, {"A", "B"}},
        SplitCase{"BlanksAreKept", "  AT  \r\n", {"  AT  "}, {"  AT  "}}),
    CaseTitle());

// An LF gets a CR in front of it unless one is already there; text without any LF comes back
// unchanged.
TEST(ToCrLf, SeparatesLinesWithCrLfAndKeepsTheTextOtherwise) {
    EXPECT_EQ(scripts::toCrLf(""), "");
    EXPECT_EQ(scripts::toCrLf("AT"), "AT");
    EXPECT_EQ(scripts::toCrLf("AT\nATI"), "AT\r\nATI");
    EXPECT_EQ(scripts::toCrLf("AT\n\nATI\n"), "AT\r\n\r\nATI\r\n");
    EXPECT_EQ(scripts::toCrLf("AT\r\nATI"), "AT\r\nATI") << "no CR is doubled";
}

// One input for parseDecimal, whether it must succeed, and the value it must then store.
struct NumberCase {
    const char* title;
    std::string text;
    bool ok;
    int value;
};

class DecimalFields : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DecimalFields, ParseOnlyWholeDecimalIntegers) {
    // The sentinel -12345 shows that a failed parse leaves the output untouched.
    int value = -12345;
    EXPECT_EQ(scripts::parseDecimal(GetParam().text, value), GetParam().ok);
    EXPECT_EQ(value, GetParam().ok ? GetParam().value : -12345);
}

// Leading blanks and a sign are accepted. A trailing blank, letters, a lone sign and a value
// beyond the int range fail. 2147483647, the largest int, still parses.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalFields,
                         ::testing::Values(NumberCase{"Plain", "10", true, 10}, NumberCase{"Negative", "-3", true, -3},
                                           NumberCase{"Plus", "+7", true, 7},
                                           NumberCase{"LeadingBlanks", "  5", true, 5},
                                           NumberCase{"TrailingBlank", "5 ", false, 0},
                                           NumberCase{"Empty", "", false, 0}, NumberCase{"SignOnly", "-", false, 0},
                                           NumberCase{"Letters", "1O", false, 0},
                                           NumberCase{"TooLarge", "99999999999", false, 0},
                                           NumberCase{"Largest", "2147483647", true, 2147483647}),
                         CaseTitle());

} // namespace
} // namespace scripts_test
