// TForm1: printing on the terminal screen, clearing it and the cursor blink.
#include "terminal/OKVHyperTerminal.h"
#include "terminal/TerminalSurface.h"

#include <QScrollArea>
#include <QScrollBar>

namespace terminal {

void TForm1::TerminalPrint(const std::uint8_t* text, std::size_t length, QColor colour) {
    if (length == 0) return;
    // The user may have scrolled by hand since the view last followed the screen.
    if (!repaintTimer_->isActive()) screen_.setScrollPosition(ScrollBox1->verticalScrollBar()->value());
    screen_.print(text, length, colour);
    scheduleRepaint();
}

void TForm1::scheduleRepaint() {
    // Bursts arrive in thousands of chunks a second; the view follows at a steady frame rate.
    if (!repaintTimer_->isActive()) repaintTimer_->start();
}

void TForm1::repaintScreen() {
    ScrollBox1->verticalScrollBar()->setValue(screen_.scrollPosition());
    Image1->update();
}

void TForm1::TerminalPrint(const QByteArray& text, QColor colour) {
    TerminalPrint(reinterpret_cast<const std::uint8_t*>(text.constData()), static_cast<std::size_t>(text.size()),
                  colour);
}

void TForm1::TerminalNewLine() {
    if (!repaintTimer_->isActive()) screen_.setScrollPosition(ScrollBox1->verticalScrollBar()->value());
    screen_.newLine();
    scheduleRepaint();
}

void TForm1::ClearScreen() {
    screen_.clear();
    scheduleRepaint();
}

void TForm1::Timer_CursorTimer() {
    screen_.blinkCursor();
    scheduleRepaint();
}

} // namespace terminal
