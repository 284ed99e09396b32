/*
 * Keeps the terminal as a grid of cells and draws pixels from that grid only when asked. print()
 * passes bytes to the sink, then writes runs of characters into cells and marks their lines dirty.
 * newLine() and clear() move the cursor, the scroll position and the generation. paint() and
 * render() turn the marked lines into pixels through the glyph atlas and unmark them. A clear
 * bumps the generation, which empties every line and its time at once without touching the cells.
 */
#include "terminal/TerminalScreen.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>

namespace terminal {

using G = ScreenGeometry;

TerminalScreen::TerminalScreen(QColor background)
    : background_(background), atlas_(background), cells_(G::Columns * G::Lines), lineGeneration_(G::Lines, 0),
      lineDirty_(G::Lines, 0), lineTime_(G::Lines, 0), lineTimeGeneration_(G::Lines, 0) {}

bool TerminalScreen::print(const std::uint8_t* text, std::size_t length, QColor colour) {
    if (length == 0)
        return true;
    // The sink sees the whole text before any cell changes, so a refusal leaves the screen exactly
    // as it was.
    if (sink_ && !sink_(text, length))
        return false;
    const QRgb rgb = colour.rgb();
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t byte = text[i];
        switch (byte) {
        // Backspace moves one cell left and stops at column 0; it erases nothing.
        case 8:
            if (cursorX_ != 0)
                cursorX_ -= G::CharWidth;
            break;
        case 10:
            break;
        case 13:
            // The cursor is erased where it stands before the move, so no I-beam is left behind on
            // the old line.
            drawCursor(cursorX_, cursorY_, background_);
            newLine();
            break;
        default: {
            // A cursor at x == Width is a wrap that is still pending; it only becomes a new line
            // when another printable byte arrives.
            if (cursorX_ == G::Width)
                newLine();
            // The run of characters that lands on this line is written in one go.
            const std::size_t room = static_cast<std::size_t>((G::Width - cursorX_) / G::CharWidth);
            std::size_t run = 1;
            // The run also stops at a backspace, line feed or carriage return, so the switch can
            // handle those bytes on the next pass.
            while (run < room && i + run < length && text[i + run] != 8 && text[i + run] != 10 && text[i + run] != 13)
                ++run;
            putChars(text + i, run, rgb);
            cursorX_ += static_cast<int>(run) * G::CharWidth;
            // One less than the run, because the for loop adds the last one.
            i += run - 1;
            break;
        }
        }
    }
    return true;
}

void TerminalScreen::newLine() {
    // On the last line (y 5988) the screen clears rather than scrolls, and printing starts again
    // at the top.
    if (cursorY_ == G::LastLine) {
        clear();
        return;
    }
    // Only from y 300 on does the scroll position follow the cursor down, one line height per new
    // line.
    if (cursorY_ >= G::ScrollStart)
        scroll_ += G::LineHeight;
    cursorY_ += G::LineHeight;
    cursorX_ = 0;
}

TerminalScreen::Cell& TerminalScreen::liveCell(int line, int column) {
    // The first write to a line since the last clear blanks its stale cells and stamps it, so old
    // text never shows through.
    if (!isLive(line)) {
        std::fill_n(cells_.begin() + line * G::Columns, G::Columns, Cell{});
        lineGeneration_[line] = generation_;
        usedLines_ = std::max(usedLines_, line + 1);
    }
    markLine(line);
    return cells_[line * G::Columns + column];
}

void TerminalScreen::markLine(int line) {
    // A line already marked is already inside the span, so the span is only widened once per line.
    if (lineDirty_[line])
        return;
    lineDirty_[line] = 1;
    dirtyFirst_ = std::min(dirtyFirst_, line);
    dirtyLast_ = std::max(dirtyLast_, line);
}

