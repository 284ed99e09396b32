#include "monitor/ui/PortComboBox.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace monitor {

PortComboBox::PortComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    view()->setTextElideMode(Qt::ElideMiddle);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { showWholeNameAsTip(); });
}

void PortComboBox::showPopup() {
    if (onDropDown)
        onDropDown();
    // The list may be wider than the box, up to what the names need.
    view()->setMinimumWidth(std::min(view()->sizeHintForColumn(0) + 24, 700));
    QComboBox::showPopup();
}

QRect PortComboBox::textArea() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

QString PortComboBox::shownText() const {
    return fontMetrics().elidedText(currentText(), Qt::ElideMiddle, textArea().width());
}

void PortComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void PortComboBox::showWholeNameAsTip() {
    // What the system tells of the port, where it tells something; else the text when it is cut.
    const QString details = currentData(Qt::ToolTipRole).toString();
    if (!details.isEmpty())
        setToolTip(details);
    else
        setToolTip(shownText() == currentText() ? QString() : currentText());
}

} // namespace monitor
