// Image1: the 384 x 6000 drawing surface inside ScrollBox1. Paints only the exposed part of the
// screen, its lines drawn from the cells straight into the window's buffer, and over it the
// find's matches and the mouse selection (inverted). What is selected and found is worked out in ScreenText.
#pragma once

#include "terminal/ScreenText.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QPainter;
class QRegion;
class QScrollArea;

namespace terminal {

class TerminalScreen;

class TerminalSurface : public QWidget {
    Q_OBJECT
  public:
    TerminalSurface(TerminalScreen& screen, QWidget* parent);
    std::function<void()> onClick;
    std::function<void()> onMiddleClick;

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
    QScrollArea* box() const;
    void dragTo(QPoint at);
    void scrollWhileOutside();
    bool paintStraight(QPainter& painter, const QRegion& region);
    void paintMatches(QPainter& painter, int firstLine, int lastLine);
    void paintSelection(QPainter& painter, int firstLine, int lastLine);

    TerminalScreen& screen_;
    ScreenSelection selection_;
    bool dragging_ = false;
    QPoint dragAt_;                  // where the pointer is, in the surface's pixels
    QTimer edgeScroll_;              // while the pointer is held above or below the box
    QElapsedTimer sinceDoubleClick_; // a press soon after a double click is the third
    QPoint doubleClickAt_;
    bool thirdClick_ = false;
    const ScreenFind* find_ = nullptr;
    std::optional<ScreenMatch> current_;
};

} // namespace terminal