void TerminalScreen::putChars(const std::uint8_t* bytes, std::size_t count, QRgb colour) {
    const int line = cursorY_ / G::LineHeight;
    // The time is taken only for the first characters of a line in each generation; later runs on
    // the same line keep it.
    if (lineTimeGeneration_[line] != generation_) {
        lineTimeGeneration_[line] = generation_;
        lineTime_[line] = clock_ ? clock_() : QDateTime::currentMSecsSinceEpoch();
    }
    // The cells of the run lie next to each other on the cursor's line; print() keeps the count
    // within the room left on that line.
    Cell* cells = &liveCell(line, cursorX_ / G::CharWidth);
    for (std::size_t k = 0; k < count; ++k) {
        Cell& cell = cells[k];
        cell.blank = false;
        cell.byte = bytes[k];
        cell.colour = colour;
        // New text removes any cursor overlay left in the cell.
        cell.overlay = Overlay::None;
    }
}

void TerminalScreen::clear() {
    cursorX_ = 0;
    cursorY_ = 0;
    scroll_ = 0;
    // Only the lines written since the last clear hold anything, on the grid and in the picture.
    for (int line = 0; line < usedLines_; ++line)
        markLine(line);
    usedLines_ = 0;
    ++generation_;
}

void TerminalScreen::drawCursor(int x, int y, QColor colour) {
    // The I-beam lies inside the cell at (x, y); outside the surface nothing is painted.
    if (x < 0 || y < 0 || x >= G::Width || y >= G::Height)
        return;
    // Drawing the cursor makes its line live and counts it as used, even if nothing is printed on
    // it.
    Cell& cell = liveCell(y / G::LineHeight, x / G::CharWidth);
    // Any colour other than the background counts as the visible cursor.
    const bool green = colour.rgb() != background_.rgb();
    cell.overlay = green ? Overlay::Green : Overlay::Background;
    cell.overlayColour = colour.rgb();
}

void TerminalScreen::blinkCursor() {
    int x = cursorX_;
    int y = cursorY_;
    // For a pending wrap the cursor shows at the start of the next line, or at the top when
    // newLine() would clear.
    if (x == G::Width) {
        x = 0;
        y = (y == G::LastLine) ? 0 : y + G::LineHeight;
    }
    if (cursorPhase_) {
        drawCursor(x, y, QColor(0, 128, 0));
        cursorPhase_ = false;
    } else {
        drawCursor(x, y, background_);
        cursorPhase_ = true;
    }
}

void TerminalScreen::drawLine(int line, std::uint8_t* topLeft, qsizetype stride) const {
    auto row = [&](int r) { return reinterpret_cast<QRgb*>(topLeft + r * stride); };
    const QRgb back = background_.rgb();
    if (!isLive(line)) {
        for (int r = 0; r < G::LineHeight; ++r)
            std::fill_n(row(r), G::Width, back);
        return;
    }
    // The glyph set is only looked up again when the colour changes from the previous cell.
    const QImage* set = nullptr;
    QRgb setColour = 0;
    for (int column = 0; column < G::Columns; ++column) {
        const Cell& cell = cells_[line * G::Columns + column];
        const int x = column * G::CharWidth;
        if (cell.blank) {
            for (int r = 0; r < G::LineHeight; ++r)
                std::fill_n(row(r) + x, G::CharWidth, back);
        } else {
            if (!set || setColour != cell.colour) {
                set = &atlas_.glyphs(cell.colour);
                setColour = cell.colour;
            }
            const std::uint8_t* glyphs = set->constBits();
            const qsizetype glyphLine = set->bytesPerLine();
            // The set holds each byte's glyph at x = byte * 8 on each of its 12 rows, so each row
            // of the cell is copied as one block.
            for (int r = 0; r < G::LineHeight; ++r)
                std::memcpy(row(r) + x,
                            reinterpret_cast<const QRgb*>(glyphs + r * glyphLine) + cell.byte * G::CharWidth,
                            G::CharWidth * sizeof(QRgb));
        }
        if (cell.overlay == Overlay::None)
            continue;
        const QRgb paint = cell.overlayColour;
        // The I-beam uses pixel columns 1 and 2 on every row, and columns 0 and 3 only on the top
        // and bottom rows as serifs.
        for (int r = 0; r < G::LineHeight; ++r) {
            QRgb* pixels = row(r) + x;
            pixels[1] = paint;
            pixels[2] = paint;
            if (r == 0 || r == G::LineHeight - 1) {
                pixels[0] = paint;
                pixels[3] = paint;
            }
        }
    }
}

