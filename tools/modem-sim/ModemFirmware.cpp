// Firmware loading after AT+WDWL (a group of files one after another), and the soft restart
// of AT+CFUN=1.
#include "Modem.h"

namespace modemsim {

void Modem::startFirmware(sim::TimePoint now, bool announce) {
    std::string reply;
    xmodem_.start(now, reply, announce);
    state_ = State::Firmware;
    uploadRestartAt_.reset();
    host_.toTerminal(reply);
}

void Modem::firmwareBytes(std::string_view bytes, sim::TimePoint now) {
    std::string reply;
    auto status = xmodem_.feed(bytes, now, reply);
    finishFirmware(status, reply, now);
}

// A completed upload takes effect at the next power-on: when no next file of a group has
// begun within the window, the modem restarts by itself.
void Modem::finishFirmware(XmodemReceiver::Status status, const std::string& reply, sim::TimePoint now) {
    host_.toTerminal(reply);
    if (status == XmodemReceiver::Status::Receiving)
        return;
    enterCommandMode();
    if (status == XmodemReceiver::Status::Finished) {
        nextImageUntil_ = now + config_.timings.nextImageWindow;
        uploadRestartAt_ = nextImageUntil_;
        newFirmware_ = xmodem_.image();
        host_.firmwareReceived(xmodem_.image());
        result(ResultCode::Ok);
    } else {
        result(ResultCode::Error);
    }
}

void Modem::finishRestart() {
    profile_ = saved_;
    enterCommandMode();
    for (const auto& line : config_.startupLines)
        info(line);
}

} // namespace modemsim
