// Whole sessions: long commands, A/, commands left without a result, data calls, stray lines,
// the rows handed out as they change, the limits and the clock.
#include "Session.h"

#include <gtest/gtest.h>

#include <map>

namespace analyser::test {
namespace {

// One scripted session and what it must leave behind. rows is the describe() text of every row the
// analyser still holds, in order. online says whether the analyser should end inside a data call.
struct SessionCase {
    std::string name;
    std::vector<Step> steps;
    Lines rows;
    bool online = false;
};

class Sessions : public ::testing::TestWithParam<SessionCase> {};

// Each case plays on a fresh session with default limits, and every row is compared in order. The
// message cases show three things: a +CMT body line is joined to its code unless the next line is
// itself a code, and a line after +CMGR is kept as message text even when it reads like a code.
TEST_P(Sessions, GiveTheseRows) {
    Session s;
    play(s, GetParam().steps);
    EXPECT_EQ(describe(s.analyser.rows()), GetParam().rows);
    EXPECT_EQ(s.analyser.online(), GetParam().online);
}

// A verbose final result with its surrounding line ends; most cases append it to an information
// line.
const std::string Ok = "\r\nOK\r\n";

// A/ repeats the command and is answered like one, even as a/ before any command or after noise. A
// command followed by another without a result is closed without one, and its late answer becomes
// unsolicited rows. After CONNECT, bytes in both directions are data until NO CARRIER or an OK to
// a lone '+++'; 'frame+++x' stays data. CONNECT after RING with no command also goes online, while
// CONNECT OK is no call. A digit answering ATV0 makes digits end commands, but after ERROR a 0 is
// only a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sessions,
    ::testing::Values(
        SessionCase{"RepeatPrefix",
                    {{'>', "AT+CSQ\r", 0},
                     {'<', "\r\n+CSQ: 14,99\r\n" + Ok, 10},
                     {'>', "A/", 1000},
                     {'<', "A/\r\n+CSQ: 15,99\r\n" + Ok, 1010}},
                    {"AT+CSQ => +CSQ: 14,99 / OK", "A/ => +CSQ: 15,99 / OK"}},
        SessionCase{"RepeatBeforeAnyCommand", {{'>', "a/", 0}, {'<', "\r\nERROR\r\n", 5}}, {"a/ => ERROR"}},
        SessionCase{"RepeatAfterNoise",
                    {{'>', "AT\r", 0}, {'<', Ok, 1}, {'>', "xA/", 9}, {'<', Ok, 10}},
                    {"AT => OK", "A/ => OK"}},
        SessionCase{"NoiseBeforeThePrefixIsSkipped",
                    {{'>', "xyAT+CSQ\r", 0}, {'<', "\r\n+CSQ: 1,0\r\n" + Ok, 5}},
                    {"AT+CSQ => +CSQ: 1,0 / OK"}},
        SessionCase{"UnansweredThenAnother",
                    {{'>', "AT+CFUN=1\r", 0}, {'>', "AT\r", 7000}, {'<', Ok, 7005}},
                    {"AT+CFUN=1 => без ответа", "AT => OK"}},
        SessionCase{"AnswerOfAnUnansweredCommandComesLate",
                    {{'>', "AT+COPS?\r", 0},
                     {'<', "\r\n+COPS: 0,0,\"MTS\"\r\n", 10},
                     {'>', "AT+CSQ\r", 20},
                     {'<', Ok, 30},
                     {'<', "\r\n+CSQ: 14,99\r\n" + Ok, 40}},
                    {"AT+COPS? => +COPS: 0,0,\"MTS\" / без ответа", "AT+CSQ => OK", "~ +CSQ: 14,99", "~ OK"}},
        SessionCase{"StrayLinesAtStart",
                    {{'<', "\r\nRDY\r\n\r\n+CFUN: 1\r\n\r\nCall Ready\r\n", 0}, {'>', "AT\r", 10}, {'<', Ok, 12}},
                    {"~ RDY", "~ +CFUN: 1", "~ Call Ready", "AT => OK"}},
        SessionCase{"CallResultsAfterAVoiceDial",
                    {{'>', "ATD+79161234567;\r", 0}, {'<', Ok, 300}, {'<', "\r\nBUSY\r\n", 9000}},
                    {"ATD+79161234567; => OK", "~ BUSY"}},
        SessionCase{"IncomingCall",
                    {{'<', "\r\nRING\r\n\r\n+CLIP: \"+79161234567\",145,,,,0\r\n", 0},
                     {'>', "ATA\r", 2000},
                     {'<', "\r\nOK\r\n", 2500},
                     {'>', "ATH\r", 9000},
                     {'<', Ok, 9100}},
                    {"~ RING", "~ +CLIP: \"+79161234567\",145,,,,0", "ATA => OK", "ATH => OK"}},
        SessionCase{"DataCallThenCarrierLost",
                    {{'>', "ATD5551234\r", 0},
                     {'<', "\r\nCONNECT 9600\r\n", 20000},
                     {'<', "data\r\nOK\r\n+CMTI: \"SM\",1\r\n> ", 21000},
                     {'>', "AT+CSQ\r", 21500},
                     {'<', "\r\nNO CARRIER\r\n", 30000},
                     {'>', "AT\r", 31000},
                     {'<', Ok, 31010}},
                    {"ATD5551234 => CONNECT 9600", "~ NO CARRIER", "AT => OK"}},
        SessionCase{"DataCallEscapedAndHungUp",
                    {{'>', "ATD5551234\r", 0},
                     {'<', "\r\nCONNECT 9600\r\n", 20000},
                     {'>', "frame+++x", 21000},
                     {'<', "OK\r\n", 21100},
                     {'>', "+++", 22000},
                     {'<', Ok, 23000},
                     {'>', "ATH\r", 24000},
                     {'<', Ok, 24100}},
                    {"ATD5551234 => CONNECT 9600", "+++ => OK", "ATH => OK"}},
        SessionCase{"StillOnline",
                    {{'>', "ATD5551234\r", 0}, {'<', "\r\nCONNECT\r\n", 100}, {'<', "\r\nOK\r\nRING\r\n", 200}},
                    {"ATD5551234 => CONNECT"},
                    true},
        SessionCase{"AnsweredAutomatically",
                    {{'<', "\r\nRING\r\n\r\nRING\r\n\r\nCONNECT 9600\r\n", 0}, {'<', "xx\r\nERROR\r\n", 100}},
                    {"~ RING", "~ RING", "~ CONNECT 9600"},
                    true},
        SessionCase{"SocketConnectIsNoCall",
                    {{'>', "AT+CIPSTART=\"TCP\",\"10.0.0.1\",80\r\n", 0},
                     {'<', Ok, 10},
                     {'<', "\r\nCONNECT OK\r\n", 900},
                     {'>', "AT\r", 1000},
                     {'<', Ok, 1010}},
                    {"AT+CIPSTART=\"TCP\",\"10.0.0.1\",80 => OK", "~ CONNECT OK", "AT => OK"}},
        SessionCase{"MessageWithoutItsBody", {{'<', "\r\n+CMT: ,22\r\n\r\nRING\r\n", 0}}, {"~ +CMT: ,22", "~ RING"}},
        SessionCase{"TextModeMessageWithBody",
                    {{'<', "\r\n+CMT: \"+79161234567\",,\"24/05/01,10:00:00+12\"\r\nSee you at 10\r\n", 0}},
                    {"~ +CMT: \"+79161234567\",,\"24/05/01,10:00:00+12\" / See you at 10"}},
        SessionCase{
            "ListedMessageTextThatLooksLikeACode",
            {{'>', "AT+CMGR=2\r", 0},
             {'<', "\r\n+CMGR: \"REC READ\",\"+79161234567\",,\"24/05/01,10:00:00+12\"\r\n+COPS: fake\r\n" + Ok, 10}},
            {"AT+CMGR=2 => +CMGR: \"REC READ\",\"+79161234567\",,\"24/05/01,10:00:00+12\" / +COPS: fake / OK"}},
        SessionCase{"RefusedV0AnsweredInNumbers",
                    {{'>', "ATV0+XYZ\r", 0}, {'<', "4\r", 5}, {'>', "AT\r", 10}, {'<', "0\r", 11}},
                    {"ATV0+XYZ => 4", "AT => 0"}},
        SessionCase{
            "RefusedV0AnsweredInWords",
            {{'>', "ATV0+XYZ\r", 0}, {'<', "\r\nERROR\r\n", 5}, {'>', "ATS0?\r", 10}, {'<', "\r\n0\r\n" + Ok, 11}},
            {"ATV0+XYZ => ERROR", "ATS0? => 0 / OK"}}),
    [](const auto& p) { return p.param.name; });

// Until a result comes, the row stays Running with a duration of -1. Codes arriving meanwhile
// become their own rows, stamped at their own times.
TEST(LongCommand, HasItsDurationFromTheTimesGiven) {
    Session s;
    // The echo returns 3 ms after the send and is not kept as a line.
    s.send("AT+COPS=?\r", 5000).answer("AT+COPS=?\r", 5003);
    s.answer("\r\n+CREG: 2\r\n", 60000).answer("\r\n+CREG: 1,\"1A2B\",\"0000C3D4\",7\r\n", 90000);
    EXPECT_EQ(s.analyser.rows().front().result, ResultKind::Running);
    EXPECT_EQ(s.analyser.rows().front().durationMs(), -1);
    s.answer("\r\n+COPS: (2,\"MTS\",\"MTS\",\"25001\",7),(1,\"Beeline\",\"Beeline\",\"25099\",2),,(0-4),(0-2)\r\n",
             185000);
    s.answer(Ok, 185001);
    // The result's time becomes endMs, so the duration is 185001 - 5000 = 180001. Only the +COPS
    // line belongs to the row.
    const Row cops = s.exchanges().at(0);
    EXPECT_EQ(cops.result, ResultKind::Ok);
    EXPECT_EQ(cops.startMs, 5000);
    EXPECT_EQ(cops.endMs, 185001);
    EXPECT_EQ(cops.durationMs(), 180001);
    EXPECT_EQ(cops.lines.size(), 1u);
    const auto codes = s.unsolicited();
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].startMs, 60000);
    EXPECT_EQ(codes[1].startMs, 90000);
}

