// Speeds outside the termios table through the Linux termios2 interface (BOTHER). Kept apart
// because the kernel's termios2 header clashes with <termios.h>.
#pragma once

#include <cstdint>

namespace serial {

// Sets input and output speed to `bitsPerSecond`, leaving every other setting as it is.
// Returns 0 or an errno value.
int setCustomSpeed(int fd, std::uint32_t bitsPerSecond);

// The speed the driver actually runs at (after its own rounding). Returns 0 or an errno value.
int readActualSpeed(int fd, std::uint32_t& bitsPerSecond);

} // namespace serial
