/*
 * Tests the terminal screen's text grid through its print, lineBytes, cursor, scroll, blink and
 * render calls. The fixture prints a string in a colour and reads a line back without its trailing
 * blanks. The numbers follow 8 by 12 pixel cells, 48 columns to a 384 pixel line and 500 lines to
 * a 6000 pixel picture. A carriage return moves to the next line and a line feed is ignored.
 * Leaving the last line clears the whole screen instead of scrolling further.
 */
#include "terminal/TerminalScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using terminal::TerminalScreen;

const QColor Back(255, 255, 225);
const QColor Green(0, 128, 0);

struct Screen : ::testing::Test {
    TerminalScreen screen{Back};
    void print(const std::string& text, QColor colour = Qt::black) {
        screen.print(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), colour);
    }
    std::string line(int n) {
        auto bytes = screen.lineBytes(n);
        std::string s(bytes.begin(), bytes.end());
        // Trailing blanks are cut, so "ab  " gives "ab". On an all-blank line find_last_not_of
        // returns npos, npos + 1 wraps to 0, and the result is empty.
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
};

TEST_F(Screen, FortyEightCharactersFillALineAndTheNextWraps) {
    print(std::string(48, 'x'));
    EXPECT_EQ(screen.cursorX(), 384);
    EXPECT_EQ(screen.cursorY(), 0);
    print("y");
    EXPECT_EQ(screen.cursorX(), 8);
    EXPECT_EQ(screen.cursorY(), 12);
    EXPECT_EQ(line(1), "y");
}

TEST_F(Screen, BackspaceMovesBackAndTheNextCharacterReplacesTheOld) {
    print("\b");
    EXPECT_EQ(screen.cursorX(), 0);
    // A goes to x 0 and B to 8, so the cursor reaches 16. Backspace returns it to 8 and C
    // overwrites B, leaving x at 16.
    print("AB\bC");
    EXPECT_EQ(line(0), "AC");
    EXPECT_EQ(screen.cursorX(), 16);
}

struct LineEnd {
    const char* text;
    int lines;
};
class LineEnds : public Screen, public ::testing::WithParamInterface<LineEnd> {};

TEST_P(LineEnds, CarriageReturnStartsALineAndLineFeedDoesNothing) {
    print(std::string("ab") + GetParam().text);
    EXPECT_EQ(screen.cursorY(), 12 * GetParam().lines);
    EXPECT_EQ(screen.cursorX(), GetParam().lines == 0 ? 16 : 0);
}

INSTANTIATE_TEST_SUITE_P(All, LineEnds,
                         ::testing::Values(LineEnd{"\r\n", 1}, LineEnd{"\r", 1}, LineEnd{"\r\r", 2}, LineEnd{"\n", 0},
                                           LineEnd{"\n\n\n", 0}));

// Scrolling starts once the cursor passes y = 300. From then on scrollPosition follows the cursor:
// 312 - 300 = 12 after one more return, and 336 - 300 = 36 after two more.
TEST_F(Screen, TheNewLineLeavingLineTop300IsTheFirstThatScrolls) {
    print(std::string(25, '\r'));
    EXPECT_EQ(screen.cursorY(), 300);
    EXPECT_EQ(screen.scrollPosition(), 0);
    print("\r");
    EXPECT_EQ(screen.scrollPosition(), 12);
    print("\r\r");
    EXPECT_EQ(screen.scrollPosition(), 36);
}

TEST_F(Screen, ANewLineOnTheLastLineClearsTheWholeScreen) {
    print("first");
    // 499 returns reach the last of the 500 lines, at y = 499 * 12 = 5988.
    print(std::string(499, '\r'));
    EXPECT_EQ(screen.cursorY(), 5988);
    print("last");
    print("\r");
    EXPECT_EQ(screen.cursorY(), 0);
    EXPECT_EQ(screen.cursorX(), 0);
    EXPECT_EQ(screen.scrollPosition(), 0);
    EXPECT_EQ(line(0), "");
    EXPECT_EQ(line(499), "");
}

