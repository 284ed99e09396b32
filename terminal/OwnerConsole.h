// A console as the part that holds the exchange sees it (a file transfer, an upload): its writes
// go out as that part, so they are never refused while it runs; everything else is the
// window's. The window owns one per part, so it outlives the part and the reader thread that
// may still be writing an answer through it.
#pragma once

#include "terminal/Console.h"

namespace terminal {

class OwnerConsole final : public Console {
  public:
    OwnerConsole(Console& window, ReceiveMode owner) : window_(window), owner_(owner) {}

    // Any thread, as the window's write.
    bool writePort(const std::uint8_t* data, std::size_t count) override {
        return window_.writePortAs(owner_, data, count);
    }
    void print(std::string_view bytes, Rgb colour) override { window_.print(bytes, colour); }
    void newLine() override { window_.newLine(); }
    void showMessage(const Message& message) override { window_.showMessage(message); }

  private:
    Console& window_;
    ReceiveMode owner_;
};

} // namespace terminal