// The A/ row names the line it repeats, without its carriage return. The +CREG line after it is
// the A/ row's own answer, so no unsolicited row appears.
TEST(Repeat, NamesTheLineItRepeatsAndOwnsItsAnswer) {
    Session s;
    s.send("AT+CREG?\r", 0).answer("\r\n+CREG: 0,1\r\n" + Ok, 5);
    s.send("A/", 100).answer("\r\n+CREG: 0,5\r\n" + Ok, 105);
    const Row repeat = s.exchanges().at(1);
    EXPECT_EQ(repeat.command, "A/");
    EXPECT_EQ(repeat.repeats, "AT+CREG?");
    EXPECT_EQ(repeat.lines, Lines{"+CREG: 0,5"});
    EXPECT_EQ(repeat.startMs, 100);
    EXPECT_TRUE(s.unsolicited().empty());
}

// Each row handed out carries its latest state; a finished command never changes again.
TEST(Changes, ComeOnceEachAndAFinishedCommandNeverEndsAgain) {
    Session s;
    s.send("AT+COPS=?\r", 0);
    // takeChanges hands out each row changed since the last call; the send alone yields the
    // running command.
    auto changes = s.analyser.takeChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].result, ResultKind::Running);
    const auto first = changes[0].id;

    s.answer("\r\n+CMTI: \"SM\",1\r\n", 10);
    changes = s.analyser.takeChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_GT(changes[0].id, first);
    EXPECT_EQ(changes[0].type, RowType::Unsolicited);

    // Sending AT closes AT+COPS=? as unanswered at the send's time, 20. AT takes the first OK, and
    // the second OK, with no command to take it, becomes an unsolicited row: three changes in all.
    s.send("AT\r", 20).answer(Ok, 30).answer(Ok, 40);
    changes = s.analyser.takeChanges();
    std::map<std::uint64_t, Row> byId;
    // The rows are keyed by id because the order of the changes is not asserted.
    for (const Row& r : changes)
        byId[r.id] = r;
    ASSERT_EQ(changes.size(), 3u); // the closed command, AT, the stray OK
    EXPECT_EQ(byId[first].result, ResultKind::Unanswered);
    EXPECT_EQ(byId[first].endMs, 20);
    // A second take with nothing new in between is empty.
    EXPECT_TRUE(s.analyser.takeChanges().empty());

    s.send("AT+CSQ\r", 50).answer("\r\n+CSQ: 1,0\r\n" + Ok, 60);
    // Later changes never bring back the closed row, whose result stays Unanswered.
    for (const Row& r : s.analyser.takeChanges())
        EXPECT_NE(r.id, first);
    EXPECT_EQ(s.analyser.rows().front().result, ResultKind::Unanswered);
}

