// The modem's echo of what was typed is dropped, however it arrives: whole, in pieces, typed
// key by key, edited with backspaces, cut by an unsolicited code; with echo off nothing is lost.
#include "Session.h"

#include <gtest/gtest.h>

namespace analyser::test {
namespace {

// One scenario: the steps are fed in order to a fresh Session, and rows is the expected describe()
// output of the rows it builds.
struct EchoCase {
    std::string name;
    std::vector<Step> steps;
    Lines rows;
};

class Echo : public ::testing::TestWithParam<EchoCase> {};

TEST_P(Echo, IsDroppedFromTheAnswer) {
    Session s;
    play(s, GetParam().steps);
    EXPECT_EQ(describe(s.analyser.rows()), GetParam().rows);
}

// Builds alternating steps: character i of line is typed at i*100 and character i of echo arrives
// 3 later, so "AT\r" gives steps at 0, 3, 100, 103, 200 and 203. echo is read at the same index,
// so it needs at least as many characters as line.
std::vector<Step> typedKeyByKey(const std::string& line, const std::string& echo) {
    std::vector<Step> steps;
    for (std::size_t i = 0; i < line.size(); ++i) {
        steps.push_back({'>', line.substr(i, 1), static_cast<std::int64_t>(i * 100)});
        steps.push_back({'<', echo.substr(i, 1), static_cast<std::int64_t>(i * 100 + 3)});
    }
    return steps;
}

// Returns steps with more appended, so a case stays a single expression.
std::vector<Step> then(std::vector<Step> steps, const std::vector<Step>& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

// A RING arriving between the halves of a typed line becomes its own "~ RING" row before the
// exchange. A line that is not a command makes no row. An answer equal to the command is kept
// after its echo. An "AT" typed while +COPS=? still runs joins the later "+CSQ" into one command.
INSTANTIATE_TEST_SUITE_P(
    Cases, Echo,
    ::testing::Values(
        EchoCase{"Whole",
                 {{'>', "AT+CSQ\r", 0}, {'<', "AT+CSQ\r\r\n+CSQ: 14,99\r\n\r\nOK\r\n", 5}},
                 {"AT+CSQ => +CSQ: 14,99 / OK"}},
        EchoCase{
            "Off", {{'>', "AT+CSQ\r", 0}, {'<', "\r\n+CSQ: 14,99\r\n\r\nOK\r\n", 5}}, {"AT+CSQ => +CSQ: 14,99 / OK"}},
        EchoCase{"LowerCase",
                 {{'>', "at+csq\r", 0}, {'<', "at+csq\r\r\n+CSQ: 14,99\r\n\r\nOK\r\n", 5}},
                 {"at+csq => +CSQ: 14,99 / OK"}},
        EchoCase{"TypedKeyByKey",
                 then(typedKeyByKey("AT+CSQ\r", "AT+CSQ\r"), {{'<', "\r\n+CSQ: 14,99\r\n\r\nOK\r\n", 900}}),
                 {"AT+CSQ => +CSQ: 14,99 / OK"}},
        EchoCase{"BackspaceEchoedAsBackspaceSpaceBackspace",
                 {{'>', "AT+CX\bSQ\r", 0}, {'<', "AT+CX\b \bSQ\r\r\n+CSQ: 14,99\r\n\r\nOK\r\n", 5}},
                 {"AT+CSQ => +CSQ: 14,99 / OK"}},
        EchoCase{"BackspaceKeyByKey",
                 then(typedKeyByKey("AT+CX\bSQ\r", "AT+CX\bSQ\r"), {{'<', "\r\nOK\r\n", 900}}),
                 {"AT+CSQ => OK"}},
        EchoCase{"CutByACodeWhileTyping",
                 {{'>', "AT+C", 0},
                  {'<', "AT+C", 1},
                  {'<', "\r\nRING\r\n", 2},
                  {'>', "SQ\r", 3},
                  {'<', "SQ\r\r\n+CSQ: 14,99\r\n\r\nOK\r\n", 4}},
                 {"~ RING", "AT+CSQ => +CSQ: 14,99 / OK"}},
        EchoCase{"TextThatIsNoCommand", {{'>', "hello\r", 0}, {'<', "hello\r", 5}}, {}},
        EchoCase{"EmptyLinesIgnored", {{'>', "\r\r\nAT\r", 0}, {'<', "\r\r\nAT\r\r\nOK\r\n", 5}}, {"AT => OK"}},
        EchoCase{"AnswerEqualToTheCommandAfterTheEcho",
                 {{'>', "ATI\r", 0}, {'<', "ATI\r\r\nATI\r\n\r\nOK\r\n", 5}},
                 {"ATI => ATI / OK"}},
        EchoCase{"NextLineTypedWhileACommandRuns",
                 {{'>', "AT+COPS=?\r", 0},
                  {'<', "AT+COPS=?\r", 1},
                  {'>', "AT", 100},
                  {'<', "AT", 101},
                  {'<', "\r\n+COPS: (2,\"MTS\",\"MTS\",\"25001\",2)\r\n\r\nOK\r\n", 5000},
                  {'>', "+CSQ\r", 6000},
                  {'<', "+CSQ\r\r\n+CSQ: 14,99\r\n\r\nOK\r\n", 6001}},
                 {"AT+COPS=? => +COPS: (2,\"MTS\",\"MTS\",\"25001\",2) / OK", "AT+CSQ => +CSQ: 14,99 / OK"}}),
    [](const auto& p) { return p.param.name; });

// The echo and the answer cut into two reads at every byte.
TEST(EchoSplit, IsDroppedWhereverTheReadsAreCut) {
    const std::string modem = "AT+CMGR=1\r\r\n+CMGR: 0,,24\r\n0791\r\n\r\nOK\r\n";
    // cut runs from 0 to the full length, so an empty first read and an empty second read are both
    // tried.
    for (std::size_t cut = 0; cut <= modem.size(); ++cut) {
        Session s;
        s.send("AT+CMGR=1\r", 0).answerInReads(modem, {cut}, 10);
        // Each cut must give the same single row; the stream names the failing cut.
        EXPECT_EQ(describe(s.analyser.rows()), Lines{"AT+CMGR=1 => +CMGR: 0,,24 / 0791 / OK"}) << "cut " << cut;
    }
}

} // namespace
} // namespace analyser::test