TEST_F(Screen, APrintableCharacterThatWouldWrapFromTheLastLineClearsToo) {
    // The 48 letters fill the last line exactly, so the held-back wrap only falls due when q
    // arrives.
    print(std::string(499, '\r') + std::string(48, 'z'));
    print("q");
    EXPECT_EQ(screen.cursorY(), 0);
    EXPECT_EQ(screen.cursorX(), 8); // drawn at the top left of the cleared screen
    EXPECT_EQ(line(0), "q");
    EXPECT_EQ(line(499), "");
}

TEST_F(Screen, ZeroTabAnd255OccupyOneCellEach) {
    // The explicit length of 3 keeps the leading NUL byte. Each of the three bytes advances one 8
    // pixel cell: 3 * 8 = 24.
    print(std::string("\0\t\xFF", 3));
    EXPECT_EQ(screen.cursorX(), 24);
    print("");
    EXPECT_EQ(screen.cursorX(), 24);
}

TEST_F(Screen, GlyphsAreDrawnInTheirColourOnTheBackground) {
    print("H", QColor(0, 0, 255));
    const QImage& picture = screen.render();
    bool blue = false;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 8; ++x)
            blue |= qBlue(picture.pixel(x, y)) > 200 && qRed(picture.pixel(x, y)) < 100;
    EXPECT_TRUE(blue);
    // (20, 5) lies in the empty third cell, and (383, 5999) is the bottom right pixel of the 384
    // by 6000 picture.
    EXPECT_EQ(picture.pixel(20, 5), Back.rgb());
    EXPECT_EQ(picture.pixel(383, 5999), Back.rgb());
}

TEST_F(Screen, CursorBlinksAsAnIBeamAtTheNextCell) {
    print("ab");
    screen.blinkCursor(); // first tick hides
    screen.blinkCursor(); // second shows in green
    const QImage& picture = screen.render();
    // The cursor after two letters is at x = 16. The I-beam is a two pixel stem at x + 1 and x +
    // 2, with four pixel bars at rows 0 and 11, and nothing at x or x + 4 in the middle row.
    const int x = 16;
    EXPECT_EQ(picture.pixel(x + 1, 5), Green.rgb());
    EXPECT_EQ(picture.pixel(x + 2, 5), Green.rgb());
    EXPECT_EQ(picture.pixel(x, 0), Green.rgb());
    EXPECT_EQ(picture.pixel(x + 3, 11), Green.rgb());
    EXPECT_EQ(picture.pixel(x, 5), Back.rgb());
    EXPECT_EQ(picture.pixel(x + 4, 5), Back.rgb());
}

TEST_F(Screen, CursorOfAFullLineShowsAtTheStartOfTheNext) {
    print(std::string(48, 'x'));
    screen.blinkCursor();
    screen.blinkCursor();
    EXPECT_EQ(screen.render().pixel(1, 12 + 5), Green.rgb());
}

TEST_F(Screen, ClearBlanksEveryPixel) {
    // 144 letters fill three lines, 36 pixel rows. Rendering before clear() makes the check cover
    // pixels already drawn, not only the grid.
    print(std::string(48 * 3, 'W'));
    screen.render();
    screen.clear();
    const QImage& picture = screen.render();
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 384; ++x)
            ASSERT_EQ(picture.pixel(x, y), Back.rgb()) << x << "," << y;
}

TEST_F(Screen, EveryPrintedByteReachesTheSinkFirst) {
    std::string seen;
    screen.setByteSink([&](const std::uint8_t* bytes, std::size_t count) {
        seen.append(reinterpret_cast<const char*>(bytes), count);
        return true;
    });
    print("AT\r\nOK\b\x01");
    EXPECT_EQ(seen, "AT\r\nOK\b\x01");
    const int before = screen.cursorX();
    // A sink that returns false stops the print before any byte moves the cursor.
    screen.setByteSink([](const std::uint8_t*, std::size_t) { return false; });
    print("zz");
    EXPECT_EQ(screen.cursorX(), before) << "a failing sink ends the printing";
}

} // namespace
