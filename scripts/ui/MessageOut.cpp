/*
 * Shows a core library Message as a box whose icon and buttons follow its kind, and replaces an
 * empty caption with a fixed program caption. An Information message whose parent is the main
 * window goes through the form's own showMessage instead of the boxes.
 */
#include "scripts/ui/MessageOut.h"

#include "scripts/ui/WidgetText.h"
#include "terminal/OKVHyperTerminal.h"

namespace scripts_ui {

void showCoreMessage(terminal::TForm1& form, QWidget* parent, const scripts::Message& message) {
    const QString text = fromUtf8(message.text);
    const QString caption = message.caption.empty() ? QStringLiteral("Vantel") : fromUtf8(message.caption);
    switch (message.kind) {
    case scripts::MessageKind::Information:
        if (parent == &form)
            return form.showMessage(text);
        form.boxes().show(parent, caption, text);
        return;
    case scripts::MessageKind::Warning:
        form.boxes().show(parent, caption, text, platform::BoxIcon::Warning, platform::BoxButtons::Ok);
        return;
    case scripts::MessageKind::Error:
        form.boxes().show(parent, caption, text, platform::BoxIcon::Error, platform::BoxButtons::Ok);
        return;
    }
}

} // namespace scripts_ui
