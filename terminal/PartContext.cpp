#include "terminal/PartContext.h"

#include <QWidget>

namespace terminal {

void focusTerminal(QWidget& window) {
    // Keys reach the port only while the window itself, not a control, has the focus.
    if (QWidget* focused = window.focusWidget(); focused && focused != &window)
        focused->clearFocus();
    window.setFocus(Qt::OtherFocusReason);
}

void showInformation(Console& console, const QString& text) {
    console.showMessage(information(text.toStdString()));
}

} // namespace terminal
