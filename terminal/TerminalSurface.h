// Image1: the 384 x 6000 drawing surface inside ScrollBox1. Paints only the exposed part of the
// screen's picture, bringing the picture up to date first.
#pragma once

#include <QWidget>
#include <functional>

namespace terminal {

class TerminalScreen;

class TerminalSurface : public QWidget {
    Q_OBJECT
  public:
    TerminalSurface(TerminalScreen& screen, QWidget* parent);
    std::function<void()> onClick;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    TerminalScreen& screen_;
};

} // namespace terminal
