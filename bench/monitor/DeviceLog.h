// A long, realistic device log: every kind of frame the device prints, line ends between
// them, the start command's echo and some noise outside frames.
#pragma once

#include <cstddef>
#include <string>

namespace monitor::bench {

struct DeviceLog {
    std::string bytes;
    std::size_t frames = 0;
};

DeviceLog MakeDeviceLog(std::size_t approximateBytes);

} // namespace monitor::bench
