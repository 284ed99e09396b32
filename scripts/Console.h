// What the command list, script and quick command logic needs from the main window: the port,
// the terminal screen and message boxes. Main thread only.
#pragma once

#include "scripts/Message.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace scripts {

// Colours the logic passes to the terminal screen.
enum class TextColour {
    Black, // clBlack
    Red,   // clRed, RGB 255, 0, 0
    Green, // clGreen, RGB 0, 128, 0
    Blue,  // clBlue, RGB 0, 0, 255
};

class Console : public MessageSink {
  public:
    // WritePort: true when the port reports the write complete.
    virtual bool writePort(const std::uint8_t* data, std::size_t count) = 0;
    // TerminalPrint: draws the bytes in order in the colour.
    virtual void terminalPrint(std::string_view bytes, TextColour colour) = 0;
    // The screen's new line (no byte is printed or logged).
    virtual void terminalNewLine() = 0;
};

} // namespace scripts
