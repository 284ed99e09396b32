// Every final result form ends its command, with echo on and off; the row keeps the answer
// lines, the result line and its argument, and the times of the CR and of the result.
#include "Session.h"

#include <gtest/gtest.h>

#include <tuple>

namespace analyser::test {
namespace {

// One final result form: command is typed, answer follows the optional echo, and the remaining
// fields are what the finished row must hold.
struct FinalCase {
    std::string name;
    std::string command;
    std::string answer; // what the modem sends after the echo
    ResultKind kind;
    // Stored without trailing spaces: the TrailingSpaces case sends "OK  " and expects "OK".
    std::string resultLine;
    // The text after the result word, e.g. "10" from "+CME ERROR: 10" or "9600" from "CONNECT
    // 9600"; empty when nothing follows.
    std::string argument;
    Lines lines;
    bool online = false; // a data call connected
};

// Each case runs with the bool true, where the echo is sent, and false, where it is not.
class FinalResult : public ::testing::TestWithParam<std::tuple<FinalCase, bool>> {};

TEST_P(FinalResult, EndsTheCommandWithItsTimes) {
    const auto& [c, echo] = GetParam();
    Session s;
    // The CR goes at 1000, the echo at 1004 and the answer at 1250. The row must start at the CR,
    // not at the echo, and end at the result, giving 250.
    s.send(c.command + "\r", 1000);
    if (echo)
        s.answer(c.command + "\r", 1004);
    s.answer(c.answer, 1250);

    // ASSERT keeps front() from being called on an empty list.
    ASSERT_EQ(s.analyser.rows().size(), 1u);
    const Row& row = s.analyser.rows().front();
    EXPECT_EQ(row.type, RowType::Exchange);
    EXPECT_EQ(row.command, c.command);
    EXPECT_EQ(row.result, c.kind);
    EXPECT_EQ(row.resultLine, c.resultLine);
    EXPECT_EQ(row.resultArgument, c.argument);
    EXPECT_FALSE(row.numericResult);
    EXPECT_EQ(row.lines, c.lines);
    EXPECT_EQ(row.startMs, 1000);
    EXPECT_EQ(row.endMs, 1250);
    EXPECT_EQ(row.durationMs(), 250);
    // Zero means no command is left running once its result has come.
    EXPECT_EQ(s.analyser.runningId(), 0u);
    // Only the three CONNECT cases set online.
    EXPECT_EQ(s.analyser.online(), c.online);
}

// Combine crosses each case with both bool values; names get EchoOn or EchoOff, e.g. "OkEchoOn".
INSTANTIATE_TEST_SUITE_P(
    Forms, FinalResult,
    ::testing::Combine(
        ::testing::Values(
            FinalCase{"Ok", "AT", "\r\nOK\r\n", ResultKind::Ok, "OK", "", {}},
            FinalCase{
                "OkWithAnswer", "AT+CSQ", "\r\n+CSQ: 14,99\r\n\r\nOK\r\n", ResultKind::Ok, "OK", "", {"+CSQ: 14,99"}},
            FinalCase{"OkWithPlainLines",
                      "ATI",
                      "\r\nModem X\r\nRevision 1.0\r\n\r\nOK\r\n",
                      ResultKind::Ok,
                      "OK",
                      "",
                      {"Modem X", "Revision 1.0"}},
            FinalCase{"Error", "AT+XYZ", "\r\nERROR\r\n", ResultKind::Error, "ERROR", "", {}},
            FinalCase{
                "CmeNumber", "AT+CPIN?", "\r\n+CME ERROR: 10\r\n", ResultKind::CmeError, "+CME ERROR: 10", "10", {}},
            FinalCase{"CmeText",
                      "AT+CPIN?",
                      "\r\n+CME ERROR: SIM not inserted\r\n",
                      ResultKind::CmeError,
                      "+CME ERROR: SIM not inserted",
                      "SIM not inserted",
                      {}},
            FinalCase{"CmsNumber",
                      "AT+CMGR=1",
                      "\r\n+CMS ERROR: 321\r\n",
                      ResultKind::CmsError,
                      "+CMS ERROR: 321",
                      "321",
                      {}},
            FinalCase{"CmsText",
                      "AT+CMGR=1",
                      "\r\n+CMS ERROR: invalid memory index\r\n",
                      ResultKind::CmsError,
                      "+CMS ERROR: invalid memory index",
                      "invalid memory index",
                      {}},
            FinalCase{"NoCarrier", "ATD5551234", "\r\nNO CARRIER\r\n", ResultKind::NoCarrier, "NO CARRIER", "", {}},
            FinalCase{"Busy", "ATD+79161234567;", "\r\nBUSY\r\n", ResultKind::Busy, "BUSY", "", {}},
            FinalCase{"NoAnswer", "ATD+79161234567;", "\r\nNO ANSWER\r\n", ResultKind::NoAnswer, "NO ANSWER", "", {}},
            FinalCase{"NoDialtone", "ATD5551234", "\r\nNO DIALTONE\r\n", ResultKind::NoDialtone, "NO DIALTONE", "", {}},
            FinalCase{"Connect", "ATD5551234", "\r\nCONNECT\r\n", ResultKind::Connect, "CONNECT", "", {}, true},
            FinalCase{
                "ConnectRate", "ATA", "\r\nCONNECT 9600\r\n", ResultKind::Connect, "CONNECT 9600", "9600", {}, true},
            FinalCase{"ConnectPacket",
                      "ATD*99#",
                      "\r\nCONNECT 115200\r\n",
                      ResultKind::Connect,
                      "CONNECT 115200",
                      "115200",
                      {},
                      true},
            FinalCase{"TrailingSpaces", "AT", "\r\nOK  \r\n", ResultKind::Ok, "OK", "", {}},
            FinalCase{"LineFeedsOnly", "AT+CSQ", "\n+CSQ: 5,0\nOK\n", ResultKind::Ok, "OK", "", {"+CSQ: 5,0"}}),
        ::testing::Bool()),
    [](const auto& p) { return std::get<0>(p.param).name + (std::get<1>(p.param) ? "EchoOn" : "EchoOff"); });

// The V0 forms: the line that sets V0 is answered in numbers already; V1 brings words back.
struct NumericCase {
    // Runs after ATV0 has switched the analyser to numeric results; answer follows the echo of
    // command.
    std::string name;
    std::string command;
    std::string answer;
    ResultKind kind;
    Lines lines;
    // False when the result came in words, as +CME ERROR does even in numeric mode.
    bool numeric; // the result came as a number
};

class NumericResult : public ::testing::TestWithParam<NumericCase> {};

TEST_P(NumericResult, EndsTheCommandAfterV0) {
    const NumericCase& c = GetParam();
    Session s;
    // The echo is followed by "0" ended by a lone CR: the V0 line is already answered in numbers,
    // so rows[0] is a numeric Ok.
    s.send("ATV0\r", 0).answer("ATV0\r0\r", 5);
    ASSERT_TRUE(s.analyser.numericResults());
    // Sent at 100 and answered at 130, so the second row lasts 30.
    s.send(c.command + "\r", 100).answer(c.command + "\r" + c.answer, 130);
    const auto rows = s.exchanges();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].result, ResultKind::Ok);
    EXPECT_TRUE(rows[0].numericResult);
    EXPECT_EQ(rows[1].result, c.kind);
    EXPECT_EQ(rows[1].numericResult, c.numeric);
    EXPECT_EQ(rows[1].lines, c.lines);
    EXPECT_EQ(rows[1].durationMs(), 30);
    EXPECT_TRUE(s.analyser.numericResults());
}

