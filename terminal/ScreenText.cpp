/*
 * Reads the terminal screen as text for copying, selection, search and saving. Cells are numbered
 * row by row, G::Columns per line, and a CellRange is a half-open span of those numbers. The
 * CP1251 bytes of the cells are turned into Unicode only at the edges. ScreenSelection keeps the
 * screen generation it was made under and becomes empty once the screen changes. ScreenFind
 * compares lowercased bytes line by line.
 */
#include "terminal/ScreenText.h"

#include "platform/Cp1251.h"

#include <QDateTime>
#include <algorithm>
#include <array>

namespace terminal {

using G = ScreenGeometry;

namespace {

// The bytes the glyph atlas leaves blank.
bool shownBlank(std::uint8_t byte) {
    return byte < 0x20 || byte == 0x7F || byte == 0x98;
}

// Built once. A byte whose lowercase form has no CP1251 byte maps to itself.
const std::array<std::uint8_t, 256>& lowerCase() {
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> lower{};
        for (int byte = 0; byte < 256; ++byte) {
            const char32_t folded = QChar(cp1251::toUnicode(static_cast<std::uint8_t>(byte))).toLower().unicode();
            std::uint8_t mapped = 0;
            lower[byte] = cp1251::fromUnicode(folded, mapped) ? mapped : static_cast<std::uint8_t>(byte);
        }
        return lower;
    }();
    return table;
}

enum class CellKind { Word, Blank, Other };

// Blank, word and other cells decide how far a double-click word selection spreads.
CellKind kindOf(std::uint8_t byte) {
    if (shownBlank(byte) || byte == ' ')
        return CellKind::Blank;
    const QChar c(cp1251::toUnicode(byte));
    return (c.isLetterOrNumber() || c == u'_') ? CellKind::Word : CellKind::Other;
}

// The line holding the cursor counts even when nothing has been written on it yet.
int lastLineOf(const TerminalScreen& screen) {
    return std::max(screen.usedLines() - 1, screen.cursorY() / G::LineHeight);
}

// y is clamped first, so a drag above or below the screen picks its first or last line.
int clampLine(int y) {
    return std::clamp(y, 0, G::Height - 1) / G::LineHeight;
}

} // namespace

std::string rangeBytes(const TerminalScreen& screen, CellRange range) {
    std::string text;
    if (range.empty())
        return text;
    const int firstLine = range.begin / G::Columns;
    const int lastLine = (range.end - 1) / G::Columns;
    for (int line = firstLine; line <= lastLine; ++line) {
        const std::vector<std::uint8_t> cells = screen.lineBytes(line);
        const int from = std::max(range.begin - line * G::Columns, 0);
        const int to = std::min(range.end - line * G::Columns, G::Columns);
        std::string piece;
        for (int column = from; column < to; ++column)
            piece.push_back(shownBlank(cells[column]) ? ' ' : static_cast<char>(cells[column]));
        // On an all-blank piece, find_last_not_of gives npos; npos + 1 wraps to 0 and empties the
        // piece.
        piece.erase(piece.find_last_not_of(' ') + 1);
        if (line != firstLine)
            text.push_back('\n');
        text += piece;
    }
    return text;
}

QString rangeText(const TerminalScreen& screen, CellRange range) {
    return cp1251::decode(rangeBytes(screen, range));
}

CellRange wholeScreen(const TerminalScreen& screen) {
    return {0, (lastLineOf(screen) + 1) * G::Columns};
}

// The press sets the unit, and later drags grow the selection in that same unit.
void ScreenSelection::press(const TerminalScreen& screen, int x, int y, SelectUnit unit) {
    unit_ = unit;
    generation_ = screen.generation();
    anchor_ = current_ = unitAt(screen, x, y);
}

void ScreenSelection::drag(const TerminalScreen& screen, int x, int y) {
    current_ = unitAt(screen, x, y);
}

void ScreenSelection::selectAll(const TerminalScreen& screen) {
    unit_ = SelectUnit::Line;
    generation_ = screen.generation();
    anchor_ = current_ = wholeScreen(screen);
}

// The span runs from the earlier start to the later end, so a drag backwards still covers the
// whole unit under the press.
CellRange ScreenSelection::range(const TerminalScreen& screen) const {
    if (generation_ != screen.generation())
        return {};
    return {std::min(anchor_.begin, current_.begin), std::max(anchor_.end, current_.end)};
}

CellRange ScreenSelection::unitAt(const TerminalScreen& screen, int x, int y) const {
    const int line = clampLine(y);
    const int start = line * G::Columns;
    switch (unit_) {
    case SelectUnit::Cell: {
        // Between the cells nearest the point: a press on a cell's right half starts after it.
        const int boundary = start + std::clamp((x + G::CharWidth / 2) / G::CharWidth, 0, G::Columns);
        return {boundary, boundary};
    }
    case SelectUnit::Line:
        return {start, start + G::Columns};
    case SelectUnit::Word:
        break;
    }
    const std::vector<std::uint8_t> cells = screen.lineBytes(line);
    const int column = std::clamp(x / G::CharWidth, 0, G::Columns - 1);
    const CellKind kind = kindOf(cells[column]);
    // A run of punctuation is not a word: only the cell itself is selected.
    if (kind == CellKind::Other)
        return {start + column, start + column + 1};
    int from = column;
    int to = column + 1;
    // A run of blanks is selected as one unit, just like a word.
    while (from > 0 && kindOf(cells[from - 1]) == kind)
        --from;
    while (to < G::Columns && kindOf(cells[to]) == kind)
        ++to;
    return {start + from, start + to};
}

