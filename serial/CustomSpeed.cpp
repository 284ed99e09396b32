/*
 * Sets and reads arbitrary line speeds with the termios2 ioctls, returning errno on failure.
 */
#include "serial/CustomSpeed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace serial {

int setCustomSpeed(int fd, std::uint32_t bitsPerSecond) {
    struct termios2 settings {};
    if (::ioctl(fd, TCGETS2, &settings) != 0)
        return errno;
    // Both speed fields, output and input (shifted by IBSHIFT), are cleared and set to BOTHER, so
    // the driver takes c_ispeed and c_ospeed as plain numbers.
    settings.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    settings.c_ispeed = bitsPerSecond;
    settings.c_ospeed = bitsPerSecond;
    if (::ioctl(fd, TCSETS2, &settings) != 0)
        return errno;
    return 0;
}

int readActualSpeed(int fd, std::uint32_t& bitsPerSecond) {
    struct termios2 settings {};
    if (::ioctl(fd, TCGETS2, &settings) != 0)
        return errno;
    // Only the output speed is reported; setCustomSpeed sets both to the same value.
    bitsPerSecond = settings.c_ospeed;
    return 0;
}

} // namespace serial
