/* The reference reader: a serial port read the plainest way, a blocking read() of whatever is
 * queued, in raw mode. SIGUSR1 starts the measurement, SIGTERM ends it; then one line goes to
 * stdout: "reads N bytes N user_us N system_us N voluntary N involuntary N", counting only what
 * happened in between.
 *
 *   vantel_plain_reader PORT
 */
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

static volatile sig_atomic_t measuring = 0;
static volatile sig_atomic_t ending = 0;

static void onStart(int sig) {
    (void)sig;
    measuring = 1;
}

static void onEnd(int sig) {
    (void)sig;
    ending = 1;
}

static long long microseconds(struct timeval t) {
    return (long long)t.tv_sec * 1000000 + t.tv_usec;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s PORT\n", argv[0]);
        return 2;
    }
    int fd = open(argv[1], O_RDWR | O_NOCTTY);
    if (fd < 0) {
        perror(argv[1]);
        return 1;
    }
    struct termios raw;
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &raw);

    /* No SA_RESTART: a signal ends the read that waits. */
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = onStart;
    sigaction(SIGUSR1, &action, NULL);
    action.sa_handler = onEnd;
    sigaction(SIGTERM, &action, NULL);

    static unsigned char buffer[65536];
    struct rusage first, last;
    int started = 0;
    long long reads = 0, bytes = 0;
    while (!ending) {
        if (measuring && !started) {
            getrusage(RUSAGE_SELF, &first);
            started = 1;
        }
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0 && started) {
            ++reads;
            bytes += n;
        } else if (n < 0 && errno != EINTR) {
            perror("read");
            break;
        }
    }
    getrusage(RUSAGE_SELF, &last);
    if (!started)
        first = last;
    printf("reads %lld bytes %lld user_us %lld system_us %lld voluntary %ld involuntary %ld\n", reads, bytes,
           microseconds(last.ru_utime) - microseconds(first.ru_utime),
           microseconds(last.ru_stime) - microseconds(first.ru_stime), last.ru_nvcsw - first.ru_nvcsw,
           last.ru_nivcsw - first.ru_nivcsw);
    fflush(stdout);
    close(fd);
    return 0;
}
