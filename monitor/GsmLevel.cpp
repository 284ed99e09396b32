/*
 * Maps a reported GSM level to a picture and a blink for the level lamp, checking exact values
 * first, then the two ranges.
 */
#include "monitor/GsmLevel.h"

namespace monitor {

std::optional<GsmLevelClass> ClassifyGsmLevel(int level) {
    if (level == 85)
        return GsmLevelClass{"GSMlevel_no.bmp", Colour::Black, Colour::Black, 0};
    if (level == -113)
        return GsmLevelClass{"GSMlevel_113dB.bmp", Colour::Red, Colour::Red, 0};
    // Only this class blinks: first colour from tick 0, second from tick 3, restarting at tick 6.
    if (level >= -111 && level <= -60)
        return GsmLevelClass{"GSMlevel_60dB.bmp", Colour::Lime, Colour::Black, 3};
    if (level >= -59 && level <= -1)
        return GsmLevelClass{"GSMlevel_50dB.bmp", Colour::Lime, Colour::Lime, 0};
    return std::nullopt;
}

void ApplyGsmLevel(const GsmLevelClass& c, LampBlink& level) {
    level.setColours(c.first, c.second);
    level.setRhythm(0, c.halfPeriod);
}

} // namespace monitor
