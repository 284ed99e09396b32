/*
 * Checks ClassifyResult, which reads one line as a final result or not, in verbose or numeric
 * mode, plus the helpers that group and name result kinds. Each case's expected numeric flag is
 * derived from the line itself. Kind and argument are checked only when the line is a result.
 */
#include "analyser/ResultCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace analyser::test {
namespace {

struct ResultCase {
    std::string line;
    bool numericMode;
    bool isResult;
    ResultKind kind = ResultKind::Ok;
    std::string argument;
};

class ResultLine : public ::testing::TestWithParam<ResultCase> {};

TEST_P(ResultLine, IsReadAsItsFinalResult) {
    const ResultCase& c = GetParam();
    const auto r = ClassifyResult(c.line, c.numericMode);
    ASSERT_EQ(r.has_value(), c.isResult) << c.line;
    if (!r)
        return;
    EXPECT_EQ(r->kind, c.kind) << c.line;
    EXPECT_EQ(r->argument, c.argument) << c.line;
    // A line of digits only must be marked numeric: "0" is, "OK" is not.
    const bool digits = c.line.find_first_not_of("0123456789") == std::string::npos;
    EXPECT_EQ(r->numeric, digits) << c.line;
}

// Words must match exactly in upper case, and "NO DIAL TONE" is also accepted. The argument is
// whatever follows the colon or CONNECT, even without a space as in "+CME ERROR:3". RING and a
// bare "0" are no result outside numeric mode. Names are built from the index because the lines
// hold spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Verbose, ResultLine,
    ::testing::Values(
        ResultCase{"OK", false, true, ResultKind::Ok, ""}, ResultCase{"ERROR", false, true, ResultKind::Error, ""},
        ResultCase{"+CME ERROR: 10", false, true, ResultKind::CmeError, "10"},
        ResultCase{"+CME ERROR: SIM not inserted", false, true, ResultKind::CmeError, "SIM not inserted"},
        ResultCase{"+CME ERROR:3", false, true, ResultKind::CmeError, "3"},
        ResultCase{"+CMS ERROR: 304", false, true, ResultKind::CmsError, "304"},
        ResultCase{"+CMS ERROR: invalid PDU mode parameter", false, true, ResultKind::CmsError,
                   "invalid PDU mode parameter"},
        ResultCase{"NO CARRIER", false, true, ResultKind::NoCarrier, ""},
        ResultCase{"BUSY", false, true, ResultKind::Busy, ""},
        ResultCase{"NO ANSWER", false, true, ResultKind::NoAnswer, ""},
        ResultCase{"NO DIALTONE", false, true, ResultKind::NoDialtone, ""},
        ResultCase{"NO DIAL TONE", false, true, ResultKind::NoDialtone, ""},
        ResultCase{"CONNECT", false, true, ResultKind::Connect, ""},
        ResultCase{"CONNECT 9600", false, true, ResultKind::Connect, "9600"},
        ResultCase{"CONNECT 115200/RLP", false, true, ResultKind::Connect, "115200/RLP"},
        ResultCase{"OK", true, true, ResultKind::Ok, ""}, // verbose forms count after ATV0 too
        ResultCase{"OKAY", false, false, ResultKind::Ok, ""}, ResultCase{"CONNECTED", false, false, ResultKind::Ok, ""},
        ResultCase{"+CME ERRORS: 1", false, false, ResultKind::Ok, ""},
        ResultCase{"+CSQ: 14,99", false, false, ResultKind::Ok, ""},
        ResultCase{"RING", false, false, ResultKind::Ok, ""}, ResultCase{"0", false, false, ResultKind::Ok, ""},
        ResultCase{"ok", false, false, ResultKind::Ok, ""}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// The codes accepted in this table are 0, 1, 3 to 8 and 10; "2" is rejected, and so are "000",
// "1234" and "0 " with its trailing space.
INSTANTIATE_TEST_SUITE_P(
    Numeric, ResultLine,
    ::testing::Values(
        ResultCase{"0", true, true, ResultKind::Ok, ""}, ResultCase{"1", true, true, ResultKind::Connect, ""},
        ResultCase{"2", true, false, ResultKind::Ok, ""}, // RING is unsolicited
        ResultCase{"3", true, true, ResultKind::NoCarrier, ""}, ResultCase{"4", true, true, ResultKind::Error, ""},
        ResultCase{"5", true, true, ResultKind::Connect, ""}, // a maker's CONNECT <rate>
        ResultCase{"6", true, true, ResultKind::NoDialtone, ""}, ResultCase{"7", true, true, ResultKind::Busy, ""},
        ResultCase{"8", true, true, ResultKind::NoAnswer, ""}, ResultCase{"10", true, true, ResultKind::Connect, ""},
        ResultCase{"000", true, false, ResultKind::Ok, ""}, // the value of ATS0?
        ResultCase{"1234", true, false, ResultKind::Ok, ""}, ResultCase{"0 ", true, false, ResultKind::Ok, ""}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

// CONNECT and the four unconnected call endings are call progress and never errors; the three
// error kinds are errors only; Ok is neither.
TEST(ResultGroups, CallProgressAndErrorsAreTheirOwnGroups) {
    for (ResultKind k :
         {ResultKind::Connect, ResultKind::NoCarrier, ResultKind::Busy, ResultKind::NoAnswer, ResultKind::NoDialtone}) {
        EXPECT_TRUE(IsCallProgress(k));
        EXPECT_FALSE(IsError(k));
    }
    for (ResultKind k : {ResultKind::Error, ResultKind::CmeError, ResultKind::CmsError}) {
        EXPECT_TRUE(IsError(k));
        EXPECT_FALSE(IsCallProgress(k));
    }
    EXPECT_FALSE(IsCallProgress(ResultKind::Ok));
    EXPECT_FALSE(IsError(ResultKind::Ok));
}

// Kinds with no result line of their own get fixed Russian texts, while NoCarrier is named by its
// result word.
TEST(ResultGroups, EndingsWithoutAResultLineHaveRussianNames) {
    EXPECT_EQ(ResultKindText(ResultKind::Unanswered), "без ответа");
    EXPECT_EQ(ResultKindText(ResultKind::Cancelled), "отменено");
    EXPECT_EQ(ResultKindText(ResultKind::Running), "выполняется");
    EXPECT_EQ(ResultKindText(ResultKind::NoCarrier), "NO CARRIER");
}

} // namespace
} // namespace analyser::test
