/*
 * Creates child widgets of a parent at fixed geometry, naming most of them, and provides setters
 * that touch a widget only when the shown value changes or the visibility must flip.
 */
#include "transfer/ui/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace transfer_ui {

QLabel* addLabel(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

QLineEdit* addEdit(QWidget* parent, const char* name, const QRect& geometry, bool readOnly) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setReadOnly(readOnly);
    return edit;
}

QPushButton* addButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QProgressBar* addGauge(QWidget* parent, const char* name, const QRect& geometry, Qt::Orientation orientation) {
    auto* gauge = new QProgressBar(parent);
    gauge->setObjectName(QString::fromLatin1(name));
    gauge->setOrientation(orientation);
    gauge->setGeometry(geometry);
    // A new gauge starts as an empty 0 to 1 bar. A 0 to 0 range would make Qt show a busy bar
    // instead.
    gauge->setRange(0, 1);
    gauge->setValue(0);
    // Only horizontal gauges show their percentage text.
    gauge->setTextVisible(orientation == Qt::Horizontal);
    return gauge;
}

void showText(QLineEdit* edit, const std::string& utf8Text) {
    const QString text = QString::fromStdString(utf8Text);
    if (edit->text() != text)
        edit->setText(text);
}

void showGauge(QProgressBar* gauge, int maximum, int position) {
    // A maximum of 0 gives the range 0 to 1. The position is clamped, so -5 shows as 0, and 300
    // against 255 shows as 255.
    const int top = std::max(maximum, 1);
    if (gauge->maximum() != top)
        gauge->setRange(0, top);
    gauge->setValue(std::clamp(position, 0, top));
}

void followShown(QWidget* window, bool shown) {
    // Repeated calls with the same value do nothing. Only the hidden-to-shown change moves focus
    // to the window.
    if (shown && !window->isVisible()) {
        window->show();
        window->setFocus(Qt::OtherFocusReason);
    } else if (!shown && window->isVisible()) {
        window->hide();
    }
}

} // namespace transfer_ui
