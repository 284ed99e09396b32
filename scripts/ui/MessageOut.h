// The message boxes of the core library shown through the main window's boxes, over the
// window that is in front (the main window, an editor or the builder).
#pragma once

#include "scripts/Message.h"

class QWidget;

namespace terminal {
class TForm1;
}

namespace scripts_ui {

// Information: a plain box with the program's title; Warning: its own caption and an OK
// button; Error: the system's reason in an error box.
void showCoreMessage(terminal::TForm1& form, QWidget* parent, const scripts::Message& message);

class BoxSink final : public scripts::MessageSink {
  public:
    BoxSink(terminal::TForm1& form, QWidget* parent) : form_(form), parent_(parent) {}
    void showMessage(const scripts::Message& message) override { showCoreMessage(form_, parent_, message); }

  private:
    terminal::TForm1& form_;
    QWidget* parent_;
};

} // namespace scripts_ui
