// What the whole Vantel program costs while a modem sends at the line's full rate, beside a
// plain C reader of the same feed in the same run. A pacer writes modem-like text every
// millisecond, the bytes due at the line rate, into two socat pseudo-terminal pairs at once: one
// read by Vantel (the whole program in this process, port open, Terminal tab), one by the plain
// reader (a child process). Over the measured window it prints the CPU of each (share of one
// core) and their ratio, Vantel's wake-ups (voluntary context switches of all its threads) per
// second and per arriving chunk (the plain reader's reads), per thread, and the round trip of a
// key typed into the window ten times a second until its byte reaches the far end (median, p99,
// max). Then the same program idle with the port open. Medians of the runs, with the goals.
// Never fails on speed.
//
//   vantel_paced_bench [seconds=20] [runs=3] [idle-seconds=10] [bit/s ...]   (921600 and 115200)
#include "bench/Figures.h"
#include "bench/terminal/BenchProgram.h"
#include "bench/terminal/FarEnd.h"
#include "bench/terminal/Pacer.h"
#include "bench/terminal/PlainReaderChild.h"
#include "bench/terminal/RandomData.h"
#include "bench/terminal/SocatPair.h"
#include "bench/terminal/ThreadUsage.h"
#include "terminal/OKVHyperTerminal.h"
#include "tests/support/Child.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QInputDevice>
#include <QKeyEvent>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using bench::load;
using bench::median;

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    if (values.empty())
        return 0;
    const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()));
    return values[at];
}

// The program's threads by role: the window's thread, the reader, and the others by name.
std::string role(pid_t tid, const std::string& name) {
    if (tid == getpid())
        return "window";
    return name;
}

struct ThreadFigures {
    double cpuShare = 0;
    double wakeUpsPerSecond = 0;
};

// Counts the paints of the screen's surface: how often the picture changes.
class PaintCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    std::atomic<long> paints{0};
};

// CPU seconds of the X server (Xvfb or Xorg) when there is one to look at; -1 otherwise.
double xServerCpuSeconds() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return -1;
    DIR* processes = opendir("/proc");
    if (!processes)
        return -1;
    double seconds = -1;
    while (dirent* entry = readdir(processes)) {
        const std::string pid = entry->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream comm("/proc/" + pid + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name != "Xvfb" && name != "Xorg")
            continue;
        std::ifstream stat("/proc/" + pid + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i == 14 || i == 15)
                ticks += std::stol(field);
        seconds = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    closedir(processes);
    return seconds;
}

struct RunFigures {
    double vantelCpu = 0; // share of one core
    double plainCpu = 0;
    double vantelWakeUps = 0; // per second
    double plainWakeUps = 0;
    double chunks = 0; // plain reader's reads per second
    double vantelChunks = 0;
    std::vector<double> keyMs;
    int keysLost = 0;
    std::map<std::string, ThreadFigures> threads;
    double paintsPerSecond = 0;
    double xServerCpu = -1;
    bool complete = false;
    bool plainValid = false;
};

