// Reading the device simulator's script files.
#include "ScriptFile.h"

#include <gtest/gtest.h>

namespace simtest {
namespace {

using namespace std::chrono_literals;
using zelsim::Piece;

// Pieces are compared as pairs of delay and bytes, so a mismatch prints readably.
struct ScriptCase {
    const char* name;
    std::string text;
    std::vector<std::pair<int, std::string>> pieces; // delay in ms, bytes
};

class ScriptText : public testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptText, BecomesPieces) {
    const auto& c = GetParam();
    std::vector<Piece> pieces;
    std::string error;
    ASSERT_TRUE(zelsim::parseScript(c.text, pieces, error)) << error;
    std::vector<std::pair<int, std::string>> got;
    for (const auto& p : pieces)
        got.emplace_back(static_cast<int>(p.delay.count()), p.bytes);
    EXPECT_EQ(got, c.pieces);
}

// A sleep delays the next piece, and sleeps add up: 100 + 50 = 150. raw sends no line end. A
// trailing sleep becomes an empty piece that keeps the 300ms pause. The escape row has a length of
// 8 so its NUL byte stays in the string. Only a # at the start of a line starts a comment.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptText,
    testing::Values(ScriptCase{"MessageGetsCrLf", "ZEL> LINE 1 <ZEL", {{0, "ZEL> LINE 1 <ZEL\r\n"}}},
                    ScriptCase{"SleepDelaysTheNextLine", "A\nsleep 250\nB\n", {{0, "A\r\n"}, {250, "B\r\n"}}},
                    ScriptCase{"SleepsAddUp", "sleep 100\nsleep 50\nB\n", {{150, "B\r\n"}}},
                    ScriptCase{"RawHasNoLineEnd", "raw ZEL> LINE 1 <Z\nEL\n", {{0, "ZEL> LINE 1 <Z"}, {0, "EL\r\n"}}},
                    ScriptCase{"Escapes", "raw a\\tb\\x00\\xff\\\\\\r\\n", {{0, std::string("a\tb\0\xff\\\r\n", 8)}}},
                    ScriptCase{"CommentsBlankLinesAndCrLfFiles",
                               "# x\r\n\r\nA\r\n  # not a comment\n",
                               {{0, "A\r\n"}, {0, "  # not a comment\r\n"}}},
                    ScriptCase{"PauseAtTheEndIsKept", "A\nsleep 300\n", {{0, "A\r\n"}, {300, ""}}},
                    ScriptCase{"Empty", "", {}}),
    [](const auto& p) { return std::string(p.param.name); });

class BadScript : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(BadScript, IsRefusedNamingTheLine) {
    std::vector<Piece> pieces;
    std::string error;
    EXPECT_FALSE(zelsim::parseScript(std::string("ZEL> LINE 1 <ZEL\n") + GetParam().second, pieces, error));
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadScript,
    testing::Values(std::pair{"SleepWithoutTime", "sleep \n"}, std::pair{"NegativeSleep", "sleep -5\n"},
                    std::pair{"SleepNotANumber", "sleep 1s\n"}, std::pair{"UnknownEscape", "raw \\q\n"},
                    std::pair{"ShortHexEscape", "ZEL\\x4\n"}, std::pair{"LoneBackslash", "ZEL\\\n"}),
    [](const auto& p) { return std::string(p.param.first); });

// After five calls the one-shot source has given A and B and then nothing more. The looping source
// wraps back to the start and gives A, B, A, B, A.
TEST(ScriptSource, PlaysOnceOrInALoop) {
    std::vector<Piece> pieces = {{0ms, "A"}, {10ms, "B"}};
    zelsim::ScriptSource once(pieces, false), loop(pieces, true);
    std::string a, b;
    for (int i = 0; i < 5; ++i) {
        if (auto p = once.next())
            a += p->bytes;
        if (auto p = loop.next())
            b += p->bytes;
    }
    EXPECT_EQ(a, "AB");
    EXPECT_EQ(b, "ABABA");
}

} // namespace
} // namespace simtest