// The limit is 3 rows. Five RINGs during a running command make 6 rows, so 3 older codes are
// dropped and the running command stays at the front.
TEST(Limits, KeepTheLastRowsAndCountTheDropped) {
    AnalyserLimits limits;
    limits.rows = 3;
    Session s(limits);
    s.send("AT+COPS=?\r", 0);
    for (int i = 0; i < 5; ++i)
        s.answer("\r\nRING\r\n", 10 + i);
    ASSERT_EQ(s.analyser.rows().size(), 3u);
    EXPECT_EQ(s.analyser.rows().front().command, "AT+COPS=?"); // the running command stays
    EXPECT_EQ(s.analyser.droppedRows(), 3u);
    // Once OK ends the command it can be dropped like any row. The next RING pushes it out,
    // bringing the count to 4.
    s.answer(Ok, 100);
    s.answer("\r\nRING\r\n", 110);
    EXPECT_EQ(s.analyser.rows().front().type, RowType::Unsolicited);
    EXPECT_EQ(s.analyser.droppedRows(), 4u);
    // Lowering the limit trims at once and keeps only the newest row, the RING at 110.
    s.analyser.setRowLimit(1);
    EXPECT_EQ(s.analyser.rows().size(), 1u);
    EXPECT_EQ(s.analyser.rows().back().startMs, 110);
}

