// The character-cell terminal screen: 48 cells by 500 lines of 8 x 12 pixels, drawn like a glass
// teletype. Printing only updates the cell grid and marks the lines it changed; the window then
// asks for the marked lines in sight and paint() draws them from the grid straight into its
// buffer, so a 64 KiB burst costs a few cell writes per byte and at most one screenful of
// drawing, and no picture of the whole surface is kept. A clear costs the lines used since the
// last one.
#pragma once

#include "terminal/GlyphAtlas.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace terminal {

struct ScreenGeometry {
    static constexpr int Width = 384;
    static constexpr int Height = 6000;
    static constexpr int CharWidth = 8;
    static constexpr int LineHeight = 12;
    static constexpr int Columns = Width / CharWidth;    // 48
    static constexpr int Lines = Height / LineHeight;    // 500
    static constexpr int LastLine = Height - LineHeight; // 5988
    static constexpr int ScrollStart = Height / 20;      // 300
};

class TerminalScreen {
  public:
    explicit TerminalScreen(QColor background);

    // Every byte passed to print() is first offered to this sink (ASCII view, WorkChar log).
    // A false result ends the printing of the rest of that text.
    using ByteSink = std::function<bool(const std::uint8_t* bytes, std::size_t count)>;
    void setByteSink(ByteSink sink) { sink_ = std::move(sink); }
    // Milliseconds since the epoch; read once per line, when its first character arrives.
    using Clock = std::function<std::int64_t()>;
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // TerminalPrint: draws the bytes in order in the colour. Returns false when the sink failed.
    bool print(const std::uint8_t* text, std::size_t length, QColor colour);
    void clear();   // ClearScreen
    void newLine(); // the screen's own new line: nothing is printed, logged or listed
    void drawCursor(int x, int y, QColor colour);
    void blinkCursor(); // one tick of the 300 ms blink

    int cursorX() const { return cursorX_; }
    int cursorY() const { return cursorY_; }
    bool cursorPhase() const { return cursorPhase_; }
    void resetBlink() { cursorPhase_ = false; }
    int scrollPosition() const { return scroll_; }
    void setScrollPosition(int position) { scroll_ = position; }
    QColor background() const { return background_; }

    // Draws the part `area` of the surface (its pixels) as it stands into `target` (32 bits a
    // pixel, RGB32 or premultiplied ARGB32), the surface's top left at `origin` of the target;
    // nothing outside `area` or the target is touched. The lines drawn are no longer changed.
    void paint(QImage& target, QPoint origin, const QRect& area);
    // The whole surface drawn into a picture of its own (384 x 6000); for tests and tools.
    const QImage& render();
    // The first and last changed lines within first..last; false when none changed there.
    bool pendingLines(int firstLine, int lastLine, int& changedFirst, int& changedLast) const;
    bool hasPendingDrawing() const { return dirtyFirst_ <= dirtyLast_; }
    // Text of one line as bytes (blank cells as spaces); for tests and diagnostics.
    std::vector<std::uint8_t> lineBytes(int line) const;
    // When the first character of the line arrived; nothing for a line with no character yet.
    std::optional<std::int64_t> lineTime(int line) const;
    // The lines written since the last clear (the cursor's line may be beyond them).
    int usedLines() const { return usedLines_; }
    // Moves on with every clear: what was selected or found before it is gone.
    std::uint32_t generation() const { return generation_; }

  private:
    enum class Overlay : std::uint8_t { None, Green, Background };
    struct Cell {
        bool blank = true;
        std::uint8_t byte = 0;
        QRgb colour = 0;
        Overlay overlay = Overlay::None;
        QRgb overlayColour = 0;
    };

    // Characters from the cursor on, all on the cursor's line.
    void putChars(const std::uint8_t* bytes, std::size_t count, QRgb colour);
    Cell& liveCell(int line, int column);
    bool isLive(int line) const { return lineGeneration_[line] == generation_; }
    void markLine(int line);
    // The 384 x 12 pixels of the line, its top left at `topLeft`, rows `stride` bytes apart.
    void drawLine(int line, std::uint8_t* topLeft, qsizetype stride) const;

    QColor background_;
    QImage image_; // made by the first render()
    mutable GlyphAtlas atlas_;
    std::vector<Cell> cells_;
    // A line holds text only when stamped with the current generation: a clear moves the
    // generation on instead of resetting every cell.
    std::vector<std::uint32_t> lineGeneration_;
    std::uint32_t generation_ = 1;
    std::vector<std::uint8_t> lineDirty_;
    std::vector<std::int64_t> lineTime_;
    std::vector<std::uint32_t> lineTimeGeneration_; // a time counts only when stamped in this generation
    int dirtyFirst_ = ScreenGeometry::Lines;
    int dirtyLast_ = -1;
    int usedLines_ = 0; // lines written since the last clear
    int cursorX_ = 0;
    int cursorY_ = 0;
    bool cursorPhase_ = false;
    int scroll_ = 0;
    ByteSink sink_;
    Clock clock_;
};

} // namespace terminal
