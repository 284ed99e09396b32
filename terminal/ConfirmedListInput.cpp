#include "terminal/ConfirmedListInput.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace terminal {

ConfirmedListInput::ConfirmedListInput(QComboBox* box, std::function<void(const QString&)> apply, QString prompt)
    : QObject(box), box_(box), edit_(box->lineEdit()), apply_(std::move(apply)), prompt_(std::move(prompt)) {
    // Inline completion rewrites the text as if the program had set it; it would apply half a name.
    box_->setCompleter(nullptr);
    connect(box_, &QComboBox::editTextChanged, this, &ConfirmedListInput::textChanged);
    // Choosing the item the box already shows after typing over it changes no text.
    connect(box_, &QComboBox::activated, this, [this] {
        if (pending_)
            confirm();
    });
    box_->installEventFilter(this);
    edit_->installEventFilter(this);
}

void ConfirmedListInput::textChanged(const QString&) {
    // The line edit marks what the user typed or pasted; a choice or the program's text is not.
    if (edit_->isModified()) {
        pending_ = true;
        return;
    }
    pending_ = false;
    apply_(box_->currentText());
}

void ConfirmedListInput::confirm() {
    pending_ = false;
    edit_->setModified(false);
    apply_(box_->currentText());
}

bool ConfirmedListInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            confirm(); // Enter confirms, and is not a character for the modem
            return true;
        }
    } else if (watched == box_ && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening the drop-down or another window taking over is not leaving the box.
        if (pending_ && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // Applied once the focus has settled, since applying moves the focus again.
            QTimer::singleShot(0, this, [this] {
                if (pending_)
                    confirm();
            });
        }
    } else if (watched == edit_ && event->type() == QEvent::MouseButtonRelease && !prompt_.isEmpty() &&
               edit_->text() == prompt_ && !edit_->hasSelectedText()) {
        edit_->selectAll(); // typing replaces the prompt
    }
    return QObject::eventFilter(watched, event);
}

} // namespace terminal
