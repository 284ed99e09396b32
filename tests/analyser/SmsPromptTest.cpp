// AT+CMGS/+CMGW: the "> " prompt, the text up to Ctrl-Z or Esc as the row's body, the echo of
// the text dropped, and the row ending at the result after the text.
#include "Session.h"

#include <gtest/gtest.h>

namespace analyser::test {
namespace {

// Ctrl-Z (0x1A) ends the text and sends it; Esc (0x1B) ends it and abandons it.
const std::string CtrlZ = "\x1A";
const std::string Esc = "\x1B";
// This is sent as the text after AT+CMGS=19 and echoed back unchanged; only the dropping of that
// echo is checked.
const std::string Pdu = "0011000B919761214365F70000AA05E8329BFD06"; // "hello" to +79161234567

// body is the text kept for the row and end is what ended it. promptMs is the time of the answer
// carrying '> ', and bodyEndMs the time of the send carrying Ctrl-Z or Esc. Both times are -1, and
// end is None, when no prompt came.
struct PromptCase {
    std::string name;
    std::vector<Step> steps;
    Lines rows;
    std::string body;
    BodyEnd end;
    std::int64_t promptMs;
    std::int64_t bodyEndMs;
};

class SmsText : public ::testing::TestWithParam<PromptCase> {};

// An OK after Esc ends the row as OK, even when the text itself reads OK. An Esc answered only by
// echo is closed with the cancelled ending once the next command is sent. A refusal before any
// prompt leaves no body, and text typed after it is not taken as one.
TEST_P(SmsText, BelongsToItsCommand) {
    const PromptCase& c = GetParam();
    Session s;
    play(s, c.steps);
    // Rows are compared first, so an echo left behind as a line, or a code swallowed into the row,
    // fails here.
    EXPECT_EQ(describe(s.analyser.rows()), c.rows);
    ASSERT_FALSE(s.exchanges().empty());
    // The first exchange is the send command in every case, even when a code row follows it.
    const Row row = s.exchanges().front();
    EXPECT_EQ(row.body, c.body);
    EXPECT_EQ(row.bodyEnd, c.end);
    EXPECT_EQ(row.promptMs, c.promptMs);
    EXPECT_EQ(row.bodyEndMs, c.bodyEndMs);
    EXPECT_FALSE(row.bodyTruncated);
}

// The send command, which starts each case with a carriage return and, when echoed, comes back
// before the prompt.
const std::string Send = "AT+CMGS=\"+79161234567\"";

// The echo of the text is matched against what was sent and dropped, whether it comes whole, split
// by a code, or not at all. In CyrillicText it even carries the Ctrl-Z back. In
// SentBeforeThePromptCame the prompt time is the answer's, 1500, while the text's end keeps its
// send time, 0. TwoLinesPromptedTwice keeps the carriage return between the lines in the body.
// BackspaceInText keeps the edited text, and its echo matches once its backspaces are applied. A
// text reading OK is not taken as the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, SmsText,
    ::testing::Values(
        PromptCase{"TextModeEchoOn",
                   {{'>', Send + "\r", 0},
                    {'<', Send + "\r\r\n> ", 20},
                    {'>', "Hello" + CtrlZ, 500},
                    {'<', "Hello\r\n+CMGS: 5\r\n\r\nOK\r\n", 3500}},
                   {Send + " => +CMGS: 5 / OK"},
                   "Hello",
                   BodyEnd::CtrlZ,
                   20,
                   500},
        PromptCase{"TextModeEchoOff",
                   {{'>', Send + "\r", 0},
                    {'<', "\r\n> ", 20},
                    {'>', "Hello" + CtrlZ, 500},
                    {'<', "\r\n+CMGS: 5\r\n\r\nOK\r\n", 3500}},
                   {Send + " => +CMGS: 5 / OK"},
                   "Hello",
                   BodyEnd::CtrlZ,
                   20,
                   500},
        PromptCase{"CyrillicText",
                   {{'>', Send + "\r", 0},
                    {'<', Send + "\r\r\n> ", 20},
                    {'>', "\xCF\xF0\xE8\xE2\xE5\xF2" + CtrlZ, 500},
                    {'<', "\xCF\xF0\xE8\xE2\xE5\xF2\x1A\r\n+CMGS: 6\r\n\r\nOK\r\n", 900}},
                   {Send + " => +CMGS: 6 / OK"},
                   "\xCF\xF0\xE8\xE2\xE5\xF2",
                   BodyEnd::CtrlZ,
                   20,
                   500},
        PromptCase{"PduMode",
                   {{'>', "AT+CMGS=19\r", 0},
                    {'<', "AT+CMGS=19\r\r\n> ", 15},
                    {'>', Pdu + CtrlZ, 40},
                    {'<', Pdu + "\r\n+CMGS: 7\r\n\r\nOK\r\n", 2000}},
                   {"AT+CMGS=19 => +CMGS: 7 / OK"},
                   Pdu,
                   BodyEnd::CtrlZ,
                   15,
                   40},
        PromptCase{"TwoLinesPromptedTwice",
                   {{'>', Send + "\r", 0},
                    {'<', Send + "\r\r\n> ", 10},
                    {'>', "Line one\r", 100},
                    {'<', "Line one\r\n> ", 110},
                    {'>', "Line two" + CtrlZ, 200},
                    {'<', "Line two\r\n+CMGS: 9\r\n\r\nOK\r\n", 900}},
                   {Send + " => +CMGS: 9 / OK"},
                   "Line one\rLine two",
                   BodyEnd::CtrlZ,
                   10,
                   200},
        PromptCase{"SentBeforeThePromptCame",
                   {{'>', Send + "\rHello" + CtrlZ, 0}, {'<', Send + "\r\r\n> Hello\r\n+CMGS: 6\r\n\r\nOK\r\n", 1500}},
                   {Send + " => +CMGS: 6 / OK"},
                   "Hello",
                   BodyEnd::CtrlZ,
                   1500,
                   0},
        PromptCase{"TextThatReadsOk",
                   {{'>', Send + "\r", 0},
                    {'<', Send + "\r\r\n> ", 10},
                    {'>', "OK" + CtrlZ, 100},
                    {'<', "OK\r\n+CMGS: 10\r\n\r\nOK\r\n", 900}},
                   {Send + " => +CMGS: 10 / OK"},
                   "OK",
                   BodyEnd::CtrlZ,
                   10,
                   100},
        PromptCase{"BackspaceInText",
                   {{'>', Send + "\r", 0},
                    {'<', Send + "\r\r\n> ", 10},
                    {'>', "Helo\blo" + CtrlZ, 100},
                    {'<', "Helo\b \blo\r\n+CMGS: 11\r\n\r\nOK\r\n", 900}},
                   {Send + " => +CMGS: 11 / OK"},
                   "Hello",
                   BodyEnd::CtrlZ,
                   10,
                   100},
        PromptCase{"WriteToMemory",
                   {{'>', "AT+CMGW\r", 0},
                    {'<', "AT+CMGW\r\r\n> ", 10},
                    {'>', "Note" + CtrlZ, 100},
                    {'<', "Note\r\n+CMGW: 4\r\n\r\nOK\r\n", 300}},
                   {"AT+CMGW => +CMGW: 4 / OK"},
                   "Note",
                   BodyEnd::CtrlZ,
                   10,
                   100},
        PromptCase{"CodeWhileTheTextIsTyped",
                   {{'>', Send + "\r", 0},
                    {'<', Send + "\r\r\n> ", 10},
                    {'>', "Hel", 100},
                    {'<', "Hel\r\n+CMTI: \"SM\",3\r\n", 150},
                    {'>', "lo" + CtrlZ, 200},
                    {'<', "lo\r\n+CMGS: 12\r\n\r\nOK\r\n", 900}},
                   {Send + " => +CMGS: 12 / OK", "~ +CMTI: \"SM\",3"},
                   "Hello",
                   BodyEnd::CtrlZ,
                   10,
                   200},
        PromptCase{"EchoCutByACodeAfterTheText",
                   {{'>', Send + "\r", 0},
                    {'<', Send + "\r\r\n> ", 10},
                    {'>', "Hello" + CtrlZ, 100},
                    {'<', "Hel\r\n+CMTI: \"SM\",3\r\nlo\r\n+CMGS: 13\r\n\r\nOK\r\n", 900}},
                   {Send + " => +CMGS: 13 / OK", "~ +CMTI: \"SM\",3"},
                   "Hello",
                   BodyEnd::CtrlZ,
                   10,
                   100},
        PromptCase{"NetworkRefuses",
                   {{'>', Send + "\r", 0},
                    {'<', Send + "\r\r\n> ", 10},
                    {'>', "Hello" + CtrlZ, 100},
                    {'<', "Hello\r\n+CMS ERROR: 331\r\n", 5000}},
                   {Send + " => +CMS ERROR: 331"},
                   "Hello",
                   BodyEnd::CtrlZ,
                   10,
                   100},
        PromptCase{
            "EscapeAnsweredOk",
            {{'>', Send + "\r", 0}, {'<', Send + "\r\r\n> ", 10}, {'>', "Hel" + Esc, 100}, {'<', "Hel\r\nOK\r\n", 120}},
            {Send + " => OK"},
            "Hel",
            BodyEnd::Escape,
            10,
            100},
        PromptCase{
            "EscapeAfterTextThatReadsOk",
            {{'>', Send + "\r", 0}, {'<', Send + "\r\r\n> ", 10}, {'>', "OK" + Esc, 100}, {'<', "OK\r\nOK\r\n", 120}},
            {Send + " => OK"},
            "OK",
            BodyEnd::Escape,
            10,
            100},
        PromptCase{"EscapeUnansweredIsCancelled",
                   {{'>', Send + "\r", 0},
                    {'<', Send + "\r\r\n> ", 10},
                    {'>', "Hel" + Esc, 100},
                    {'<', "Hel", 110},
                    {'>', "AT\r", 2000},
                    {'<', "\r\nAT\r\r\nOK\r\n", 2010}},
                   {Send + " => отменено", "AT => OK"},
                   "Hel",
                   BodyEnd::Escape,
                   10,
                   100},
        PromptCase{"RefusedBeforeThePrompt",
                   {{'>', Send + "\r", 0},
                    {'<', Send + "\r\r\n+CMS ERROR: 302\r\n", 10},
                    {'>', "Hello" + CtrlZ + "AT\r", 100},
                    {'<', "\r\nOK\r\n", 110}},
                   {Send + " => +CMS ERROR: 302", "AT => OK"},
                   "",
                   BodyEnd::None,
                   -1,
                   -1},
        PromptCase{"CommandTypedInsteadOfTextBeforeAnyPrompt",
                   {{'>', Send + "\r", 0}, {'>', "AT+CSQ\r", 5000}, {'<', "\r\n+CSQ: 14,99\r\n\r\nOK\r\n", 5010}},
                   {Send + " => без ответа", "AT+CSQ => +CSQ: 14,99 / OK"},
                   "",
                   BodyEnd::None,
                   -1,
                   -1}),
    [](const auto& p) { return p.param.name; });

// bodyBytes = 8 keeps the first 8 of the 16 text bytes and sets bodyTruncated. The Ctrl-Z past the
// cut is still seen, so the end kind and the OK result are unchanged.
TEST(SmsTextLimit, KeepsTheStartOfALongTextAndSaysSo) {
    AnalyserLimits limits;
    limits.bodyBytes = 8;
    Session s(limits);
    s.send(Send + "\r", 0).answer("\r\n> ", 1).send("0123456789ABCDEF" + CtrlZ, 2).answer("\r\nOK\r\n", 3);
    const Row row = s.exchanges().at(0);
    EXPECT_EQ(row.body, "01234567");
    EXPECT_TRUE(row.bodyTruncated);
    EXPECT_EQ(row.bodyEnd, BodyEnd::CtrlZ);
    EXPECT_EQ(row.result, ResultKind::Ok);
}

} // namespace
} // namespace analyser::test
