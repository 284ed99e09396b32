// What the parts of Vantel need of the terminal around them: write to the port, print on the
// terminal screen in a colour, start a new line there, and show a message box. The main window
// is the one console of the program; tests record what reaches it. No Qt here, so the plain
// cores of the file transfer and of the scripts use it as it is.
#pragma once

#include "terminal/ReceiveMode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace terminal {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

namespace colour {
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb Grey{128, 128, 128};
inline constexpr Rgb Green{0, 128, 0};
inline constexpr Rgb Magenta{255, 0, 255};
inline constexpr Rgb Maroon{128, 0, 0};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb Purple{128, 0, 128};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Ready{193, 98, 28};
} // namespace colour

enum class MessageKind {
    Information, // a plain message box with the program's title
    Warning,     // a warning box with its own caption and an OK button
    Error,       // an error box carrying the system's reason for a failed file operation
};

// Texts are UTF-8; the window converts them for its widgets.
struct Message {
    MessageKind kind = MessageKind::Information;
    std::string caption; // empty: the program's title
    std::string text;

    bool operator==(const Message&) const = default;
};

// A plain box with the program's title.
inline Message information(std::string_view text) {
    return {MessageKind::Information, {}, std::string(text)};
}

// Shows one modal box and returns when the operator has closed it. Timers and deliveries keep
// running while it is open, so callers update their state before they report.
class MessageSink {
  public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const Message& message) = 0;
};

class Console : public MessageSink {
  public:
    // Sends the bytes; true when the port took all of them. Any thread: the XMODEM answer is
    // written from the port's reading thread.
    virtual bool writePort(const std::uint8_t* data, std::size_t count) = 0;
    // The same, written by the part that holds the exchange (a file transfer, an upload): it is
    // not refused while that part holds it.
    virtual bool writePortAs(ReceiveMode owner, const std::uint8_t* data, std::size_t count) {
        (void)owner;
        return writePort(data, count);
    }
    // Whether a transfer or an upload holds the exchange now, so other writes are refused (the
    // console has told the user so; a caller need not report the refusal again).
    virtual bool exchangeHeldElsewhere() const { return false; }
    // The console a part that may hold the exchange writes through (see OwnerConsole); it lives
    // as long as this one.
    virtual Console& asOwner(ReceiveMode owner) {
        (void)owner;
        return *this;
    }
    // Windows-1251 bytes in one colour, in order; a CR byte is a line break. Main thread.
    virtual void print(std::string_view bytes, Rgb colour) = 0;
    // The screen's new line (no byte is printed or logged). Main thread.
    virtual void newLine() = 0;
};

} // namespace terminal
