// What a transfer core reaches outside itself: the terminal's console (the port, the screen and
// the message boxes) and the window that shows the core's values. The core never touches a
// port, a widget or a message box itself.
#pragma once

#include "terminal/Console.h"

#include <functional>
#include <string>
#include <string_view>

namespace transfer {

using terminal::Rgb;
namespace colour = terminal::colour;

struct Host {
    // Null only where a test leaves the core talking to nobody.
    terminal::Console* console = nullptr;
    // The values a window shows (the core's display()) changed.
    std::function<void()> changed;
};

// Null-safe wrappers used by the cores. A message is a plain box with the program's title.
bool hostWrite(const Host& host, const std::uint8_t* data, std::size_t size);
void hostPrint(const Host& host, std::string_view bytes, Rgb colour);
void hostMessage(const Host& host, const std::string& text);
void hostChanged(const Host& host);

} // namespace transfer
