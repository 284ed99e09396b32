/*
 * Shrinks a label's font until its text fits. setDesignPixelSize stores the starting size as a
 * property. setFittedText starts from that size on each call and steps down one pixel at a time,
 * never below 9. Labels without the property keep their font and only get the text.
 */
#include "monitor/ui/FittedText.h"

#include <QFontMetrics>
#include <QLabel>

namespace monitor {
namespace {

constexpr const char* DesignSize = "designPixelSize";
constexpr int SmallestSize = 9;

bool fits(const QFont& font, const QString& text, const QRect& area) {
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) <= area.width() && metrics.height() <= area.height();
}

} // namespace

void setDesignPixelSize(QLabel* label, int pixelSize) {
    label->setProperty(DesignSize, pixelSize);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
}

void setFittedText(QLabel* label, const QString& text) {
    const QVariant design = label->property(DesignSize);
    QFont font = label->font();
    if (design.isValid()) {
        const QRect area = label->contentsRect();
        int size = design.toInt();
        font.setPixelSize(size);
        // Restarting from the design size lets a shorter text grow back: design 23 with a text
        // that fits at 20 tries 23, 22, 21, 20.
        while (size > SmallestSize && !fits(font, text, area))
            font.setPixelSize(--size);
        // The font and the text are set only when they differ from the current ones.
        if (font != label->font())
            label->setFont(font);
    }
    if (label->text() != text)
        label->setText(text);
}

} // namespace monitor