// Lines longer than 8 bytes are cut into pieces, so 'abcdefghijk' gives two lines. These fill
// linesPerRow, so 'l' and 'm' are counted in droppedLines, and OK still ends the row.
TEST(Limits, CutLongLinesAndManyLines) {
    AnalyserLimits limits;
    limits.lineBytes = 8;
    limits.linesPerRow = 2;
    Session s(limits);
    s.send("ATI\r", 0).answer("\r\nabcdefghijk\r\nl\r\nm\r\n" + Ok, 5);
    const Row row = s.exchanges().at(0);
    EXPECT_EQ(row.lines, (Lines{"abcdefgh", "ijk"}));
    EXPECT_EQ(row.droppedLines, 2u);
    EXPECT_EQ(row.result, ResultKind::Ok);
}

// A time earlier than the last one seen is raised to it. OK at 900 counts as 1000, giving a
// duration of 0. The send at -5 counts as 1000, so OK at 1200 gives 200.
TEST(Clock, TimesNeverGoBack) {
    Session s;
    s.send("AT\r", 1000).answer(Ok, 900);
    s.send("AT+CSQ\r", -5).answer(Ok, 1200);
    const auto rows = s.exchanges();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].endMs, 1000);
    EXPECT_EQ(rows[0].durationMs(), 0);
    EXPECT_EQ(rows[1].startMs, 1000);
    EXPECT_EQ(rows[1].durationMs(), 200);
}

// clearRows keeps only the running command, which still takes its result afterwards. Rows cleared
// this way are not counted as dropped.
TEST(Clear, KeepsOnlyTheRunningCommand) {
    Session s;
    s.send("AT\r", 0).answer(Ok, 1).answer("\r\nRING\r\n", 2).send("AT+COPS=?\r", 3);
    s.analyser.clearRows();
    ASSERT_EQ(s.analyser.rows().size(), 1u);
    EXPECT_EQ(s.analyser.rows().front().command, "AT+COPS=?");
    s.answer(Ok, 9);
    EXPECT_EQ(s.analyser.rows().front().result, ResultKind::Ok);
    EXPECT_EQ(s.analyser.droppedRows(), 0u);
}

} // namespace
} // namespace analyser::test