// In the table "15" still counts as Connect. Inside the +FCLASS? and S0? answers, "1" and "000"
// are value lines kept in lines, and the "0" that follows ends the command.
INSTANTIATE_TEST_SUITE_P(
    Codes, NumericResult,
    ::testing::Values(
        NumericCase{"Ok", "AT", "0\r", ResultKind::Ok, {}, true},
        NumericCase{"OkAfterText", "AT+CSQ", "+CSQ: 14,99\r\n0\r", ResultKind::Ok, {"+CSQ: 14,99"}, true},
        NumericCase{"Connect", "ATD5551234", "1\r", ResultKind::Connect, {}, true},
        NumericCase{"NoCarrier", "ATD5551234", "3\r", ResultKind::NoCarrier, {}, true},
        NumericCase{"Error", "AT+XYZ", "4\r", ResultKind::Error, {}, true},
        NumericCase{"NoDialtone", "ATD5551234", "6\r", ResultKind::NoDialtone, {}, true},
        NumericCase{"Busy", "ATD5551234;", "7\r", ResultKind::Busy, {}, true},
        NumericCase{"NoAnswer", "ATD5551234;", "8\r", ResultKind::NoAnswer, {}, true},
        NumericCase{"MakersConnectRate", "ATD5551234", "15\r", ResultKind::Connect, {}, true},
        NumericCase{"CmeErrorInWordsKeepsNumbers", "AT+CPIN?", "+CME ERROR: 10\r", ResultKind::CmeError, {}, false},
        NumericCase{"CallCodeInOtherAnswerIsAValue", "AT+FCLASS?", "1\r\n0\r", ResultKind::Ok, {"1"}, true},
        NumericCase{"ZeroPaddedValue", "ATS0?", "000\r\n0\r", ResultKind::Ok, {"000"}, true}),
    [](const auto& p) { return p.param.name; });

TEST(NumericFormat, RingAndNoCarrierOutsideACommandAreUnsolicited) {
    Session s;
    // No echo is sent. After "0" ends ATV0 nothing is running, so "2" and "3" can only be
    // unsolicited codes.
    s.send("ATV0\r", 0).answer("0\r", 5).answer("2\r", 100).answer("3\r", 200);
    const auto codes = s.unsolicited();
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].name, "RING");
    EXPECT_EQ(codes[1].name, "NO CARRIER");
    // The NO CARRIER record keeps the raw numeric line.
    EXPECT_EQ(codes[1].lines, Lines{"3"});
}

// For each of ATV1, ATZ and AT&F, a later "0" answering ATS0? must be a value line with OK as the
// result, across three rows.
TEST(NumericFormat, V1ResetAndFactoryBringWordsBack) {
    for (const std::string back : {"ATV1", "ATZ", "AT&F"}) {
        Session s;
        s.send("ATV0\r", 0).answer("0\r", 1);
        s.send(back + "\r", 10).answer("\r\nOK\r\n", 11);
        EXPECT_FALSE(s.analyser.numericResults()) << back;
        s.send("ATS0?\r", 20).answer("\r\n0\r\n\r\nOK\r\n", 21);
        const auto rows = s.exchanges();
        ASSERT_EQ(rows.size(), 3u) << back;
        EXPECT_EQ(rows[2].lines, Lines{"0"}) << back;
        EXPECT_EQ(rows[2].resultLine, "OK") << back;
    }
}

// The V0 in a line refused with ERROR leaves words in force; the switch is taken only on a
// successful result.
TEST(NumericFormat, ARefusedV0LeavesWords) {
    Session s;
    s.send("ATV0+XYZ\r", 0).answer("\r\nERROR\r\n", 5);
    EXPECT_FALSE(s.analyser.numericResults());
    EXPECT_EQ(s.exchanges().at(0).result, ResultKind::Error);
}

} // namespace
} // namespace analyser::test
