/*
 * A proxy style that, under a Fusion base, paints a scroll bar from three cached pictures (groove,
 * slider, arrows) instead of drawing every part through the style on each paint. Each cache is
 * keyed by a Look (size, pixel ratio, state, active parts, palette, orientation) and redrawn only
 * when that Look changes. Any other style, any other control, or an option lacking one of the kept
 * parts falls back to QProxyStyle.
 */
#include "terminal/CachedScrollBarStyle.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace terminal {

namespace {
constexpr QStyle::SubControls Arrows = QStyle::SC_ScrollBarSubLine | QStyle::SC_ScrollBarAddLine;
constexpr QStyle::SubControls Kept = QStyle::SC_ScrollBarGroove | Arrows | QStyle::SC_ScrollBarSlider;
} // namespace

void CachedScrollBarStyle::install(QScrollBar* bar) {
    auto* style = new CachedScrollBarStyle;
    // Parented to the bar, the style is deleted with it.
    style->setParent(bar);
    bar->setStyle(style);
    if (style->drawsKept())
        // The kept groove covers the whole bar: what lies beneath (the scroll box's frame) is not
        // painted again with every move.
        bar->setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CachedScrollBarStyle::drawsKept() const {
    return baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

void CachedScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // Falls back unless the groove, both arrows and the slider are all requested.
    if (control != CC_ScrollBar || !bar || (bar->subControls & Kept) != Kept || !drawsKept())
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    // Fusion draws nothing else of a scroll bar: no pages beside the slider, no first and last.
    drawKept(*bar, painter, widget);
}

void CachedScrollBarStyle::drawKept(const QStyleOptionSlider& bar, QPainter* painter, const QWidget* widget) const {
    // The ratio comes from the painted device, so the cached pictures match its pixel density.
    const qreal ratio = painter->device()->devicePixelRatio();
    painter->drawPixmap(bar.rect.topLeft(), groove(bar, ratio, widget));
    // The slider, then the arrows over it, as the style lays them.
    if (const QRect at = subControlRect(CC_ScrollBar, &bar, SC_ScrollBarSlider, widget); at.isValid()) {
        const Picture& kept = slider(bar, at, ratio, widget);
        painter->drawPixmap(at.topLeft() + kept.offset, kept.pixmap);
    }
    for (const Picture& arrow : arrows(bar, ratio, widget))
        painter->drawPixmap(bar.rect.topLeft() + arrow.offset, arrow.pixmap);
}

namespace {

// `parts` drawn on the window's colour, or on nothing where `ground` is transparent.
QPixmap drawn(const QProxyStyle& style, const QStyleOptionSlider& bar, QStyle::SubControls parts, qreal ratio,
              const QWidget* widget, QColor ground) {
    // The pixmap is sized in device pixels, with the ratio set so it draws at logical size.
    // Masking activeSubControls keeps highlights of other parts out of this picture.
    QPixmap picture(bar.rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(ground);
    QPainter painter(&picture);
    QStyleOptionSlider only = bar;
    only.rect = QRect(QPoint(0, 0), bar.rect.size());
    only.subControls = parts;
    only.activeSubControls &= parts;
    // Calls QProxyStyle's version directly, so drawing does not re-enter this class's cached path.
    style.QProxyStyle::drawComplexControl(QStyle::CC_ScrollBar, &only, &painter, widget);
    return picture;
}

// The pixels painted at all, in device pixels.
QRect painted(const QImage& picture) {
    // Bounding box of the pixels with nonzero alpha, empty when all are transparent. For example,
    // pixels at (3,4) and (7,9) give a 5 × 6 box at (3,4).
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(line[x]) != 0)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

} // namespace

CachedScrollBarStyle::Look CachedScrollBarStyle::lookOf(const QStyleOptionSlider& bar, QSize size, qreal ratio,
                                                        SubControls parts) {
    return {size, ratio, bar.state, bar.activeSubControls & parts, bar.palette.cacheKey(), bar.orientation};
}

const QPixmap& CachedScrollBarStyle::groove(const QStyleOptionSlider& bar, qreal ratio, const QWidget* widget) const {
    // The groove is drawn on the window colour over the whole bar, so it is opaque.
    const Look look = lookOf(bar, bar.rect.size(), ratio, SC_ScrollBarGroove);
    if (groove_.pixmap.isNull() || !(groove_.look == look))
        groove_ = {look, drawn(*this, bar, SC_ScrollBarGroove, ratio, widget, bar.palette.color(QPalette::Window)), {}};
    return groove_.pixmap;
}

CachedScrollBarStyle::Picture CachedScrollBarStyle::cut(const QImage& drawing, const Look& look, QRect fallback,
                                                        qreal ratio) {
    QRect footprint = painted(drawing);
    // When nothing was painted, the style's own rectangle, scaled to device pixels, is cut
    // instead. The offset is returned in logical pixels.
    if (footprint.isEmpty())
        footprint = QRect(fallback.topLeft() * ratio, fallback.size() * ratio);
    QPixmap picture = QPixmap::fromImage(drawing.copy(footprint));
    picture.setDevicePixelRatio(ratio);
    return {look, picture, (QPointF(footprint.topLeft()) / ratio).toPoint()};
}

const std::vector<CachedScrollBarStyle::Picture>&
CachedScrollBarStyle::arrows(const QStyleOptionSlider& bar, qreal ratio, const QWidget* widget) const {
    const Look look = lookOf(bar, bar.rect.size(), ratio, Arrows);
    // Both arrows are made together under one Look, so checking the first is enough.
    if (!arrows_.empty() && arrows_.front().look == look)
        return arrows_;
    arrows_.clear();
    QStyleOptionSlider local = bar;
    local.rect = QRect(QPoint(0, 0), bar.rect.size());
    for (SubControl arrow : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
        const QImage drawing = drawn(*this, local, arrow, ratio, widget, Qt::transparent)
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        arrows_.push_back(cut(drawing, look, subControlRect(CC_ScrollBar, &local, arrow, widget), ratio));
    }
    return arrows_;
}

const CachedScrollBarStyle::Picture& CachedScrollBarStyle::slider(const QStyleOptionSlider& bar, const QRect& at,
                                                                  qreal ratio, const QWidget* widget) const {
    const Look look = lookOf(bar, at.size(), ratio, SC_ScrollBarSlider);
    if (!slider_.pixmap.isNull() && slider_.look == look)
        return slider_;
    // Drawn alone, to be laid over the groove as the style lays it, with all it paints beyond its
    // own rectangle (an outline may reach a pixel further).
    QStyleOptionSlider middle = bar;
    middle.rect = QRect(QPoint(0, 0), bar.rect.size());
    // The key holds the slider's size but not its position, so dragging reuses one picture;
    // drawing it at mid-range fixes what is cached.
    middle.sliderPosition = middle.sliderValue = (bar.minimum + bar.maximum) / 2;
    const QImage with = drawn(*this, middle, SC_ScrollBarSlider, ratio, widget, Qt::transparent)
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect place = subControlRect(CC_ScrollBar, &middle, SC_ScrollBarSlider, widget);
    slider_ = cut(with, look, place, ratio);
    // The offset becomes relative to the slider's rectangle, so drawKept can lay the picture at
    // any slider position. For example, a slider rectangle at (0,40) with painting from (0,39)
    // gives an offset of (0,-1).
    slider_.offset -= place.topLeft();
    return slider_;
}

} // namespace terminal
