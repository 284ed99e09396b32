/*
 * begin flips the offered side and returns the modem command; finish then sets the port to the
 * matching speed. noteSpeed reacts only to 9600 and 115200.
 */
#include "terminal/BaudSwitch.h"

namespace terminal {

void BaudSwitch::noteSpeed(std::uint32_t baud) {
    if (baud == 9600)
        atHighSpeed_ = false;
    if (baud == 115200)
        atHighSpeed_ = true;
}

std::optional<std::string> BaudSwitch::begin(std::string_view shownSpeed) {
    if (!session_.ctsOn())
        return std::nullopt;
    const std::string_view target = atHighSpeed_ ? "9600" : "115200";
    // When the shown speed already equals the target, nothing flips.
    if (shownSpeed == target)
        return std::nullopt;
    atHighSpeed_ = !atHighSpeed_;
    pending_ = true;
    return "AT+IPR=" + std::string(target);
}

Session::SettingChange BaudSwitch::finish() {
    pending_ = false;
    const std::uint32_t speed = atHighSpeed_ ? 115200 : 9600;
    return session_.changeSettings([speed](serial::LineSettings& s) { s.baudRate = speed; });
}

} // namespace terminal
