// Reduces the device's raw bytes to the 74 characters its frames are written in.
#pragma once

#include <string>
#include <string_view>

namespace monitor {

// Every character that survives in the input; everything else (line ends, tabs, "@", "/",
// bytes of 128 and above, zero bytes) is dropped.
inline constexpr std::string_view ReceiveAlphabet =
    "0123456789QWERTYUIOPASDFGHJKLZXCVBNMqwertyuiopasdfghjklzxcvbnm<>,._-=+:*# ";

// Returns `raw` without the characters outside ReceiveAlphabet, order kept.
std::string FilterReceived(std::string_view raw);

// The same, appending to `out` (no allocation when `out` has room).
void FilterReceivedInto(std::string_view raw, std::string& out);

} // namespace monitor
