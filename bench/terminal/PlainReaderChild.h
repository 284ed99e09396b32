// The plain C reader (PlainReader.c) as a child process on a port: started before the feed,
// measured from start() to finish(), which ends it and returns what it counted.
#pragma once

#include <string>
#include <sys/types.h>

namespace bench {

struct PlainFigures {
    long long reads = 0;
    long long bytes = 0;
    double cpuSeconds = 0;
    long wakeUps = 0; // voluntary context switches
    bool valid = false;
};

class PlainReaderChild {
  public:
    PlainReaderChild(const std::string& program, const std::string& port);
    ~PlainReaderChild();
    PlainReaderChild(const PlainReaderChild&) = delete;
    PlainReaderChild& operator=(const PlainReaderChild&) = delete;
    void start();
    PlainFigures finish();

  private:
    pid_t pid_ = -1;
    int output_ = -1;
};

} // namespace bench
