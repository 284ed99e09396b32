// A label that expands tab characters to fixed stops, so captions line up in columns.
#pragma once

#include <QLabel>

namespace monitor {

class TabbedLabel final : public QLabel {
public:
    TabbedLabel(QWidget* parent, int tabStop) : QLabel(parent), tabStop_(tabStop) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int tabStop_;
};

} // namespace monitor
