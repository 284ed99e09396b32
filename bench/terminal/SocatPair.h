// Two pseudo-terminals joined by socat, the way engineers make a virtual null-modem cable: the
// benchmark writes at `writeFd` (link a) and the program under test opens `readEnd` (link b).
#pragma once

#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace bench {

inline void makeRaw(int fd) {
    termios raw{};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
}

struct SocatPair {
    int writeFd = -1;
    int readFd = -1;
    std::string readEnd;
    pid_t socat = -1;
    // Holds the link paths a and b; the directory and the links in it go away with the pair.
    QTemporaryDir links;

    SocatPair() {
        const std::string a = links.filePath("a").toStdString(), b = links.filePath("b").toStdString();
        socat = fork();
        // The child turns into socat; if exec fails it exits with 127 and no links appear.
        if (socat == 0) {
            const std::string left = "pty,raw,echo=0,link=" + a, right = "pty,raw,echo=0,link=" + b;
            execlp("socat", "socat", left.c_str(), right.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // socat creates the links only after it starts, so the wait for both lasts up to 500 × 10
        // ms = 5 s.
        for (int i = 0; i < 500 && (access(a.c_str(), F_OK) != 0 || access(b.c_str(), F_OK) != 0); ++i)
            usleep(10000);
        writeFd = ::open(a.c_str(), O_RDWR | O_NOCTTY);
        makeRaw(writeFd);
        readEnd = b;
    }
    // The read end opens only on request, so the caller picks when the reader's side of the link
    // exists.
    int openReadEnd() {
        readFd = ::open(readEnd.c_str(), O_RDWR | O_NOCTTY);
        makeRaw(readFd);
        return readFd;
    }
    // Closes both ends before stopping socat, then reaps it so that no zombie stays behind.
    ~SocatPair() {
        if (writeFd >= 0)
            ::close(writeFd);
        if (readFd >= 0)
            ::close(readFd);
        if (socat > 0) {
            kill(socat, SIGTERM);
            waitpid(socat, nullptr, 0);
        }
    }
    SocatPair(const SocatPair&) = delete;
    SocatPair& operator=(const SocatPair&) = delete;
};

} // namespace bench
