// A console message shown as a message box over a window: Information is a plain box with the
// program's title (or the message's caption), Warning has its own caption and an OK button,
// Error carries the system's reason in an error box.
#pragma once

#include "platform/MessageBoxes.h"
#include "terminal/Console.h"

class QWidget;

namespace terminal {

void showConsoleMessage(platform::MessageBoxes& boxes, QWidget* parent, const Message& message);

// The message boxes of a window other than the main one (an editor, the builder).
class WindowMessages final : public MessageSink {
  public:
    WindowMessages(platform::MessageBoxes& boxes, QWidget* parent) : boxes_(boxes), parent_(parent) {}
    void showMessage(const Message& message) override { showConsoleMessage(boxes_, parent_, message); }

  private:
    platform::MessageBoxes& boxes_;
    QWidget* parent_;
};

} // namespace terminal
