// A plain shape of the diagram: a filled rectangle (wire, bar) or circle (dot, lamp).
#pragma once

#include <QColor>
#include <QWidget>

#include "monitor/Colour.h"

namespace monitor {

class ShapeWidget final : public QWidget {
  public:
    enum class Kind { Rectangle, Circle };

    ShapeWidget(QWidget* parent, const QString& name, Kind kind);

    void setColour(Colour c);
    Colour colour() const { return colour_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Kind kind_;
    Colour colour_ = Colour::Black;
};

QColor toQColor(Colour c);

} // namespace monitor
