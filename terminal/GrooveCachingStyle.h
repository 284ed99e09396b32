// The look of a scroll bar that moves every frame while data pour in (the screen's, the ASCII
// view's): its groove is drawn from a picture kept while the bar's size and look stay the same,
// the slider and the arrows live as before. The raster engine splits any gradient fill or line
// taller than about a hundred pixels over its thread pool, so repainting the full-height groove
// each frame woke two pooled threads, and the window waiting for them, several times a frame.
// GUI thread only, like any style; one per scroll bar, owned by it.
#pragma once

#include <QPixmap>
#include <QProxyStyle>

class QScrollBar;

namespace terminal {

class GrooveCachingStyle : public QProxyStyle {
    Q_OBJECT
  public:
    // Gives `bar` a style of its own over the application's.
    static void install(QScrollBar* bar);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

  private:
    GrooveCachingStyle() = default;

    struct Look {
        QSize size;
        qreal ratio = 1;
        State state = State_None;
        qint64 colours = 0;
        Qt::Orientation orientation = Qt::Vertical;
        bool operator==(const Look&) const = default;
    };
    mutable Look look_;
    mutable QPixmap groove_;
};

} // namespace terminal
