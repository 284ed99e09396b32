// What a transfer core needs from the program around it. The core never touches a port, a
// widget or a message box itself: it writes, prints and reports through these callbacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace transfer {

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

// All callbacks run on the caller's thread (the main thread), except that write is also called
// from the port's reading thread by an AckAnswerer; any of them may be left empty.
struct Host {
    // WritePort: sends the bytes; true when all of them were written.
    std::function<bool(const std::uint8_t* data, std::size_t size)> write;
    // TerminalPrint: Windows-1251 bytes in one colour; a CR byte is a line break.
    std::function<void(std::string_view bytes, Rgb colour)> print;
    // A modal message box with a UTF-8 text. The core has finished updating its state before
    // it calls this, so timers and deliveries may run while the box is up.
    std::function<void(const std::string& text)> message;
    // The values a window shows (the core's display()) changed.
    std::function<void()> changed;
};

// Null-safe wrappers used by the cores.
bool hostWrite(const Host& host, const std::uint8_t* data, std::size_t size);
void hostPrint(const Host& host, std::string_view bytes, Rgb colour);
void hostMessage(const Host& host, const std::string& text);
void hostChanged(const Host& host);

} // namespace transfer
