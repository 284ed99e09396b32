// The main window's console as a transfer core sees it: its writes go out as the part that
// holds the exchange, so they are never refused while it runs; everything else is the window's.
#pragma once

#include "terminal/Console.h"

namespace transfer_ui {

class OwnerConsole final : public terminal::Console {
  public:
    OwnerConsole(terminal::Console& window, terminal::ReceiveMode owner) : window_(window), owner_(owner) {}

    // Any thread, as the window's write.
    bool writePort(const std::uint8_t* data, std::size_t count) override {
        return window_.writePortAs(owner_, data, count);
    }
    void print(std::string_view bytes, terminal::Rgb colour) override { window_.print(bytes, colour); }
    void newLine() override { window_.newLine(); }
    void showMessage(const terminal::Message& message) override { window_.showMessage(message); }

  private:
    terminal::Console& window_;
    terminal::ReceiveMode owner_;
};

} // namespace transfer_ui
