#include "serial/SettingsValidation.h"

#include <cerrno>

namespace serial {

Status validateLineSettings(const LineSettings& settings) {
    if (settings.baudRate == 0)
        return Status::failure(EINVAL, "the line speed must not be 0");
    if (settings.dataBits < 5 || settings.dataBits > 8)
        return Status::failure(EINVAL, "data bits must be 5, 6, 7 or 8");
    if (settings.stopBits == StopBits::OneAndHalf)
        return Status::failure(EINVAL, "1.5 stop bits cannot be set on this system");
    return Status::ok();
}

} // namespace serial
