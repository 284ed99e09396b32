// A program the test starts as a child process (a simulator, sx, rx): its standard input and
// output on a terminal or a pipe, its own folder and session if asked; killed if still running
// when the object goes. Header-only.
#pragma once

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace test_support {

struct ChildOptions {
    int stdioFd = -1;        // becomes standard input and output (a pseudo-terminal's slave)
    std::string stdioPath;   // or this file opened for both
    bool stdoutPipe = false; // or a pipe the test reads with line()
    std::filesystem::path workDir;
    bool newSession = false; // its own session, as a program on a terminal of its own
};

class ChildProcess {
  public:
    using Millis = std::chrono::milliseconds;

    ChildProcess() = default;
    ~ChildProcess() { kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] (looked up on the PATH); false with the system's reason in `error`.
    bool start(std::vector<std::string> argv, const ChildOptions& options, std::string& error) {
        int pipe[2] = {-1, -1};
        if (options.stdoutPipe && ::pipe2(pipe, O_CLOEXEC) != 0) {
            error = std::string("pipe: ") + std::strerror(errno);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (options.stdioFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, options.stdioFd, 0);
            posix_spawn_file_actions_adddup2(&actions, options.stdioFd, 1);
        } else if (!options.stdioPath.empty()) {
            posix_spawn_file_actions_addopen(&actions, 0, options.stdioPath.c_str(), O_RDWR | O_NOCTTY, 0);
            posix_spawn_file_actions_addopen(&actions, 1, options.stdioPath.c_str(), O_RDWR | O_NOCTTY, 0);
        } else if (options.stdoutPipe) {
            posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
        }
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (!options.workDir.empty())
            posix_spawn_file_actions_addchdir_np(&actions, options.workDir.c_str());
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        if (options.newSession)
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        std::vector<char*> args;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        const int rc = posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (options.stdoutPipe) {
            ::close(pipe[1]);
            out_ = pipe[0];
        }
        if (rc != 0) {
            pid_ = -1;
            error = argv[0] + ": " + std::strerror(rc);
            return false;
        }
        return true;
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The next line of its piped output, without the line feed; empty after `limit`.
    std::string line(Millis limit = Millis(3000)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (buffer_.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<Millis>(end - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            char chunk[512];
            ssize_t n = 0;
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0 ||
                (n = ::read(out_, chunk, sizeof chunk)) <= 0)
                return {};
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
        const auto nl = buffer_.find('\n');
        std::string out = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return out;
    }

    // Waits for its end and returns its exit status; -1 (and it is killed) when it has not
    // ended within `limit`. `meanwhile` runs between looks (to keep its terminal drained).
    int wait(Millis limit, const std::function<void()>& meanwhile = {}) {
        if (pid_ <= 0)
            return -1;
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= end) {
                kill();
                return -1;
            }
            if (meanwhile)
                meanwhile();
            else
                std::this_thread::sleep_for(Millis(5));
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Sends SIGTERM and returns the exit status (-1 when it did not end in time).
    int terminate(Millis limit = Millis(3000)) {
        if (pid_ > 0)
            ::kill(pid_, SIGTERM);
        return wait(limit);
    }

    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (out_ >= 0) {
            ::close(out_);
            out_ = -1;
        }
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

} // namespace test_support
