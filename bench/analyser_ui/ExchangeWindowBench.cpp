// The whole Vantel program draining a socat pseudo-terminal pair (reader thread, hand-over,
// screen, WorkChar log, and the exchange analyser fed from the start) with the window "Анализ
// обмена" open, against the same program with it closed, interleaved, three repetitions. Two
// kinds of traffic: random text lines (every line a row of its own, the table's worst churn)
// and a modem's lines (answers, unsolicited codes and +CSQ values, so the chart grows too).
// Prints each median ratio with its goal; never fails on speed.
//
//   vantel_exchange_bench [megabytes=20] [repetitions=3]
#include "bench/Figures.h"
#include "bench/terminal/BenchProgram.h"
#include "bench/terminal/Drain.h"
#include "bench/terminal/RandomData.h"
#include "bench/terminal/SocatPair.h"
#include "terminal/OKVHyperTerminal.h"
#include "tests/support/Child.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMenuBar>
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

using bench::Bytes;
using bench::load;
using bench::median;
using bench::randomText;

// What a modem says on its own and in answers, with a signal that moves.
Bytes modemLines(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes data;
    data.reserve(size + 64);
    auto add = [&data](const std::string& line) { data.insert(data.end(), line.begin(), line.end()); };
    while (data.size() < size) {
        switch (random() % 6) {
        case 0:
            add("\r\n+CSQ: " + std::to_string(random() % 32) + ",99\r\n");
            break;
        case 1:
            add("\r\nRING\r\n\r\n+CLIP: \"+79161234567\",145,,,,0\r\n");
            break;
        case 2:
            add("\r\n+CMTI: \"SM\"," + std::to_string(random() % 30) + "\r\n");
            break;
        case 3:
            add("\r\n+CREG: 1,\"1A2B\",\"0000C3D4\",7\r\n");
            break;
        case 4:
            add("\r\n+CME ERROR: " + std::to_string(random() % 100) + "\r\n");
            break;
        default:
            add("\r\nOK\r\n");
        }
    }
    data.resize(size);
    return data;
}

bench::DrainRun vantel(const Bytes& data, bool windowOpen) {
    bench::SocatPair pair;
    bench::Program program;
    auto& form = program.form();
    form.show();
    if (windowOpen)
        test_support::child<QAction>(form, "Exchange1")->trigger(); // the menu bar's item
    QCoreApplication::processEvents();
    return bench::drain(form, pair, data);
}

struct Series {
    const char* name;
    std::vector<double> open, closed, ratios;
};

void report(const Series& s) {
    const double ratio = median(s.ratios);
    std::printf("%-36s open %6.1f MB/s, closed %6.1f MB/s: ratio %.2f (goal >= 0.9) %s\n", s.name, median(s.open),
                median(s.closed), ratio, ratio >= 0.9 ? "met" : "NOT met");
    std::printf("    ratios of the runs:");
    for (double r : s.ratios)
        std::printf(" %.2f", r);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20;
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::size_t size = megabytes * 1000 * 1000;
    std::printf("Vantel draining with \"Анализ обмена\" open vs closed, socat pairs, %zu MB per run, %d repetitions, "
                "platform %s\n",
                megabytes, repetitions, QGuiApplication::platformName().toLocal8Bit().constData());
    std::printf("load average before: %s\n", load().c_str());
    const Bytes text = randomText(size, 1);
    const Bytes modem = modemLines(size, 2);
    Series textSeries{"random text lines", {}, {}, {}};
    Series modemSeries{"a modem's lines with +CSQ", {}, {}, {}};
    bool complete = true;
    vantel(randomText(1000 * 1000, 9), true); // fonts and the first pair cost once per process
    for (int rep = 0; rep < repetitions; ++rep) {
        for (auto [data, series] : {std::pair{&text, &textSeries}, std::pair{&modem, &modemSeries}}) {
            const bench::DrainRun closed = vantel(*data, false);
            const bench::DrainRun open = vantel(*data, true);
            complete = complete && closed.complete && open.complete;
            series->closed.push_back(closed.rate);
            series->open.push_back(open.rate);
            series->ratios.push_back(open.rate / closed.rate);
            std::printf("run %d, %s: closed %.1f, open %.1f MB/s\n", rep + 1, series->name, closed.rate, open.rate);
            std::fflush(stdout);
        }
    }
    report(textSeries);
    report(modemSeries);
    if (!complete)
        std::printf("SOME RUNS DID NOT RECEIVE EVERYTHING\n");
    std::printf("load average after: %s\n", load().c_str());
    return 0;
}
