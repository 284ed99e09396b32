/*
 * Lets the style draw the button's frame and state with the caption text cleared, then paints the
 * caption itself. The caption is left-aligned inside a 4-pixel indent on each side, so an "&"
 * shows as a character rather than as a mnemonic underline.
 */
#include "scripts/ui/PlainCaptionButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace scripts_ui {

namespace {
constexpr int TextIndent = 4;
}

PlainCaptionButton::PlainCaptionButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setShortcut(QKeySequence()); // setText took a mnemonic from the "&"; the panel has none
    setFlat(true);
}

void PlainCaptionButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect area = rect().adjusted(TextIndent, 0, -TextIndent, 0);
    painter.drawItemText(area, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), text(), QPalette::ButtonText);
}

} // namespace scripts_ui
