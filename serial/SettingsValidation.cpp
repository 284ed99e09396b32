/*
 * Checks a line settings record before any port applies it, rejecting a zero speed, data bits
 * outside 5 to 8 and one-and-a-half stop bits, each with EINVAL.
 */
#include "serial/SettingsValidation.h"

#include <cerrno>

namespace serial {

Status validateLineSettings(const LineSettings& settings) {
    if (settings.baudRate == 0)
        return Status::failure(EINVAL, "скорость линии не может быть 0");
    if (settings.dataBits < 5 || settings.dataBits > 8)
        return Status::failure(EINVAL, "бит данных должно быть 5, 6, 7 или 8");
    if (settings.stopBits == StopBits::OneAndHalf)
        return Status::failure(EINVAL, "полтора стоповых бита в этой системе не устанавливаются");
    return Status::ok();
}

} // namespace serial
