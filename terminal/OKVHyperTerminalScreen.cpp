// TForm1: printing on the terminal screen, clearing it and the cursor blink.
#include "terminal/ConsoleMessage.h"
#include "terminal/HandOverPacer.h"
#include "terminal/OKVHyperTerminal.h"
#include "terminal/TerminalBox.h"
#include "terminal/TerminalSurface.h"

#include <QPushButton>
#include <QScrollBar>

namespace terminal {

void TForm1::TerminalPrint(const std::uint8_t* text, std::size_t length, QColor colour) {
    if (length == 0)
        return;
    screen_.print(text, length, colour);
    scheduleRepaint();
}

void TForm1::scheduleRepaint() {
    // Received bytes come at most a frame at a time: the view follows after the whole hand-over.
    repaint_->request();
}

void TForm1::connectScreen() {
    connect(SpeedButton10, &QPushButton::clicked, this, &TForm1::SpeedButton10Click);
    // The screen's scroll position is the view's: wheel, bar and keys move it, and new lines
    // only ever add to where the user left it.
    connect(ScrollBox1->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { screen_.setScrollPosition(value); });
}

void TForm1::repaintScreen() {
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    if (bar->value() != screen_.scrollPosition()) {
        bar->setValue(screen_.scrollPosition());
        // Past the end of the picture the bar stops; so does the screen's position.
        screen_.setScrollPosition(bar->value());
    }
    // Repaint the changed lines in sight; the rest is drawn when scrolled into view.
    const int top = bar->value();
    const int bottom = top + ScrollBox1->viewport()->height() - 1;
    int first = 0;
    int last = 0;
    if (screen_.pendingLines(top / ScreenGeometry::LineHeight, bottom / ScreenGeometry::LineHeight, first, last))
        Image1->updateLines(first, last);
}

void TForm1::TerminalPrint(const QByteArray& text, QColor colour) {
    TerminalPrint(reinterpret_cast<const std::uint8_t*>(text.constData()), static_cast<std::size_t>(text.size()),
                  colour);
}

void TForm1::print(std::string_view bytes, Rgb colour) {
    TerminalPrint(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                  QColor(colour.r, colour.g, colour.b));
}

void TForm1::showMessage(const Message& message) {
    showConsoleMessage(*services_.boxes, this, message);
}

void TForm1::TerminalNewLine() {
    screen_.newLine();
    scheduleRepaint();
}

void TForm1::ClearScreen() {
    screen_.clear();
    scheduleRepaint();
}

void TForm1::Timer_CursorTimer() {
    screen_.blinkCursor();
    // Drawn with the next frame of received bytes, or a jump frame later when none comes.
    repaint_->requestWithin(
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(HandOverPacer::JumpFrame).count()));
}

} // namespace terminal