// One character with no CP1251 byte fails the call and leaves the needle empty, so next finds
// nothing.
bool ScreenFind::setText(const QString& text) {
    needle_.clear();
    std::string needle;
    for (char32_t c : text.toUcs4()) {
        std::uint8_t byte = 0;
        if (!cp1251::fromUnicode(c, byte))
            return false;
        needle.push_back(static_cast<char>(lowerCase()[byte]));
    }
    needle_ = std::move(needle);
    return true;
}

std::vector<ScreenMatch> ScreenFind::matchesOn(const TerminalScreen& screen, int line) const {
    std::vector<ScreenMatch> matches;
    const int length = static_cast<int>(needle_.size());
    if (length == 0 || length > G::Columns)
        return matches;
    const std::vector<std::uint8_t> cells = screen.lineBytes(line);
    const auto& lower = lowerCase();
    // Matches do not overlap and never span lines: "aa" in "aaa" is found once, at column 0, and
    // the scan resumes at column 2.
    for (int column = 0; column + length <= G::Columns;) {
        int i = 0;
        while (i < length && lower[cells[column + i]] == static_cast<std::uint8_t>(needle_[i]))
            ++i;
        if (i == length) {
            matches.push_back({line, column, length});
            column += length;
        } else {
            ++column;
        }
    }
    return matches;
}

std::optional<ScreenFind::Found> ScreenFind::next(const TerminalScreen& screen, std::optional<ScreenMatch> from,
                                                  bool forward) const {
    if (needle_.empty())
        return std::nullopt;
    // A few hundred short lines: the whole screen is looked through on each step.
    std::vector<ScreenMatch> all;
    for (int line = 0, last = lastLineOf(screen); line <= last; ++line) {
        const std::vector<ScreenMatch> matches = matchesOn(screen, line);
        all.insert(all.end(), matches.begin(), matches.end());
    }
    if (all.empty())
        return std::nullopt;
    const auto place = [](const ScreenMatch& m) { return m.line * G::Columns + m.column; };
    if (forward) {
        // With no current match, origin -1 makes the first match on the screen the result.
        const int origin = from ? place(*from) : -1;
        for (const ScreenMatch& m : all)
            if (place(m) > origin)
                return Found{m, false};
        // Nothing lay past the origin, so the search wraps to the first match and flags it.
        return Found{all.front(), true};
    }
    // With no current match, the origin lies past every cell, so a backward search starts from the
    // last match.
    const int origin = from ? place(*from) : G::Lines * G::Columns;
    for (auto m = all.rbegin(); m != all.rend(); ++m)
        if (place(*m) < origin)
            return Found{*m, false};
    return Found{all.back(), true};
}

// CR, LF and CRLF each become one '\r' and count one line. "ab\r\ncd" gives "ab\rcd" and 2 lines,
// with the final unterminated line counted too. Characters with no CP1251 byte are dropped from
// the bytes and listed once each in missing.
TypedText typedText(const QString& text) {
    TypedText typed;
    const QList<uint> characters = text.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && i + 1 < characters.size() && characters[i + 1] == U'\n')
                ++i;
            typed.bytes.push_back('\r');
            ++typed.lines;
            continue;
        }
        std::uint8_t byte = 0;
        if (cp1251::fromUnicode(c, byte))
            typed.bytes.push_back(static_cast<char>(byte));
        else if (std::find(typed.missing.begin(), typed.missing.end(), c) == typed.missing.end())
            typed.missing.push_back(c);
    }
    if (!typed.bytes.empty() && typed.bytes.back() != '\r')
        ++typed.lines;
    return typed;
}

QByteArray scrollbackFile(const TerminalScreen& screen, FileEncoding encoding, bool withTimes) {
    const QString timeFormat = QStringLiteral("HH:mm:ss.zzz");
    const int lines = wholeScreen(screen).end / G::Columns;
    // Trailing lines are dropped only when they have no text and no time; empty lines between text
    // lines are kept.
    int last = lines - 1; // empty lines at the end are not part of what was received
    while (last >= 0 && rangeBytes(screen, {last * G::Columns, (last + 1) * G::Columns}).empty() &&
           !screen.lineTime(last))
        --last;
    QByteArray file;
    for (int line = 0; line <= last; ++line) {
        const std::string bytes = rangeBytes(screen, {line * G::Columns, (line + 1) * G::Columns});
        // Utf8 converts the CP1251 bytes to Unicode first; the other encoding writes the screen
        // bytes unchanged.
        QByteArray text =
            encoding == FileEncoding::Utf8 ? cp1251::decode(bytes).toUtf8() : QByteArray::fromStdString(bytes);
        // Only a line with no character has no time.
        if (const std::optional<std::int64_t> time = screen.lineTime(line); withTimes && time)
            file += QDateTime::fromMSecsSinceEpoch(*time).toString(timeFormat).toLatin1() + "  ";
        file += text + '\n';
    }
    return file;
}

} // namespace terminal
