/*
 * Checks LineSplitter, which turns reads of raw bytes into lines for a LineSink and keeps an
 * unended line as partial(). Recorder keeps each line and, when it takes an offered prompt, a
 * "<prompt>" marker, so the order of prompt and lines can be compared. The table cases are fed in
 * every two-read split and byte by byte. Further tests check the length limit and where prompts
 * are offered.
 */
#include "analyser/LineSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace analyser::test {
namespace {

class Recorder final : public LineSink {
  public:
    void lineReceived(std::string_view line) override { lines.emplace_back(line); }
    // Counts each offer; returning false leaves the bytes as text, as PromptRefused shows with ">
    // x".
    bool promptOffered() override {
        ++offers;
        if (takePrompt)
            lines.emplace_back("<prompt>");
        return takePrompt;
    }
    std::vector<std::string> lines;
    bool takePrompt = false;
    int offers = 0;
};

struct SplitCase {
    std::string name;
    std::string bytes;
    bool takePrompt;
    std::vector<std::string> lines;
    std::string partial;
};

class Split : public ::testing::TestWithParam<SplitCase> {};

// Every way of cutting the bytes in two reads, and byte by byte, gives the same lines.
TEST_P(Split, GivesTheSameLinesWhereverTheReadsEnd) {
    const SplitCase& c = GetParam();
    // One value past the length selects the byte-by-byte run; a 5-byte case tries cuts 0 to 5 and
    // then five one-byte reads.
    for (std::size_t cut = 0; cut <= c.bytes.size() + 1; ++cut) {
        Recorder sink;
        sink.takePrompt = c.takePrompt;
        // A limit of 100 stays above every line in the table, so no line is cut by length here.
        LineSplitter splitter(100);
        if (cut <= c.bytes.size()) {
            splitter.feed(std::string_view(c.bytes).substr(0, cut), sink);
            splitter.feed(std::string_view(c.bytes).substr(cut), sink);
        } else {
            for (char b : c.bytes)
                splitter.feed(std::string_view(&b, 1), sink);
        }
        EXPECT_EQ(sink.lines, c.lines) << "cut at " << cut;
        EXPECT_EQ(splitter.partial(), c.partial) << "cut at " << cut;
    }
}

// In MixedLineEnds each of CR, LF, CRLF, LF CR and CR CR ends one line, and no empty lines appear.
// A prompt is a '>' at the start of a line, with or without a following space.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Split,
    ::testing::Values(
        SplitCase{"Verbose", "\r\n+CSQ: 14,99\r\n\r\nOK\r\n", false, {"+CSQ: 14,99", "OK"}, ""},
        SplitCase{"EchoThenAnswer", "AT+CSQ\r\r\n+CSQ: 14,99\r\n", false, {"AT+CSQ", "+CSQ: 14,99"}, ""},
        SplitCase{"NumericResult", "0\r", false, {"0"}, ""},
        SplitCase{"LoneLineFeeds", "a\nb\n", false, {"a", "b"}, ""},
        // Windows-1251 letters, and bytes that differ from CR or LF by one bit, are text.
        SplitCase{"BytesNearTheLineEnds",
                  "\xC0\xC1\x8D\x8A\xFF\xE0\x0C\x0E\x8D\x8A\x0B\x09\x01text\r\n\x8D\x8A\x8D\x8A\x8D\x8A\x8D\x8A\x8D\r",
                  false,
                  {"\xC0\xC1\x8D\x8A\xFF\xE0\x0C\x0E\x8D\x8A\x0B\x09\x01text", "\x8D\x8A\x8D\x8A\x8D\x8A\x8D\x8A\x8D"},
                  ""},
        SplitCase{"MixedLineEnds", "a\rb\nc\r\nd\n\re\r\rf\n", false, {"a", "b", "c", "d", "e", "f"}, ""},
        SplitCase{"Unended", "\r\nOK\r\nAT+C", false, {"OK"}, "AT+C"},
        SplitCase{"PromptTaken", "\r\n> ", true, {"<prompt>"}, ""},
        SplitCase{"PromptThenEcho", "\r\n> Hello\x1A\r\n+CMGS: 5\r\n", true, {"<prompt>", "Hello\x1A", "+CMGS: 5"}, ""},
        SplitCase{"PromptWithoutSpace", "\r\n>abc\r\n", true, {"<prompt>", "abc"}, ""},
        SplitCase{"PromptRefused", "\r\n> x\r\n", false, {"> x"}, ""},
        SplitCase{"GreaterInsideLineIsText", "a>b\r\n", true, {"a>b"}, ""}),
    [](const auto& p) { return p.param.name; });

struct LimitCase {
    std::string bytes;
    std::vector<std::string> lines;
    std::string partial;
};

// A line longer than the limit comes in the same pieces whether it is whole within one read or
// spread over several.
TEST(SplitLimit, PiecesAreTheSameWhereverTheReadsEnd) {
    // With limit 4, a piece goes out only when a fifth byte of the same line arrives or the line
    // ends. So "abcdefgh\r" gives two pieces and no empty line, while an unended "abcdefgh" sends
    // "abcd" and holds "efgh".
    const std::vector<LimitCase> cases = {
        {"abcd\r\n", {"abcd"}, ""},
        {"abcde\r\n", {"abcd", "e"}, ""},
        {"abcdefgh\r", {"abcd", "efgh"}, ""},
        {"abcdefghij\r\nkl\n", {"abcd", "efgh", "ij", "kl"}, ""},
        {"a\rbcdefghi\nj", {"a", "bcde", "fghi"}, "j"},
        {"abcdefgh", {"abcd"}, "efgh"},
    };
    for (const LimitCase& c : cases) {
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            Recorder sink;
            LineSplitter splitter(4);
            splitter.feed(std::string_view(c.bytes).substr(0, cut), sink);
            splitter.feed(std::string_view(c.bytes).substr(cut), sink);
            EXPECT_EQ(sink.lines, c.lines) << c.bytes << " cut at " << cut;
            EXPECT_EQ(splitter.partial(), c.partial) << c.bytes << " cut at " << cut;
        }
    }
}

TEST(SplitLimit, ALongerLineComesInPiecesOfTheLimit) {
    Recorder sink;
    LineSplitter splitter(4);
    splitter.feed("abcdefghij", sink);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"abcd", "efgh"}));
    EXPECT_EQ(splitter.partial(), "ij");
    // The CR ends the held rest of the long line.
    splitter.feed("\r", sink);
    EXPECT_EQ(sink.lines.back(), "ij");
}

TEST(SplitPrompt, IsOfferedOnlyAtTheStartOfALine) {
    Recorder sink;
    LineSplitter splitter(100);
    // The '>' inside "x>y" is not offered and the one after CRLF is, so there is one offer in all.
    splitter.feed("x>y\r\n>", sink);
    EXPECT_EQ(sink.offers, 1);
    // After clear() no bytes are held.
    splitter.clear();
    EXPECT_EQ(splitter.partial(), "");
}

} // namespace
} // namespace analyser::test
