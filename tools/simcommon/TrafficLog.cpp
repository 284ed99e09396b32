/*
 * Writes one timestamped line per record or note to the file that open created. Each line is
 * flushed at once, so the file holds every line written so far. record skips empty data.
 */
#include "TrafficLog.h"

#include "EscapedText.h"

#include <cerrno>
#include <cstring>

namespace sim {

bool TrafficLog::open(const std::string& path, std::string& error) {
    file_.reset(std::fopen(path.c_str(), "w"));
    if (!file_) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // Times count from the successful open, not from construction.
    start_ = Clock::now();
    return true;
}

void TrafficLog::record(std::string_view channel, std::string_view bytes) {
    if (file_ && !bytes.empty())
        writeLine(channel, escapeBytes(bytes));
}

void TrafficLog::note(std::string_view text) {
    if (file_)
        writeLine("--", text);
}

void TrafficLog::writeLine(std::string_view channel, std::string_view text) {
    double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
    // %.*s prints each view by its length, since views need not end in a null. Seconds are
    // right-aligned in 8 columns with three decimals, for example "   1.204".
    std::fprintf(file_.get(), "%8.3f %.*s %.*s\n", seconds, static_cast<int>(channel.size()), channel.data(),
                 static_cast<int>(text.size()), text.data());
    std::fflush(file_.get());
}

} // namespace sim
