/*
 * changed() marks the text stale and asks for a frame only while the field is visible; show() then
 * reads count_ and sets the text, or does so on the field's Show event.
 */
#include "terminal/CounterText.h"

#include <QEvent>
#include <QLineEdit>

namespace terminal {

CounterText::CounterText(QLineEdit* field, std::function<std::uint64_t()> count)
    : QObject(field), field_(field), count_(std::move(count)), frame_(
                                                                   FrameFollower::PictureMs, [this] { show(); }, this) {
    field_->installEventFilter(this);
}

void CounterText::changed() {
    stale_ = true;
    if (field_->isVisible())
        frame_.request();
}

void CounterText::show() {
    if (!stale_ || !field_->isVisible())
        return;
    // Cleared first, so further frames before the next changed() leave the text alone.
    stale_ = false;
    field_->setText(QString::number(count_()));
}

bool CounterText::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::Show)
        show();
    return QObject::eventFilter(watched, event);
}

} // namespace terminal
