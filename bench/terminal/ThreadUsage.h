// What the threads of this process cost: CPU time (the thread's own CPU clock, in nanoseconds)
// and wake-ups (voluntary context switches: the thread waited and was woken), read from /proc
// per thread. The benchmark's own threads say so, so the program's threads are told apart.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/types.h>

namespace bench {

struct ThreadSample {
    std::string name;
    double cpuSeconds = 0;
    long voluntary = 0;   // wake-ups
    long involuntary = 0; // preemptions
};

using ThreadSamples = std::map<pid_t, ThreadSample>;

// Every thread of this process now.
ThreadSamples sampleThreads();

// Threads of the benchmark itself (pacer, far end, key prober), left out of the program's figures.
class BenchThreads {
  public:
    void addCurrent(); // the calling thread is one of the benchmark's
    bool contains(pid_t tid) const;

  private:
    mutable std::mutex mutex_;
    std::set<pid_t> tids_;
};

// The change of one thread between two samples (a thread that began in between starts at 0).
struct ThreadUse {
    pid_t tid = 0;
    std::string name;
    double cpuSeconds = 0;
    long wakeUps = 0;
};

// The program's threads (all but the benchmark's) between `before` and `after`.
std::map<pid_t, ThreadUse> programUse(const ThreadSamples& before, const ThreadSamples& after, const BenchThreads& own);

} // namespace bench
