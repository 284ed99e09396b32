// Message boxes of the command list, script and builder logic, reported to the window that
// shows them. Texts are UTF-8; the window converts them for its widgets.
#pragma once

#include <string>

namespace scripts {

enum class MessageKind {
    Information, // a plain message box with the program's title
    Warning,     // a warning box with its own caption and an OK button
    Error,       // an error box carrying the system's reason for a failed file operation
};

struct Message {
    MessageKind kind = MessageKind::Information;
    std::string caption; // empty: the program's title
    std::string text;

    bool operator==(const Message&) const = default;
};

// Shows one modal box and returns when the operator has closed it. Timers keep running while
// it is open, so callers update their state before they report.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const Message& message) = 0;
};

} // namespace scripts