void sendKey(terminal::TForm1& form) {
    // What a key typed with no control focused does: the window gets it from the event queue.
    QCoreApplication::postEvent(&form, new QKeyEvent(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k")));
    QCoreApplication::postEvent(&form,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier, QStringLiteral("k")));
}

void summarise(RunFigures& run, const std::map<pid_t, bench::ThreadUse>& use, double seconds) {
    for (const auto& [tid, u] : use) {
        run.vantelCpu += u.cpuSeconds / seconds;
        run.vantelWakeUps += static_cast<double>(u.wakeUps) / seconds;
        ThreadFigures& t = run.threads[role(tid, u.name)];
        t.cpuShare += u.cpuSeconds / seconds;
        t.wakeUpsPerSecond += static_cast<double>(u.wakeUps) / seconds;
    }
}

std::string threadLine(const std::map<std::string, ThreadFigures>& threads) {
    std::string out;
    for (const auto& [name, t] : threads) {
        if (t.wakeUpsPerSecond < 0.05 && t.cpuShare < 0.0005)
            continue;
        char item[160];
        std::snprintf(item, sizeof item, "%s%s %.1f/s %.2f %%", out.empty() ? "" : ", ", name.c_str(),
                      t.wakeUpsPerSecond, t.cpuShare * 100);
        out += item;
    }
    return out;
}

void openPort(terminal::TForm1& form, const std::string& port) {
    form.show();
    QCoreApplication::processEvents();
    test_support::child<QComboBox>(form, "ComboBox1")->setEditText(QString::fromStdString(port));
    QCoreApplication::processEvents();
}

// Runs the window's event loop while `work` runs on a thread of the benchmark.
template <typename Work> void whileTheWindowRuns(bench::BenchThreads& own, Work work) {
    QEventLoop loop;
    std::thread conductor([&] {
        own.addCurrent();
        work();
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    conductor.join();
}

RunFigures pacedRun(unsigned bitsPerSecond, int seconds, const bench::Bytes& text, const std::string& plainProgram) {
    bench::BenchThreads own;
    bench::SocatPair plainPair, vantelPair;
    bench::PlainReaderChild plain(plainProgram, plainPair.readEnd);
    bench::Program program;
    terminal::TForm1& form = program.form();
    openPort(form, vantelPair.readEnd);

    RunFigures run;
    PaintCounter paints;
    test_support::child<QWidget>(form, "Image1")->installEventFilter(&paints);
    bench::FarEnd farEnd(vantelPair.writeFd, own);
    auto pacer = std::make_unique<bench::Pacer>(std::vector<int>{plainPair.writeFd, vantelPair.writeFd}, bitsPerSecond,
                                                text, own);
    bench::PlainFigures plainFigures;
    bench::ThreadSamples before, after;
    std::uint64_t repliesBefore = 0, repliesAfter = 0;
    long paintsBefore = 0, paintsAfter = 0;
    double xBefore = -1, xAfter = -1;
    double measured = 0;
    whileTheWindowRuns(own, [&] {
        std::this_thread::sleep_for(std::chrono::seconds(1)); // the feed settles
        plain.start();
        before = bench::sampleThreads();
        repliesBefore = form.session().replies();
        paintsBefore = paints.paints;
        xBefore = xServerCpuSeconds();
        const Clock::time_point start = Clock::now();
        const Clock::time_point end = start + std::chrono::seconds(seconds);
        Clock::time_point nextKey = start;
        while (Clock::now() < end) {
            nextKey += std::chrono::milliseconds(100);
            std::this_thread::sleep_until(nextKey);
            const std::uint64_t arrived = farEnd.arrivedBytes();
            const Clock::time_point typed = Clock::now();
            sendKey(form);
            if (const auto at = farEnd.waitBeyond(arrived, std::chrono::seconds(1)))
                run.keyMs.push_back(std::chrono::duration<double, std::milli>(*at - typed).count());
            else
                ++run.keysLost;
        }
        after = bench::sampleThreads();
        repliesAfter = form.session().replies();
        paintsAfter = paints.paints;
        xAfter = xServerCpuSeconds();
        measured = std::chrono::duration<double>(Clock::now() - start).count();
        plainFigures = plain.finish();
    });
    pacer->stop();
    // Everything the pacer wrote reaches the program.
    const std::uint64_t written = pacer->written();
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(5);
    while (form.session().receivedBytes() < written && Clock::now() < limit)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    run.complete = form.session().receivedBytes() == written;
    form.SpeedButton26Click();

    summarise(run, bench::programUse(before, after, own), measured);
    run.plainValid = plainFigures.valid;
    run.plainCpu = plainFigures.cpuSeconds / measured;
    run.plainWakeUps = static_cast<double>(plainFigures.wakeUps) / measured;
    run.chunks = static_cast<double>(plainFigures.reads) / measured;
    run.vantelChunks = static_cast<double>(repliesAfter - repliesBefore) / measured;
    run.paintsPerSecond = static_cast<double>(paintsAfter - paintsBefore) / measured;
    if (xBefore >= 0 && xAfter >= 0)
        run.xServerCpu = (xAfter - xBefore) / measured;
    if (!program.boxes.boxes.empty())
        std::printf("  (message: %s)\n", program.boxes.boxes.front().text.toLocal8Bit().constData());
    return run;
}

RunFigures idleRun(int seconds) {
    bench::BenchThreads own;
    bench::SocatPair pair;
    bench::Program program;
    terminal::TForm1& form = program.form();
    openPort(form, pair.readEnd);
    RunFigures run;
    bench::ThreadSamples before, after;
    double measured = 0;
    whileTheWindowRuns(own, [&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        before = bench::sampleThreads();
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        after = bench::sampleThreads();
        measured = std::chrono::duration<double>(Clock::now() - start).count();
    });
    form.SpeedButton26Click();
    summarise(run, bench::programUse(before, after, own), measured);
    return run;
}

const char* verdict(bool met) {
    return met ? "met" : "NOT met";
}

void report(unsigned bitsPerSecond, const std::vector<RunFigures>& runs) {
    std::vector<double> ratio, perChunk, plainPerChunk, vantelCpu, plainCpu, wakeUps, chunks, keyMedian, keyP99, keyMax;
    bool complete = true;
    for (const RunFigures& r : runs) {
        ratio.push_back(r.plainCpu > 0 ? r.vantelCpu / r.plainCpu : 0);
        perChunk.push_back(r.chunks > 0 ? r.vantelWakeUps / r.chunks : 0);
        plainPerChunk.push_back(r.chunks > 0 ? r.plainWakeUps / r.chunks : 0);
        vantelCpu.push_back(r.vantelCpu * 100);
        plainCpu.push_back(r.plainCpu * 100);
        wakeUps.push_back(r.vantelWakeUps);
        chunks.push_back(r.chunks);
        keyMedian.push_back(median(r.keyMs));
        keyP99.push_back(percentile(r.keyMs, 0.99));
        keyMax.push_back(r.keyMs.empty() ? 0 : *std::max_element(r.keyMs.begin(), r.keyMs.end()));
        complete = complete && r.complete && r.plainValid && r.keysLost == 0;
    }
    // The CPU goal is set at the line's full rate; slower feeds show how the ratio goes.
    std::printf("%u bit/s, median of %zu runs: Vantel %.2f %% of a core, plain reader %.2f %%: ratio %.2f ",
                bitsPerSecond, runs.size(), median(vantelCpu), median(plainCpu), median(ratio));
    if (bitsPerSecond == 921600)
        std::printf("(goal <= 2.0) %s\n", verdict(median(ratio) <= 2.0));
    else
        std::printf("(no goal at this rate; <= 2.0 at 921600 bit/s)\n");
    std::printf("    wake-ups %.0f/s for %.0f chunks/s: %.2f per chunk (goal <= 1.5) %s; plain reader %.2f per chunk\n",
                median(wakeUps), median(chunks), median(perChunk), verdict(median(perChunk) <= 1.5),
                median(plainPerChunk));
    std::printf("    key round trip: median %.2f ms, p99 %.2f ms (goal <= 10) %s, max %.2f ms (goal <= 50) %s\n",
                median(keyMedian), median(keyP99), verdict(median(keyP99) <= 10), median(keyMax),
                verdict(median(keyMax) <= 50));
    if (!complete)
        std::printf("    SOME RUNS LOST BYTES OR KEYS, OR THE PLAIN READER GAVE NO FIGURES\n");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Key events made on the benchmark's thread look their keyboard up: it must exist already.
    QInputDevice::primaryKeyboard();
    std::vector<long> numbers;
    for (int i = 1; i < argc; ++i)
        numbers.push_back(std::strtol(argv[i], nullptr, 10));
    const int seconds = numbers.size() > 0 ? static_cast<int>(numbers[0]) : 20;
    const int runs = numbers.size() > 1 ? static_cast<int>(numbers[1]) : 3;
    const int idleSeconds = numbers.size() > 2 ? static_cast<int>(numbers[2]) : 10;
    std::vector<unsigned> rates;
    for (std::size_t i = 3; i < numbers.size(); ++i)
        rates.push_back(static_cast<unsigned>(numbers[i]));
    if (rates.empty())
        rates = {921600, 115200};

    std::printf("Vantel on a paced feed beside a plain C reader, socat pseudo-terminal pairs, %d s per run, %d runs, "
                "platform %s, %ld CPUs\n",
                seconds, runs, QGuiApplication::platformName().toLocal8Bit().constData(),
                sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("load average before: %s\n", load().c_str());
    std::fflush(stdout);
    const bench::Bytes text = bench::randomText(8 * 1000 * 1000, 5);

    for (unsigned rate : rates) {
        std::vector<RunFigures> figures;
        for (int r = 0; r < runs; ++r) {
            RunFigures run = pacedRun(rate, seconds, text, VZ_PLAIN_READER);
            std::printf("%u bit/s run %d: Vantel %.2f %%, plain reader %.2f %%, ratio %.2f; wake-ups %.0f/s, %.2f per "
                        "chunk (%.0f chunks/s, Vantel's reader %.0f/s); key median %.2f ms, p99 %.2f ms, max %.2f ms"
                        "%s\n    threads: %s\n",
                        rate, r + 1, run.vantelCpu * 100, run.plainCpu * 100,
                        run.plainCpu > 0 ? run.vantelCpu / run.plainCpu : 0, run.vantelWakeUps,
                        run.chunks > 0 ? run.vantelWakeUps / run.chunks : 0, run.chunks, run.vantelChunks,
                        median(run.keyMs), percentile(run.keyMs, 0.99),
                        run.keyMs.empty() ? 0 : *std::max_element(run.keyMs.begin(), run.keyMs.end()),
                        run.complete ? "" : " (NOT EVERY BYTE ARRIVED)", threadLine(run.threads).c_str());
            std::printf("    the screen drawn %.1f times a second", run.paintsPerSecond);
            if (run.xServerCpu >= 0)
                std::printf("; the X server %.2f %% of a core", run.xServerCpu * 100);
            std::printf("\n");
            std::fflush(stdout);
            figures.push_back(std::move(run));
        }
        report(rate, figures);
        std::fflush(stdout);
    }
    if (idleSeconds > 0) {
        const RunFigures idle = idleRun(idleSeconds);
        std::printf("idle with the port open, %d s: Vantel %.3f %% of a core, %.1f wake-ups/s (the cursor blinks "
                    "3.3 times a second)\n    threads: %s\n",
                    idleSeconds, idle.vantelCpu * 100, idle.vantelWakeUps, threadLine(idle.threads).c_str());
    }
    std::printf("load average after: %s\n", load().c_str());
    return 0;
}
