// ScrollBox1: the scroll box of the terminal screen. Its viewport holds the drawing surface
// (Image1) at the viewport's size, and the scroll bar says which 6000-pixel-high stretch of the
// screen the surface shows: a move scrolls what is drawn once, or has it drawn anew when the
// move is a view or more, instead of moving a 6000-pixel child that Qt would copy twice.
// GUI thread only.
#pragma once

#include <QAbstractScrollArea>

namespace terminal {

class TerminalScreen;
class TerminalSurface;

class TerminalBox : public QAbstractScrollArea {
    Q_OBJECT
  public:
    TerminalBox(TerminalScreen& screen, QWidget* parent);
    TerminalSurface* surface() const { return surface_; }
    // Scrolls as little as puts the surface's pixel row `y` in sight with `margin` rows around it.
    void ensureVisible(int y, int margin);

  protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fitToViewport();

    TerminalSurface* surface_;
};

} // namespace terminal
