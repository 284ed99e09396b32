// The look of a scroll bar that moves every frame while data pour in (the screen's, the ASCII
// view's): in the Fusion style, its groove, its slider and its arrows are drawn from pictures
// kept while the bar's size and look stay the same, laid in the style's order, so a move costs
// four copies. Drawn live, the full-height groove made Qt's raster engine spread its fills over
// the thread pool (waking two pooled threads, and the window waiting for them, several times a
// frame), and the slider's and arrows' gradients cost as much as the screen's own lines. Other
// styles draw the groove in pieces around the slider and are left to draw as they do.
// GUI thread only, like any style; one per scroll bar, owned by it.
#pragma once

#include <QPixmap>
#include <QProxyStyle>
#include <vector>

class QScrollBar;
class QStyleOptionSlider;

namespace terminal {

class CachedScrollBarStyle : public QProxyStyle {
    Q_OBJECT
  public:
    // Gives `bar` a style of its own over the application's.
    static void install(QScrollBar* bar);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    // Whether bars are drawn from the kept pictures: under Fusion, not under other styles.
    bool drawsKept() const;

  private:
    CachedScrollBarStyle() = default;

    // What a kept picture was drawn for.
    struct Look {
        QSize size;
        qreal ratio = 1;
        State state = State_None;
        SubControls active = SC_None;
        qint64 colours = 0;
        Qt::Orientation orientation = Qt::Vertical;
        bool operator==(const Look&) const = default;
    };
    struct Picture {
        Look look;
        QPixmap pixmap;
        QPoint offset;
    };

    void drawKept(const QStyleOptionSlider& bar, QPainter* painter, const QWidget* widget) const;
    static Look lookOf(const QStyleOptionSlider& bar, QSize size, qreal ratio, SubControls parts);
    // What `drawing` (transparent where nothing was painted) holds, cut to what was painted.
    static Picture cut(const QImage& drawing, const Look& look, QRect fallback, qreal ratio);
    // The groove over the whole bar.
    const QPixmap& groove(const QStyleOptionSlider& bar, qreal ratio, const QWidget* widget) const;
    // The slider as big as it is now, placed by its offset from its own rectangle.
    const Picture& slider(const QStyleOptionSlider& bar, const QRect& at, qreal ratio, const QWidget* widget) const;
    // Both arrows, placed by their offsets from the bar's corner.
    const std::vector<Picture>& arrows(const QStyleOptionSlider& bar, qreal ratio, const QWidget* widget) const;

    mutable Picture groove_;
    mutable Picture slider_;
    mutable std::vector<Picture> arrows_;
};

} // namespace terminal
