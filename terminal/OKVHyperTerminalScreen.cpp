// TForm1: printing on the terminal screen, clearing it and the cursor blink.
#include "terminal/OKVHyperTerminal.h"
#include "terminal/TerminalSurface.h"

#include <QScrollArea>
#include <QScrollBar>

namespace terminal {

void TForm1::TerminalPrint(const std::uint8_t* text, std::size_t length, QColor colour) {
    if (length == 0) return;
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    screen_.setScrollPosition(bar->value()); // the user may have scrolled by hand
    screen_.print(text, length, colour);
    bar->setValue(screen_.scrollPosition());
    Image1->update();
}

void TForm1::TerminalPrint(const QByteArray& text, QColor colour) {
    TerminalPrint(reinterpret_cast<const std::uint8_t*>(text.constData()), static_cast<std::size_t>(text.size()),
                  colour);
}

void TForm1::ClearScreen() {
    screen_.clear();
    ScrollBox1->verticalScrollBar()->setValue(0);
    Image1->update();
}

void TForm1::Timer_CursorTimer() {
    screen_.blinkCursor();
    Image1->update();
}

} // namespace terminal