void TerminalScreen::paint(QImage& target, QPoint origin, const QRect& area) {
    const QRect surface(0, 0, G::Width, G::Height);
    // What may be drawn, in the surface's pixels: the area, on the surface and on the target.
    const QRect part = area & surface & target.rect().translated(-origin);
    // Other pixel depths are left untouched, because drawLine writes whole QRgb words.
    if (part.isEmpty() || target.depth() != 32)
        return;
    std::uint8_t* bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    // A line the part covers whole is drawn in place; one it cuts is drawn aside and the part copied.
    std::uint8_t aside[G::Width * G::LineHeight * sizeof(QRgb)];
    constexpr qsizetype asideStride = G::Width * sizeof(QRgb);
    const int firstLine = part.top() / G::LineHeight;
    const int lastLine = part.bottom() / G::LineHeight;
    for (int line = firstLine; line <= lastLine; ++line) {
        const QRect lineRect(0, line * G::LineHeight, G::Width, G::LineHeight);
        const QRect drawn = part & lineRect;
        std::uint8_t* at = bits + (drawn.top() + origin.y()) * stride + (drawn.left() + origin.x()) * sizeof(QRgb);
        if (drawn == lineRect) {
            drawLine(line, at, stride);
        } else {
            drawLine(line, aside, asideStride);
            const std::uint8_t* from =
                aside + (drawn.top() - lineRect.top()) * asideStride + drawn.left() * sizeof(QRgb);
            for (int r = 0; r < drawn.height(); ++r)
                std::memcpy(at + r * stride, from + r * asideStride, drawn.width() * sizeof(QRgb));
        }
        // A line that is only partly drawn is still unmarked.
        lineDirty_[line] = 0;
    }
    // Shrink the pending span to what is still marked.
    while (dirtyFirst_ <= dirtyLast_ && !lineDirty_[dirtyFirst_])
        ++dirtyFirst_;
    while (dirtyLast_ >= dirtyFirst_ && !lineDirty_[dirtyLast_])
        --dirtyLast_;
    if (dirtyFirst_ > dirtyLast_) {
        dirtyFirst_ = G::Lines;
        dirtyLast_ = -1;
    }
}

const QImage& TerminalScreen::render() {
    // Allocated once, so later calls only draw what changed since.
    if (image_.isNull())
        image_ = QImage(G::Width, G::Height, QImage::Format_RGB32);
    paint(image_, QPoint(0, 0), image_.rect());
    return image_;
}

bool TerminalScreen::pendingLines(int firstLine, int lastLine, int& changedFirst, int& changedLast) const {
    int first = std::max(firstLine, dirtyFirst_);
    int last = std::min(lastLine, dirtyLast_);
    while (first <= last && !lineDirty_[first])
        ++first;
    while (last >= first && !lineDirty_[last])
        --last;
    if (first > last)
        return false;
    changedFirst = first;
    changedLast = last;
    return true;
}

std::vector<std::uint8_t> TerminalScreen::lineBytes(int line) const {
    std::vector<std::uint8_t> bytes(G::Columns, ' ');
    if (!isLive(line))
        return bytes;
    for (int column = 0; column < G::Columns; ++column) {
        const Cell& cell = cells_[line * G::Columns + column];
        if (!cell.blank)
            bytes[column] = cell.byte;
    }
    return bytes;
}

std::optional<std::int64_t> TerminalScreen::lineTime(int line) const {
    // A time stamped before the last clear counts as none.
    if (line < 0 || line >= G::Lines || lineTimeGeneration_[line] != generation_)
        return std::nullopt;
    return lineTime_[line];
}

} // namespace terminal
