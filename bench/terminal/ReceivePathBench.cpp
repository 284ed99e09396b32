// Receive-path throughput of the whole Vantel program (reader thread, hand-over, screen, ASCII
// view, WorkChar log) draining a socat pseudo-terminal pair, against a plain C reader draining
// the same kind of pair in the same run, interleaved, three repetitions. Random text (CR LF
// lines) and random binary (all 256 values); the ASCII view closed and open; a selection on the
// screen with the find bar open. Prints each median ratio with its goal beside it, the load of
// the machine and the program's memory. Never fails on speed.
//
//   vantel_receive_bench [megabytes=20] [repetitions=3] [--long]   (--long adds 100 MB of text)
#include "bench/Figures.h"
#include "bench/terminal/BenchProgram.h"
#include "bench/terminal/Drain.h"
#include "bench/terminal/RandomData.h"
#include "bench/terminal/SocatPair.h"
#include "terminal/OKVHyperTerminal.h"
#include "terminal/OutCHARinASCII.h"
#include "terminal/ScreenTextActions.h"
#include "tests/support/Child.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using bench::load;
using bench::median;

using bench::Bytes;
using bench::randomBinary;
using bench::randomText;
using bench::SocatPair;

// Drains the whole feed from a fresh socat pair with blocking reads in this process and returns
// decimal megabytes per second, timed from just before the first read to the last byte. For
// example, 20,000,000 bytes in 0.5 s give 40.0. A read error other than EINTR ends the loop early,
// and the rate then counts only what arrived.
double plainReader(const Bytes& data) {
    SocatPair pair;
    const int fd = pair.openReadEnd();
    std::thread fill = bench::writeAll(pair.writeFd, data);
    Bytes buffer(65536);
    std::size_t got = 0;
    QElapsedTimer clock;
    clock.start();
    while (got < data.size()) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            break;
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    // The join comes after the clock is read, so waiting for the writer thread is not timed.
    fill.join();
    return got / 1e6 / seconds;
}

using bench::Program;

// What the user has on the screen while the modem sends.
enum class Look { Plain, AsciiViewOpen, SelectionAndFindBar };

// Builds a new pair and a new program for each run, so no run inherits the screen, log or view of
// the one before; the look is set up before any data flows.
bench::DrainRun vantel(const Bytes& data, Look look) {
    SocatPair pair;
    Program program;
    auto& form = program.form();
    form.show();
    if (look == Look::AsciiViewOpen)
        test_support::child<QAction>(form, "ASCII1")->trigger();
    if (look == Look::SelectionAndFindBar) {
        // A selection that stays on screen while text arrives, and the find bar over it.
        form.TerminalPrint(QByteArray("AT+CSQ\r+CSQ: 14,99\rOK\r"), Qt::black);
        form.screenText().selectAll();
        form.screenText().openFind();
    }
    // Lets the shown window, the opened view and the find bar settle before the feed starts, so
    // their first layout is not counted in the drain.
    QCoreApplication::processEvents();
    const bench::DrainRun run = bench::drain(form, pair, data);
    // Prints only the first message box the program raised during the run.
    if (!program.boxes.boxes.empty())
        std::printf("  (message: %s)\n", program.boxes.boxes.front().text.toLocal8Bit().constData());
    return run;
}

// Returns the first /proc/self/status line that starts with key, or the key itself when none does.
std::string status(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return line;
    return key;
}

long kilobytes(const char* key) {
    const std::string line = status(key);
    const std::size_t digits = line.find_first_of("0123456789");
    // Example: "VmRSS:    51200 kB" gives 51200; a line without digits gives 0.
    return digits == std::string::npos ? 0 : std::stol(line.substr(digits));
}

// One compared figure over the repetitions. Each vector gets one entry per repetition and each
// median is taken separately, so the printed median ratio need not equal the ratio of the two
// printed median rates.
struct Series {
    const char* name;
    double goal;
    std::vector<double> ratios;
    std::vector<double> vantelRates;
    std::vector<double> baseRates;
};

