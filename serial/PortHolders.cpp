#include "serial/PortHolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace serial {

namespace {

namespace fs = std::filesystem;

// The PID a /proc entry stands for; 0 for the entries that are not processes (self, sys, ...).
pid_t pidOf(const std::string& entry) {
    pid_t pid = 0;
    const char* end = entry.data() + entry.size();
    const auto [last, error] = std::from_chars(entry.data(), end, pid);
    return error == std::errc() && last == end && pid > 0 ? pid : 0;
}

// Processes come and go while we look, and other users' descriptors do not read: every failure
// only means "not this one".
bool holds(const fs::path& fdDir, dev_t device) {
    std::error_code error;
    for (fs::directory_iterator it(fdDir, error), end; !error && it != end; it.increment(error)) {
        struct stat info {};
        if (::stat(it->path().c_str(), &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == device)
            return true;
    }
    return false;
}

std::string commandName(const fs::path& processDir) {
    std::ifstream in(processDir / "comm");
    std::string name;
    std::getline(in, name);
    return name;
}

} // namespace

std::vector<PortHolder> findPortHolders(dev_t device, const SystemLayout& layout) {
    std::vector<PortHolder> holders;
    const pid_t self = ::getpid();
    std::error_code error;
    for (fs::directory_iterator it(layout.procDir, error), end; !error && it != end; it.increment(error)) {
        const pid_t pid = pidOf(it->path().filename().string());
        // The question is which other program holds the port: this process's own descriptors
        // (a port it still holds, a refused attempt not yet closed) never answer it.
        if (pid == 0 || pid == self || !holds(it->path() / "fd", device))
            continue;
        holders.push_back({pid, commandName(it->path())});
    }
    std::sort(holders.begin(), holders.end(), [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
    return holders;
}

} // namespace serial
