// The screen's text as it is taken out: selections by cell, word and line, finding with
// Cyrillic letters in either case, and the scroll-back file with and without times.
#include "terminal/ScreenText.h"

#include "platform/Cp1251.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace terminal;
using G = ScreenGeometry;

// Tests write Cyrillic in UTF-8 source, but the screen prints Windows-1251 bytes, so every printed
// or expected code-page string passes through this encoding first.
std::string cp(const char* utf8) {
    return cp1251::encode(QString::fromUtf8(utf8));
}

// Each test gets a fresh screen whose clock is the fixture's own field. Raising `clock` between
// prints stamps later lines with later times, which the scroll-back file test relies on.
struct Text : ::testing::Test {
    TerminalScreen screen{QColor(255, 255, 225)};
    // Milliseconds since the epoch for local time 10:55:03.250. This is where the times in the
    // expected file lines come from.
    std::int64_t clock = QDateTime(QDate(2026, 12, 14), QTime(10, 55, 3, 250)).toMSecsSinceEpoch();
    Text() {
        // The lambda reads `clock` on every call rather than copying it once, so a later change to
        // `clock` takes effect.
        screen.setClock([this] { return clock; });
    }
    void print(const std::string& text) {
        // The string already holds code-page bytes, so they go to the screen one for one,
        // unconverted.
        screen.print(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), Qt::black);
    }
    // The middle of cell (line, column) in the surface's pixels.
    static int x(int column) { return column * G::CharWidth + 2; }
    // These are points a few pixels inside a cell, not its corner. `x(4) + 4` lands further into
    // column 4, which the cases use as its right half.
    static int y(int line) { return line * G::LineHeight + 5; }
};

// One row of the selection table. Press and drag points are given as line numbers plus pixel x,
// and y() turns each line into a pixel.
struct SelectCase {
    const char* name;
    SelectUnit unit;
    int pressLine, pressX, dragLine, dragX; // dragLine < 0: no drag
    const char* copied;                     // UTF-8
};

TEST_F(Text, SelectionsCopyTheCellsTheyCover) {
    print(cp("AT+CSQ\r\n+CSQ: 23,0\r\nСеть: МТС_Россия ok\r\n"));
    print(std::string(48, 'x') + "yz\r\n"); // a line the screen broke after 48 columns
    print("a\x07"
          "b\r\n"); // a control character shows as a blank
    // On "+CSQ: 23,0", column 6 is '2', so a word press there gives "23" and column 4 gives ":".
    // On the Cyrillic line, column 9 is the underscore, so a word press there takes the whole
    // "МТС_Россия".
    const SelectCase cases[] = {
        {"press alone selects nothing", SelectUnit::Cell, 0, x(1), -1, 0, ""},
        {"within a line, left half to right half", SelectUnit::Cell, 0, x(2), 0, x(4) + 4, "+CS"},
        {"dragged backwards", SelectUnit::Cell, 0, x(4) + 4, 0, x(2), "+CS"},
        {"across lines, blanks at line ends cut", SelectUnit::Cell, 0, x(2), 2, x(4) + 4, "+CSQ\n+CSQ: 23,0\nСеть:"},
        {"beyond the right edge takes the line", SelectUnit::Cell, 1, x(6), 1, 2000, "23,0"},
        {"word with Cyrillic and underscore", SelectUnit::Word, 2, x(9), -1, 0, "МТС_Россия"},
        {"word of digits stops at the comma", SelectUnit::Word, 1, x(6), -1, 0, "23"},
        {"punctuation alone is one cell", SelectUnit::Word, 1, x(4), -1, 0, ":"},
        {"word dragged on extends by words", SelectUnit::Word, 2, x(1), 2, x(9), "Сеть: МТС_Россия"},
        {"line", SelectUnit::Line, 1, x(20), -1, 0, "+CSQ: 23,0"},
        {"lines dragged", SelectUnit::Line, 0, x(0), 1, x(0), "AT+CSQ\n+CSQ: 23,0"},
        {"line ends as the screen broke them", SelectUnit::Line, 3, x(0), 4, x(0),
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\nyz"},
        {"control characters as blanks", SelectUnit::Line, 5, x(0), -1, 0, "a b"},
    };
    // A fresh selection per case keeps one case's press from reaching the next.
    for (const SelectCase& c : cases) {
        ScreenSelection selection;
        selection.press(screen, c.pressX, y(c.pressLine), c.unit);
        if (c.dragLine >= 0)
            selection.drag(screen, c.dragX, y(c.dragLine));
        EXPECT_EQ(rangeText(screen, selection.range(screen)), QString::fromUtf8(c.copied)) << c.name;
    }
}

TEST_F(Text, SelectionStaysWhileTextArrivesAndGoesWithAClear) {
    print("first\r\nsecond\r\n");
    ScreenSelection selection;
    selection.press(screen, x(0), y(0), SelectUnit::Line);
    // The range is kept as cell coordinates. Later prints must leave it equal, and the text under
    // it unchanged.
    const CellRange before = selection.range(screen);
    print("third line arrives\r\nand more");
    EXPECT_EQ(selection.range(screen), before);
    EXPECT_EQ(rangeText(screen, before), "first");
    screen.clear();
    EXPECT_TRUE(selection.range(screen).empty());
}

TEST_F(Text, SelectAllTakesTheScreenToTheLastLine) {
    // The expected copy ends in "\n" because the select-all range runs on past the last printed
    // line.
    print(cp("один\r\n\r\nтри\r\n"));
    ScreenSelection selection;
    selection.selectAll(screen);
    EXPECT_EQ(rangeText(screen, selection.range(screen)), QString::fromUtf8("один\n\nтри\n"));
}

struct FindCase {
    const char* name;
    const char* needle;
    bool forward;
    int fromLine, fromColumn; // fromLine < 0: no current match
    int line, column;         // line < 0: nothing found
    bool wrapped;
};

TEST_F(Text, FindGoesBothWaysRoundTheEndsWithoutRegardToCase) {
    print(cp("OK\r\nСеть МТС\r\nсеть ok\r\nЁлка ёлка\r\n"));
    const FindCase cases[] = {
        {"first from the start", "ok", true, -1, 0, 0, 0, false},
        {"next after the first", "ok", true, 0, 0, 2, 5, false},
        {"past the last wraps to the first", "ok", true, 2, 5, 0, 0, true},
        {"back from the start wraps to the last", "ok", false, 0, 0, 2, 5, true},
        {"back with no current match is the last", "OK", false, -1, 0, 2, 5, false},
        {"Cyrillic upper finds lower", "СЕТЬ", true, 1, 0, 2, 0, false},
        {"Cyrillic lower finds upper", "сеть", true, -1, 0, 1, 0, false},
        {"Ё and ё", "ЁЛКА", true, 3, 0, 3, 5, false},
        {"no match", "CREG", true, -1, 0, -1, 0, false},
    };
    for (const FindCase& c : cases) {
        ScreenFind find;
        ASSERT_TRUE(find.setText(QString::fromUtf8(c.needle))) << c.name;
        std::optional<ScreenMatch> from;
        if (c.fromLine >= 0)
            from = ScreenMatch{c.fromLine, c.fromColumn, 0};
        const auto found = find.next(screen, from, c.forward);
        if (c.line < 0) {
            EXPECT_FALSE(found) << c.name;
            continue;
        }
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->match.line, c.line) << c.name;
        EXPECT_EQ(found->match.column, c.column) << c.name;
        // The length is the needle's QString size, which here equals its character count.
        EXPECT_EQ(found->match.length, QString::fromUtf8(c.needle).size()) << c.name;
        EXPECT_EQ(found->wrapped, c.wrapped) << c.name;
    }
}

