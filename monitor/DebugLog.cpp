/*
 * Writes lines to a debug file, opening and closing it for each line.
 */
#include "monitor/DebugLog.h"

#include <fstream>

namespace monitor {

void DebugLog::append(std::string_view text) {
    const auto mode = std::ios::binary | (started_ ? std::ios::app : std::ios::trunc);
    // Set before the open, so after a failed first open, later calls append instead of truncating.
    started_ = true;
    std::ofstream file(path_, mode);
    if (!file)
        return;
    file << text << "\r\n";
}

} // namespace monitor
