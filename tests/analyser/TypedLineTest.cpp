/*
 * Checks TypedLine, which rebuilds, one sent byte at a time, the line the modem sees, holding at
 * most the number of characters given to its constructor. feed() edits the line and returns an
 * event when a carriage return ends a non-empty line or A/ is typed. Ended lines are kept so that
 * takeEcho() can match pieces of the modem's echo in order. echoOver() ends the echo of lines
 * already ended but not of the one still being typed. ApplyBackspaces does the same editing on a
 * string that has already been received.
 */
#include "analyser/TypedLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace analyser::test {
namespace {

// events holds only what feed() returned other than None, in the order it was returned.
struct TypingCase {
    std::string name;
    std::string typed;
    std::string text;
    bool ended;
    std::vector<TypedLine::Event> events; // the events other than None, in order
};

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, EditsTheLineAsTheModemDoes) {
    const TypingCase& c = GetParam();
    // Capacity 16: in LongLineCut the first 16 characters of the AT+CMGS line are kept, the rest
    // are dropped, and the carriage return still ends the line.
    TypedLine line(16);
    std::vector<TypedLine::Event> events;
    for (char ch : c.typed)
        if (const auto e = line.feed(ch); e != TypedLine::Event::None)
            events.push_back(e);
    EXPECT_EQ(line.text(), c.text);
    EXPECT_EQ(line.ended(), c.ended);
    EXPECT_EQ(events, c.events);
}

using E = TypedLine::Event;

// A/ or a/ ends a line at once with Repeat, even after noise, but after 'AT+X=' it stays text. An
// empty line ends without an event. Line feed, 0x01 and 0x7F are ignored. text() shows the last
// line, ATI in TwoLines.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    ::testing::Values(TypingCase{"Plain", "AT+CSQ\r", "AT+CSQ", true, {E::Ended}},
                      TypingCase{"Unended", "AT+C", "AT+C", false, {}},
                      TypingCase{"Backspace", "AT+CX\bSQ\r", "AT+CSQ", true, {E::Ended}},
                      TypingCase{"BackspaceAtStart", "\b\bAT\r", "AT", true, {E::Ended}},
                      TypingCase{"ControlsIgnored", "A\x01T\n\x7F\r", "AT", true, {E::Ended}},
                      TypingCase{"EmptyLinesNoEvent", "\r\r", "", true, {}},
                      TypingCase{"Repeat", "A/", "A/", true, {E::Repeat}},
                      TypingCase{"RepeatAfterNoise", "xxa/", "xxa/", true, {E::Repeat}},
                      TypingCase{"SlashInACommand", "AT+X=A/", "AT+X=A/", false, {}},
                      TypingCase{"TwoLines", "AT\rATI\r", "ATI", true, {E::Ended, E::Ended}},
                      TypingCase{"LongLineCut", "AT+CMGS=\"+79161234567\"\r", "AT+CMGS=\"+791612", true, {E::Ended}}),
    [](const auto& p) { return p.param.name; });

TEST(TypedEcho, IsTakenInPiecesInOrder) {
    TypedLine line(64);
    for (char ch : std::string("AT+CSQ\r"))
        line.feed(ch);
    // Each piece must continue where the last match stopped, and an empty piece never matches.
    EXPECT_TRUE(line.takeEcho("AT+C"));
    EXPECT_FALSE(line.takeEcho("AT+C")); // that part was echoed already
    EXPECT_TRUE(line.takeEcho("SQ"));
    EXPECT_FALSE(line.takeEcho("SQ"));
    EXPECT_FALSE(line.takeEcho(""));
}

TEST(TypedEcho, OfALaterLineEndsTheEchoOfEarlierOnes) {
    TypedLine line(64);
    for (char ch : std::string("ATI\rATE1\r"))
        line.feed(ch);
    // Matching ATE1 passes over ATI, so ATI's echo can no longer be taken.
    EXPECT_TRUE(line.takeEcho("ATE1"));
    EXPECT_FALSE(line.takeEcho("ATI"));
}

TEST(TypedEcho, EndsWithAnAnswerButNotForTheLineBeingTyped) {
    TypedLine line(64);
    for (char ch : std::string("AT+COPS=?\rAT"))
        line.feed(ch);
    line.echoOver();
    EXPECT_FALSE(line.takeEcho("AT+COPS=?"));
    EXPECT_TRUE(line.takeEcho("AT"));
    line.addLine("AT+CSQ");
    EXPECT_TRUE(line.ended());
    EXPECT_TRUE(line.takeEcho("AT+CSQ"));
}

// Nine lines are fed and only eight are remembered, so AT0 is gone while AT1 remains.
TEST(TypedEcho, RemembersTheLastEightLines) {
    TypedLine line(64);
    for (int i = 0; i < 9; ++i)
        for (char ch : "AT" + std::to_string(i) + "\r")
            line.feed(ch);
    EXPECT_FALSE(line.takeEcho("AT0"));
    EXPECT_TRUE(line.takeEcho("AT1"));
}

TEST(Backspaces, TakeBackTheCharacterBefore) {
    EXPECT_EQ(ApplyBackspaces("AT+CX\b \bSQ"), "AT+CSQ");
    EXPECT_EQ(ApplyBackspaces("\b\bA"), "A");
    EXPECT_EQ(ApplyBackspaces("AB\b\b\b"), "");
}

} // namespace
} // namespace analyser::test
