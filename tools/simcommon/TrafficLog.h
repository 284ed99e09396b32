// A log of every byte a simulator exchanges, one line per read or write:
//   <seconds since start> <channel> <escaped bytes>
// for example "   1.204 tty> AT\r" (from the terminal) or "   1.205 tty< \r\nOK\r\n".
// A log that was never opened ignores everything, so callers need not check.
#pragma once

#include "SimClock.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace sim {

class TrafficLog {
  public:
    // Creates or truncates `path`. Returns false with `error` set when it cannot.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }

    void record(std::string_view channel, std::string_view bytes);
    void note(std::string_view text); // a line of its own, marked with "--"

  private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    void writeLine(std::string_view channel, std::string_view text);

    std::unique_ptr<std::FILE, Closer> file_;
    TimePoint start_ = Clock::now();
};

} // namespace sim
