// A label whose text after its tabs starts at a fixed column, so that the colons of several
// captions line up whatever the number of tabs each one holds.
#pragma once

#include <QLabel>

namespace monitor {

class TabbedLabel final : public QLabel {
  public:
    TabbedLabel(QWidget* parent, int column) : QLabel(parent), column_(column) {}

    int column() const { return column_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int column_;
};

} // namespace monitor
