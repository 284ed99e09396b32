/*
 * Samples every thread of this process from /proc/self/task: each thread's CPU seconds, name and
 * context switches. Two such samples turn into per-thread differences. BenchThreads collects the
 * benchmark's own thread ids under a mutex so that programUse can leave them out. Take one sample
 * before the measured work and one after, then pass both, with the set, to programUse.
 */
#include "bench/terminal/ThreadUsage.h"

#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace bench {

namespace {

// Linux encodes a thread's CPU clock in its clock id (CPUCLOCK_SCHED | CPUCLOCK_PERTHREAD_MASK);
// a thread of the same process may read it.
double threadCpuSeconds(pid_t tid) {
    const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned>(tid)) << 3) | 6;
    timespec t{};
    if (clock_gettime(clock, &t) == 0)
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    // Ticks from /proc when the clock cannot be read.
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The last ')' is searched for because the thread name inside the parentheses may itself
    // contain spaces or ')'. A space and then field 3 follow it.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    // Field 3 is the state; utime is field 14 and stime field 15, both in clock ticks. For
    // example, 250 and 50 ticks at 100 per second give 3.0 seconds.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

ThreadSample sampleThread(pid_t tid) {
    ThreadSample s;
    s.cpuSeconds = threadCpuSeconds(tid);
    std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The prefixes are cut off by length: "voluntary_ctxt_switches:" has 24 characters and the
        // nonvoluntary one 27, and stol skips the spaces after them.
        if (line.rfind("Name:", 0) == 0)
            s.name = line.substr(line.find_first_not_of(" \t", 5));
        else if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            s.voluntary = std::stol(line.substr(24));
        else if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            s.involuntary = std::stol(line.substr(27));
    }
    return s;
}

} // namespace

ThreadSamples sampleThreads() {
    ThreadSamples samples;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return samples;
    while (dirent* entry = readdir(tasks)) {
        // Skips "." and "..", whose names are not thread ids.
        if (entry->d_name[0] == '.')
            continue;
        const pid_t tid = static_cast<pid_t>(std::stol(entry->d_name));
        samples[tid] = sampleThread(tid);
    }
    closedir(tasks);
    return samples;
}

void BenchThreads::addCurrent() {
    std::lock_guard lock(mutex_);
    tids_.insert(static_cast<pid_t>(syscall(SYS_gettid)));
}

bool BenchThreads::contains(pid_t tid) const {
    std::lock_guard lock(mutex_);
    return tids_.count(tid) != 0;
}

std::map<pid_t, ThreadUse> programUse(const ThreadSamples& before, const ThreadSamples& after,
                                      const BenchThreads& own) {
    std::map<pid_t, ThreadUse> use;
    for (const auto& [tid, end] : after) {
        if (own.contains(tid))
            continue;
        ThreadUse u;
        u.tid = tid;
        u.name = end.name;
        u.cpuSeconds = end.cpuSeconds;
        u.wakeUps = end.voluntary;
        // A thread absent from before keeps its totals from after; a thread absent from after is
        // not reported at all.
        if (auto start = before.find(tid); start != before.end()) {
            u.cpuSeconds -= start->second.cpuSeconds;
            u.wakeUps -= start->second.voluntary;
        }
        use[tid] = u;
    }
    return use;
}

} // namespace bench
