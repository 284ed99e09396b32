/*
 * Turns a Message into one call on the platform boxes, using Vantel as the caption when the
 * message has none; Warning and Error add their icon and an OK button, while Information uses the
 * boxes' defaults.
 */
#include "terminal/ConsoleMessage.h"

#include <QString>

namespace terminal {

void showConsoleMessage(platform::MessageBoxes& boxes, QWidget* parent, const Message& message) {
    const QString text = QString::fromStdString(message.text);
    const QString caption =
        message.caption.empty() ? QStringLiteral("Vantel") : QString::fromStdString(message.caption);
    switch (message.kind) {
    case MessageKind::Information:
        boxes.show(parent, caption, text);
        return;
    case MessageKind::Warning:
        boxes.show(parent, caption, text, platform::BoxIcon::Warning, platform::BoxButtons::Ok);
        return;
    case MessageKind::Error:
        boxes.show(parent, caption, text, platform::BoxIcon::Error, platform::BoxButtons::Ok);
        return;
    }
}

} // namespace terminal
