/*
 * Draws a scroll bar in two passes: the groove is copied from a pixmap kept on the style and
 * redrawn only when the bar's size, pixel ratio, state, palette or orientation differ from the
 * last drawing, then the base style draws the slider and arrows over it. install gives each bar
 * its own instance, parented to the bar, so one cache never serves two bars.
 */
#include "terminal/GrooveCachingStyle.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace terminal {

void GrooveCachingStyle::install(QScrollBar* bar) {
    auto* style = new GrooveCachingStyle;
    style->setParent(bar);
    bar->setStyle(style);
}

void GrooveCachingStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarGroove))
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    const qreal ratio = painter->device()->devicePixelRatio();
    const Look look{bar->rect.size(), ratio, bar->state, bar->palette.cacheKey(), bar->orientation};
    if (groove_.isNull() || !(look == look_)) {
        groove_ = QPixmap(look.size * ratio);
        groove_.setDevicePixelRatio(ratio);
        groove_.fill(bar->palette.color(QPalette::Window));
        QPainter cached(&groove_);
        QStyleOptionSlider grooveOnly = *bar;
        grooveOnly.rect = QRect(QPoint(0, 0), look.size);
        grooveOnly.subControls = SC_ScrollBarGroove;
        // No hovered or pressed part is baked into the picture, as Look does not record which one
        // it was.
        grooveOnly.activeSubControls = SC_None;
        QProxyStyle::drawComplexControl(control, &grooveOnly, &cached, widget);
        look_ = look;
    }
    painter->drawPixmap(bar->rect.topLeft(), groove_);
    QStyleOptionSlider rest = *bar;
    rest.subControls &= ~SC_ScrollBarGroove;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
}

} // namespace terminal
