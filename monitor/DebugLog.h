// The file debug.txt beside the executable: set-up failures of the port, one line each.
#pragma once

#include <string>
#include <string_view>

namespace monitor {

class DebugLog {
  public:
    explicit DebugLog(std::string path) : path_(std::move(path)) {}

    // Writes the text and CR LF. The first call in a run truncates the file, later calls
    // append; a file that does not open loses the line.
    void append(std::string_view text);

    const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool started_ = false;
};

} // namespace monitor
