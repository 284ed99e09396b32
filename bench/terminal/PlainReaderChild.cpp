/*
 * Runs the plain reader as a child whose stdout is a pipe back to this process. start() sends it
 * SIGUSR1 to begin counting; finish() sends SIGTERM, reads the one line it prints and parses its
 * six numbers into PlainFigures. The destructor kills and reaps a child that finish() never ended.
 */
#include "bench/terminal/PlainReaderChild.h"

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

PlainReaderChild::PlainReaderChild(const std::string& program, const std::string& port) {
    int pipeFds[2];
    // If the pipe fails, pid_ and output_ stay -1, so start() does nothing and finish() returns
    // figures with valid false.
    if (pipe(pipeFds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(port.c_str()), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end so that the read end sees end of file once the child's stdout
    // closes.
    close(pipeFds[1]);
    output_ = pipeFds[0];
    // Let it open the port and wait in its first read before the feed starts.
    usleep(200'000);
}

PlainReaderChild::~PlainReaderChild() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0)
        close(output_);
}

void PlainReaderChild::start() {
    if (pid_ > 0)
        kill(pid_, SIGUSR1);
}

PlainFigures PlainReaderChild::finish() {
    PlainFigures f;
    if (pid_ <= 0)
        return f;
    kill(pid_, SIGTERM);
    char line[256] = {};
    FILE* in = fdopen(output_, "r");
    long long userUs = 0, systemUs = 0;
    long involuntary = 0;
    if (in && std::fgets(line, sizeof line, in))
        f.valid = std::sscanf(line, "reads %lld bytes %lld user_us %lld system_us %lld voluntary %ld involuntary %ld",
                              &f.reads, &f.bytes, &userUs, &systemUs, &f.wakeUps, &involuntary) == 6;
    if (in)
        fclose(in);
    // fclose above already closed this descriptor, so it is marked closed to keep the destructor
    // from closing it again.
    output_ = -1;
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    // Example: user_us 120000 and system_us 30000 give 0.15 CPU seconds.
    f.cpuSeconds = static_cast<double>(userUs + systemUs) / 1e6;
    return f;
}

} // namespace bench
