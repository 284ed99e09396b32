// Image1: the terminal screen's drawing surface, as big as ScrollBox1's view, showing the
// screen's pixels from row `top()` down. Paints only the exposed part, its lines drawn from the
// cells straight into the window's buffer, and over it the find's matches and the mouse selection
// (inverted). Positions of the mouse are taken in the screen's pixels (the top added). What is
// selected and found is worked out in ScreenText.
#pragma once

#include "terminal/ScreenText.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractScrollArea;
class QPainter;
class QRegion;

namespace terminal {

class TerminalScreen;

class TerminalSurface : public QWidget {
    Q_OBJECT
  public:
    TerminalSurface(TerminalScreen& screen, QWidget* parent);
    std::function<void()> onClick;
    std::function<void()> onMiddleClick;

    // The first of the screen's pixel rows in sight; a move scrolls what is drawn, or draws
    // all anew when it is a view or more.
    int top() const { return top_; }
    void setTop(int top);
    // Draws the screen's lines first..last anew where they are in sight.
    void updateLines(int first, int last);

    ScreenSelection& selection() { return selection_; }
    CellRange selectedRange() const { return selection_.range(screen_); }
    // The matches to mark: those of `find` on the lines in sight, `current` more strongly.
    // Null: none.
    void showMatches(const ScreenFind* find, std::optional<ScreenMatch> current);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QAbstractScrollArea* box() const;
    QPoint onScreen(QPointF at) const { return at.toPoint() + QPoint(0, top_); }
    void dragTo(QPoint at);
    void scrollWhileOutside();
    bool paintStraight(QPainter& painter, const QRegion& region);
    void paintMatches(QPainter& painter, int firstLine, int lastLine);
    void paintSelection(QPainter& painter, int firstLine, int lastLine);

    TerminalScreen& screen_;
    ScreenSelection selection_;
    int top_ = 0;
    bool dragging_ = false;
    QPoint dragAt_;                  // where the pointer is, in the screen's pixels
    QTimer edgeScroll_;              // while the pointer is held above or below the box
    QElapsedTimer sinceDoubleClick_; // a press soon after a double click is the third
    QPoint doubleClickAt_;
    bool thirdClick_ = false;
    const ScreenFind* find_ = nullptr;
    std::optional<ScreenMatch> current_;
};

} // namespace terminal
