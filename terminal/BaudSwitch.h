// The baud switch between 115200 and 9600 bit/s, the main window's controller of it: the modem
// is told its new speed first (at the old one), and the port follows when the modem has had time
// to answer. No widget; GUI thread only.
#pragma once

#include "terminal/Session.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace terminal {

class BaudSwitch {
  public:
    explicit BaudSwitch(Session& session) : session_(session) {}

    // Which side the switch offers: at 115200 it offers 9600.
    bool atHighSpeed() const { return atHighSpeed_; }
    // A speed the port holds or the user chose: 9600 and 115200 set the switch's side.
    void noteSpeed(std::uint32_t baud);
    // The command for the modem when the switch may go (CTS on and the list not already at the
    // target speed); the switch is then pending until finish().
    std::optional<std::string> begin(std::string_view shownSpeed);
    bool pending() const { return pending_; }
    // The port follows the modem to the new speed.
    Session::SettingChange finish();

  private:
    Session& session_;
    bool atHighSpeed_ = true;
    bool pending_ = false;
};

} // namespace terminal
