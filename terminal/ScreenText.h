// The text of the terminal screen as the user takes it out: the cells a mouse selection covers,
// the places a find matches, the scroll-back as a file. Plain code over the screen's cells, so
// the surface widget only turns mouse positions into calls and paints what these say.
#pragma once

#include "terminal/TerminalScreen.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace terminal {

// Cells counted over the whole screen (line * Columns + column), end not included.
struct CellRange {
    int begin = 0;
    int end = 0;
    bool empty() const { return begin >= end; }
    bool operator==(const CellRange&) const = default;
};

// The Windows-1251 bytes of the cells in `range`: each screen line ends in '\n' where the
// screen broke it, blanks at a line's end are cut, and bytes the screen shows as blank
// (control characters) are spaces.
std::string rangeBytes(const TerminalScreen& screen, CellRange range);
QString rangeText(const TerminalScreen& screen, CellRange range);
// From the first line to the last with text, or to the cursor's.
CellRange wholeScreen(const TerminalScreen& screen);

enum class SelectUnit { Cell, Word, Line };

class ScreenSelection {
  public:
    // Points are in the surface's pixels (the screen's own geometry). A press starts a new
    // selection; a cell press selects nothing until a drag, a word or line press selects the
    // word or line under it, and the drag then extends by the same unit.
    void press(const TerminalScreen& screen, int x, int y, SelectUnit unit);
    void drag(const TerminalScreen& screen, int x, int y);
    void selectAll(const TerminalScreen& screen);
    void clear() { anchor_ = current_ = {}; }
    // Nothing once the screen has been cleared since the selection was made.
    CellRange range(const TerminalScreen& screen) const;

  private:
    CellRange unitAt(const TerminalScreen& screen, int x, int y) const;

    SelectUnit unit_ = SelectUnit::Cell;
    CellRange anchor_;
    CellRange current_;
    std::uint32_t generation_ = 0;
};

struct ScreenMatch {
    int line = 0;
    int column = 0;
    int length = 0;
    bool operator==(const ScreenMatch&) const = default;
};

// Finds text on the screen's lines, Latin and Cyrillic letters without regard to case. A
// match lies within one screen line.
class ScreenFind {
  public:
    // False (and nothing is found) when the code page lacks a character of `text`.
    bool setText(const QString& text);
    bool empty() const { return needle_.empty(); }
    std::vector<ScreenMatch> matchesOn(const TerminalScreen& screen, int line) const;
    struct Found {
        ScreenMatch match;
        bool wrapped = false; // passed the end (or the start going back) to get there
    };
    // The next match after `from` (before it going back), round the screen's ends; from the
    // start (or the end) when there is no `from`.
    std::optional<Found> next(const TerminalScreen& screen, std::optional<ScreenMatch> from, bool forward) const;

  private:
    std::string needle_; // lower-case Windows-1251
};

// Text to send to the modem as if typed: Windows-1251 bytes, each line end (CR LF, LF or CR)
// one CR as the Enter key sends.
struct TypedText {
    std::string bytes;
    std::vector<char32_t> missing; // characters the code page lacks, each once; nothing is sent then
    int lines = 0;                 // a last line without its end counts too
};
TypedText typedText(const QString& text);

enum class FileEncoding { Utf8, Cp1251 };
// The scroll-back as a text file: one line a screen line, each optionally after the time its
// first character arrived (local time, milliseconds).
QByteArray scrollbackFile(const TerminalScreen& screen, FileEncoding encoding, bool withTimes);

} // namespace terminal
