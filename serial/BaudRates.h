// Line speeds the classic termios interface names with a B constant. Others need termios2.
#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>

namespace serial {

// The termios constant for `bitsPerSecond`, or nothing when the table has no such speed.
std::optional<speed_t> standardSpeed(std::uint32_t bitsPerSecond);

} // namespace serial
