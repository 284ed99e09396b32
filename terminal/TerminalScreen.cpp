#include "terminal/TerminalScreen.h"

#include <cstring>

namespace terminal {

using G = ScreenGeometry;

TerminalScreen::TerminalScreen(QColor background)
    : background_(background), image_(G::Width, G::Height, QImage::Format_RGB32), atlas_(background),
      cells_(G::Columns * G::Lines), dirtyFlag_(G::Columns * G::Lines, 0) {
    image_.fill(background_);
}

bool TerminalScreen::print(const std::uint8_t* text, std::size_t length, QColor colour) {
    if (length == 0) return true;
    if (sink_ && !sink_(text, length)) return false;
    const QRgb rgb = colour.rgb();
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t byte = text[i];
        switch (byte) {
        case 8:
            if (cursorX_ != 0) cursorX_ -= G::CharWidth;
            break;
        case 10:
            break;
        case 13:
            drawCursor(cursorX_, cursorY_, background_);
            newLine();
            break;
        default:
            if (cursorX_ == G::Width) newLine();
            putChar(byte, rgb);
            cursorX_ += G::CharWidth;
            break;
        }
    }
    return true;
}

void TerminalScreen::newLine() {
    if (cursorY_ == G::LastLine) {
        clear();
        return;
    }
    if (cursorY_ >= G::ScrollStart) scroll_ += G::LineHeight;
    cursorY_ += G::LineHeight;
    cursorX_ = 0;
}

void TerminalScreen::putChar(std::uint8_t byte, QRgb colour) {
    const int index = (cursorY_ / G::LineHeight) * G::Columns + cursorX_ / G::CharWidth;
    Cell& cell = cells_[index];
    cell.blank = false;
    cell.byte = byte;
    cell.colour = colour;
    cell.overlay = Overlay::None;
    touch(index);
}

void TerminalScreen::clear() {
    cursorX_ = 0;
    cursorY_ = 0;
    scroll_ = 0;
    // Only the lines written since the last clear hold anything.
    std::fill(cells_.begin(), cells_.begin() + usedCells_, Cell{});
    usedCells_ = 0;
    for (int index : dirty_) dirtyFlag_[index] = 0;
    dirty_.clear();
    fullClear_ = true;
}

void TerminalScreen::drawCursor(int x, int y, QColor colour) {
    // The I-beam lies inside the cell at (x, y); outside the surface nothing is painted.
    if (x < 0 || y < 0 || x >= G::Width || y >= G::Height) return;
    const int index = (y / G::LineHeight) * G::Columns + x / G::CharWidth;
    Cell& cell = cells_[index];
    const bool green = colour.rgb() != background_.rgb();
    cell.overlay = green ? Overlay::Green : Overlay::Background;
    cell.overlayColour = colour.rgb();
    touch(index);
}

void TerminalScreen::blinkCursor() {
    int x = cursorX_;
    int y = cursorY_;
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

void TerminalScreen::touch(int index) {
    usedCells_ = std::max(usedCells_, static_cast<std::size_t>(index) + 1);
    if (dirtyFlag_[index]) return;
    dirtyFlag_[index] = 1;
    dirty_.push_back(index);
}

void TerminalScreen::drawCell(int index) {
    const Cell& cell = cells_[index];
    const int x = (index % G::Columns) * G::CharWidth;
    const int y = (index / G::Columns) * G::LineHeight;
    const QRgb back = background_.rgb();
    if (cell.blank) {
        for (int row = 0; row < G::LineHeight; ++row) {
            auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y + row)) + x;
            std::fill(line, line + G::CharWidth, back);
        }
    } else {
        const QImage& set = atlas_.glyphs(cell.colour);
        for (int row = 0; row < G::LineHeight; ++row) {
            const auto* from = reinterpret_cast<const QRgb*>(set.constScanLine(row)) + cell.byte * G::CharWidth;
            auto* to = reinterpret_cast<QRgb*>(image_.scanLine(y + row)) + x;
            std::memcpy(to, from, G::CharWidth * sizeof(QRgb));
        }
    }
    if (cell.overlay == Overlay::None) return;
    const QRgb paint = cell.overlayColour;
    for (int row = 0; row < G::LineHeight; ++row) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y + row)) + x;
        line[1] = paint;
        line[2] = paint;
        if (row == 0 || row == G::LineHeight - 1) {
            line[0] = paint;
            line[3] = paint;
        }
    }
}

const QImage& TerminalScreen::render() {
    if (fullClear_) {
        image_.fill(background_);
        fullClear_ = false;
    }
    for (int index : dirty_) {
        drawCell(index);
        dirtyFlag_[index] = 0;
    }
    dirty_.clear();
    return image_;
}

std::vector<std::uint8_t> TerminalScreen::lineBytes(int line) const {
    std::vector<std::uint8_t> bytes;
    for (int column = 0; column < G::Columns; ++column) {
        const Cell& cell = cells_[line * G::Columns + column];
        bytes.push_back(cell.blank ? ' ' : cell.byte);
    }
    return bytes;
}

} // namespace terminal
