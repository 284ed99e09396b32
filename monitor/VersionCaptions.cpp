/*
 * Appends each DeviceState version string to its fixed, tab-separated caption.
 */
#include "monitor/VersionCaptions.h"

namespace monitor {

std::array<std::string, 3> VersionCaptions(const DeviceState& s) {
    return {std::string("Версия ПО ЗЕЛ\t\t: ") + s.DeviceVersion, std::string("Версия ПО ATMEGA\t: ") + s.AtmegaVersion,
            std::string("Версия ПО HARD ЗЕЛ\t: ") + s.HardVersion};
}

} // namespace monitor
