/*
 * Paints the label's text itself, with tab stops tabStop_ pixels apart and wrapping off, so a
 * caption stays on one line.
 */
#include "monitor/TabbedLabel.h"

#include <QPainter>
#include <QTextOption>

namespace monitor {

void TabbedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    QTextOption option(alignment());
    option.setTabStopDistance(tabStop_);
    option.setWrapMode(QTextOption::NoWrap);
    painter.drawText(QRectF(contentsRect()), text(), option);
}

} // namespace monitor
