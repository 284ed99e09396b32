/*
 * Formats milliseconds as hh:mm:ss. Negative times show as 00:00:00, and 90000 s (25 h) shows as
 * 01:00:00.
 */
#include "transfer/ElapsedTime.h"

#include <cstdio>

namespace transfer {

std::string formatElapsed(Millis elapsed) {
    constexpr long long day = 24 * 60 * 60;
    long long seconds = elapsed.count() / 1000;
    if (seconds < 0)
        seconds = 0;
    seconds %= day;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

} // namespace transfer
