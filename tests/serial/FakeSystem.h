// A throw-away directory that stands in for /sys/class/tty, /dev and /proc, with
// pseudo-terminals as the devices, so console, listing and busy-port rules run without real
// hardware or other processes.
#pragma once

#include "serial/SystemLayout.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace serial::testing {

class FakeSystem {
  public:
    FakeSystem() {
        std::string pattern = (std::filesystem::temp_directory_path() / "serial-fake-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        layout_.sysClassTty = root_ + "/sys/class/tty";
        layout_.devDir = root_ + "/dev";
        layout_.procSelfStat = root_ + "/proc/self/stat";
        layout_.procDir = root_ + "/proc";
        std::filesystem::create_directories(layout_.sysClassTty + "/console");
        std::filesystem::create_directories(layout_.devDir);
        std::filesystem::create_directories(root_ + "/proc/self");
        write(layout_.procSelfStat, "4242 (a (test) run) S 1 4242 4242 0 -1 4194560\n");
    }
    ~FakeSystem() {
        std::error_code ignored;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ignored);
    }
    FakeSystem(const FakeSystem&) = delete;
    FakeSystem& operator=(const FakeSystem&) = delete;

    const SystemLayout& layout() const { return layout_; }
    bool ok() const { return !root_.empty(); }

    // A tty entry whose device is the one at `devicePath`; the /dev name links to it.
    void addTty(const std::string& name, const std::string& devicePath, bool hasDevice, int uartType = -1) {
        const std::string entry = layout_.sysClassTty + "/" + name;
        std::filesystem::create_directories(entry);
        if (hasDevice)
            std::filesystem::create_directories(entry + "/device");
        if (uartType >= 0)
            write(entry + "/type", std::to_string(uartType) + "\n");
        struct stat info {};
        ::stat(devicePath.c_str(), &info);
        write(entry + "/dev", std::to_string(major(info.st_rdev)) + ":" + std::to_string(minor(info.st_rdev)) + "\n");
        std::filesystem::create_symlink(devicePath, layout_.devDir + "/" + name);
    }

    void setActiveConsoles(const std::string& names) { write(layout_.sysClassTty + "/console/active", names + "\n"); }

    // Makes `devicePath` this process's controlling terminal as /proc/self/stat tells it.
    void setControllingTerminal(const std::string& devicePath) {
        struct stat info {};
        ::stat(devicePath.c_str(), &info);
        const unsigned long maj = major(info.st_rdev);
        const unsigned long min = minor(info.st_rdev);
        const unsigned long ttyNr = (maj << 8) | (min & 0xff) | ((min & ~0xfful) << 12);
        write(layout_.procSelfStat, "4242 (a (test) run) S 1 4242 4242 " + std::to_string(ttyNr) + " -1 4194560\n");
    }

    // A process with the command name `name` (none when empty) whose descriptors 0, 1, ... lead
    // to `targets`, as the links in /proc/<pid>/fd do.
    void addProcess(long pid, const std::string& name, const std::vector<std::string>& targets) {
        const std::string dir = layout_.procDir + "/" + std::to_string(pid);
        std::filesystem::create_directories(dir + "/fd");
        if (!name.empty())
            write(dir + "/comm", name + "\n");
        for (std::size_t fd = 0; fd < targets.size(); ++fd)
            std::filesystem::create_symlink(targets[fd], dir + "/fd/" + std::to_string(fd));
    }

    std::string devPath(const std::string& name) const { return layout_.devDir + "/" + name; }

  private:
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    std::string root_;
    SystemLayout layout_;
};

} // namespace serial::testing