void report(const Series& s, const char* base) {
    std::printf("%-44s Vantel %6.1f MB/s, %s %6.1f MB/s: ratio %.2f (goal >= %.2f) %s\n", s.name, median(s.vantelRates),
                base, median(s.baseRates), median(s.ratios), s.goal, median(s.ratios) >= s.goal ? "met" : "NOT met");
    std::printf("    ratios of the runs:");
    for (double r : s.ratios)
        std::printf(" %.2f", r);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::size_t megabytes = 20;
    int repetitions = 3;
    bool longRun = false;
    int position = 0;
    // "--long" may stand anywhere. The first other argument is the size in megabytes, and any
    // later one sets the repetitions, with the last one winning.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--long") == 0)
            longRun = true;
        else if (position++ == 0)
            megabytes = std::strtoul(argv[i], nullptr, 10);
        else
            repetitions = std::atoi(argv[i]);
    }
    // Decimal megabytes, matching the MB/s of the rates: 20 gives 20,000,000 bytes.
    const std::size_t size = megabytes * 1000 * 1000;
    std::printf("Vantel receive path, socat pseudo-terminal pairs, %zu MB per run, %d repetitions, platform %s\n",
                megabytes, repetitions, QGuiApplication::platformName().toLocal8Bit().constData());
    std::printf("load average before: %s\n", load().c_str());

    // Fixed seeds give the same feeds on every run of the benchmark, and every repetition reuses
    // them.
    const Bytes text = randomText(size, 1);
    const Bytes binary = randomBinary(size, 2);
    Series textSeries{"random text, ASCII view closed", 0.65, {}, {}, {}};
    Series binarySeries{"random binary, ASCII view closed", 0.65, {}, {}, {}};
    Series asciiSeries{"random text, ASCII view open vs closed", 0.85, {}, {}, {}};
    Series selectionSeries{"random text, selection and find bar vs none", 0.9, {}, {}, {}};
    bool complete = true;
    {
        // Fonts, glyphs and the first pair cost once per process: not part of any figure.
        const Bytes warm = randomText(1000 * 1000, 9);
        // The warm-up uses 1 MB with its own seed and opens the ASCII view, so that view's
        // first-time costs are paid too; both results are discarded.
        plainReader(warm);
        vantel(warm, Look::AsciiViewOpen);
    }
    // Within each repetition the plain reader and Vantel alternate, so a change of machine load
    // over time falls on both sides of a ratio.
    for (int rep = 0; rep < repetitions; ++rep) {
        const double plainText = plainReader(text);
        const bench::DrainRun closedText = vantel(text, Look::Plain);
        const double plainBinary = plainReader(binary);
        const bench::DrainRun closedBinary = vantel(binary, Look::Plain);
        const bench::DrainRun openText = vantel(text, Look::AsciiViewOpen);
        const bench::DrainRun selectedText = vantel(text, Look::SelectionAndFindBar);
        complete =
            complete && closedText.complete && closedBinary.complete && openText.complete && selectedText.complete;
        // The two view ratios compare Vantel with itself: the selection run and the open-view run
        // each against the closed-view text run of the same repetition.
        selectionSeries.vantelRates.push_back(selectedText.rate);
        selectionSeries.baseRates.push_back(closedText.rate);
        selectionSeries.ratios.push_back(selectedText.rate / closedText.rate);
        textSeries.vantelRates.push_back(closedText.rate);
        textSeries.baseRates.push_back(plainText);
        textSeries.ratios.push_back(closedText.rate / plainText);
        binarySeries.vantelRates.push_back(closedBinary.rate);
        binarySeries.baseRates.push_back(plainBinary);
        binarySeries.ratios.push_back(closedBinary.rate / plainBinary);
        asciiSeries.vantelRates.push_back(openText.rate);
        asciiSeries.baseRates.push_back(closedText.rate);
        asciiSeries.ratios.push_back(openText.rate / closedText.rate);
        std::printf("run %d: plain text %.1f, Vantel text %.1f, plain binary %.1f, Vantel binary %.1f, Vantel text "
                    "with ASCII view %.1f, with a selection and the find bar %.1f MB/s\n",
                    rep + 1, plainText, closedText.rate, plainBinary, closedBinary.rate, openText.rate,
                    selectedText.rate);
        std::fflush(stdout);
    }
    report(textSeries, "plain reader");
    report(binarySeries, "plain reader");
    report(asciiSeries, "ASCII view closed");
    report(selectionSeries, "nothing selected");
    if (longRun) {
        const Bytes longText = randomText(100 * 1000 * 1000, 3);
        const double plain = plainReader(longText);
        // Resident size just before and after the long Vantel run; the difference is what that run
        // left allocated in the process.
        const double before = kilobytes("VmRSS") / 1000.0;
        const bench::DrainRun run = vantel(longText, Look::Plain);
        const double after = kilobytes("VmRSS") / 1000.0;
        complete = complete && run.complete;
        std::printf("random text, 100 MB, once: Vantel %.1f MB/s, plain reader %.1f MB/s: ratio %.2f\n", run.rate,
                    plain, run.rate / plain);
        std::printf("memory over the 100 MB run: %.1f -> %.1f MB, growing %.1f MB (goal <= 3) %s\n", before, after,
                    after - before, after - before <= 3 ? "met" : "NOT met");
        // The feeds are this process's own data, not the program's: what is left is Vantel's.
        const double data = static_cast<double>(text.size() + binary.size() + longText.size()) / 1e6;
        std::printf("the program after it: %.1f MB (the process less the %.0f MB of feeds it holds; goal <= 55) %s\n",
                    after - data, data, after - data <= 55 ? "met" : "NOT met");
    }
    // Rates are printed either way; an incomplete run is only flagged here, and main still returns
    // 0.
    if (!complete)
        std::printf("SOME RUNS DID NOT RECEIVE EVERYTHING\n");
    std::printf("memory: %s, %s\n", status("VmHWM").c_str(), status("VmRSS").c_str());
    std::printf("load average after: %s\n", load().c_str());
    return 0;
}