TEST_F(Text, FindRefusesTextTheCodePageLacks) {
    ScreenFind find;
    // Neither "✓" nor anything else missing from Windows-1251 can be searched for. The refusal
    // leaves the search text empty rather than partly set.
    EXPECT_FALSE(find.setText(QString::fromUtf8("ok ✓")));
    EXPECT_TRUE(find.empty());
}

TEST_F(Text, MatchesOnALineDoNotOverlap) {
    print("aaaaa");
    ScreenFind find;
    find.setText("aa");
    // After the match at 0, the search resumes at 2, not 1. The fifth 'a' is left alone.
    EXPECT_EQ(find.matchesOn(screen, 0), (std::vector<ScreenMatch>{{0, 0, 2}, {0, 2, 2}}));
}

TEST(TypedText, LineEndsBecomeCrAndMissingCharactersAreNamed) {
    struct Case {
        const char* name;
        const char* text;
        std::string bytes;
        int lines;
        std::vector<char32_t> missing;
    } cases[] = {
        {"one line without its end", "AT+CSQ", "AT+CSQ", 1, {}},
        {"one line with its end", "AT\r\n", "AT\r", 1, {}},
        {"CR LF, LF and CR each one CR", "a\r\nb\nc\rd", "a\rb\rc\rd", 4, {}},
        {"an empty line counts", "a\n\nb\n", "a\r\rb\r", 3, {}},
        {"Cyrillic to Windows-1251", "Привет, ёж", cp("Привет, ёж"), 1, {}},
        {"tab and Ctrl+Z as bytes", "x\ty\x1a", "x\ty\x1a", 1, {}},
        {"missing characters each once", "✓ ok ✓ 中", " ok  ", 1, {U'✓', U'中'}},
        {"nothing", "", "", 0, {}},
    };
    for (const Case& c : cases) {
        // Missing characters are dropped from the bytes, but the spaces around them stay. Each one
        // is listed once, in the order first met. An empty line still counts, while empty input
        // counts none.
        const TypedText typed = typedText(QString::fromUtf8(c.text));
        EXPECT_EQ(typed.bytes, c.bytes) << c.name;
        EXPECT_EQ(typed.lines, c.lines) << c.name;
        EXPECT_EQ(typed.missing, c.missing) << c.name;
    }
}

struct FileCase {
    const char* name;
    FileEncoding encoding;
    bool withTimes;
    std::string expected;
};

TEST_F(Text, TheScrollBackFileInEachEncodingWithAndWithoutTimes) {
    print(cp("AT\r\n"));
    // The "AT" line keeps 10:55:03.250. Everything printed after this gets 10:55:04.750.
    clock += 1500;
    print(cp("Привет\r\n\r\n"));
    // Without times the control-character line is written empty. With times it is written as a
    // stamp followed by nothing. The empty line after "Привет" is written with no stamp.
    print("\x01\r\n\r\n"); // a line of a control character has a time; the empty lines after it end nothing
    const FileCase cases[] = {
        {"UTF-8", FileEncoding::Utf8, false, "AT\nПривет\n\n\n"},
        {"Windows-1251", FileEncoding::Cp1251, false, cp("AT\nПривет\n\n\n")},
        {"UTF-8 with times", FileEncoding::Utf8, true, "10:55:03.250  AT\n10:55:04.750  Привет\n\n10:55:04.750  \n"},
        {"Windows-1251 with times", FileEncoding::Cp1251, true,
         cp("10:55:03.250  AT\n10:55:04.750  Привет\n\n10:55:04.750  \n")},
    };
    // The result holds the file's bytes, so the Windows-1251 cases compare against cp() output.
    for (const FileCase& c : cases)
        EXPECT_EQ(scrollbackFile(screen, c.encoding, c.withTimes).toStdString(), c.expected) << c.name;
}

} // namespace
