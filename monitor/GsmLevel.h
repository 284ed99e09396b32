// Classification of the GSM signal level the device reports.
#pragma once

#include <optional>
#include <string>

#include "monitor/LampBlink.h"

namespace monitor {

struct GsmLevelClass {
    std::string picture; // bitmap file name, relative to the current directory
    Colour first;
    Colour second;
    int halfPeriod;
};

// The picture and Diod_Level blink for a level; nothing for levels outside every range
// (-112, below -113, 0, positive values other than 85, no data), which change nothing.
std::optional<GsmLevelClass> ClassifyGsmLevel(int level);

// Applies a classification to the Diod_Level blink (first tick always 0).
void ApplyGsmLevel(const GsmLevelClass& c, LampBlink& level);

} // namespace monitor
