/*
 * Paints the label's text itself instead of letting QLabel lay it out. With a tab, the part before
 * the first tab goes at the left edge and the part after the last tab starts column_ pixels in.
 */
#include "monitor/ui/TabbedLabel.h"

#include <QPainter>

namespace monitor {

void TabbedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QString t = text();
    const qsizetype firstTab = t.indexOf('\t');
    const QRect area = contentsRect();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    if (firstTab < 0) {
        painter.drawText(area, flags, t);
        return;
    }
    painter.drawText(area, flags, t.left(firstTab));
    // For "Speed:\t\t9600", "Speed:" is drawn at the left and "9600" at column_; text between the
    // first and last tab is not drawn.
    painter.drawText(area.adjusted(column_, 0, 0, 0), flags, t.mid(t.lastIndexOf('\t') + 1));
}

} // namespace monitor
