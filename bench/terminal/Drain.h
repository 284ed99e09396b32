// The whole program draining a socat pair: the far end written as fast as the pair takes it,
// timed until the program has received every byte.
#pragma once

#include "bench/terminal/RandomData.h"
#include "bench/terminal/SocatPair.h"
#include "terminal/OKVHyperTerminal.h"
#include "tests/support/Child.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <unistd.h>

namespace bench {

// Writes all of `data` into `fd` on a thread of its own; join it when the reader is done.
inline std::thread writeAll(int fd, const Bytes& data) {
    return std::thread([fd, &data] {
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(fd, data.data() + done, std::min<std::size_t>(65536, data.size() - done));
            if (n > 0)
                done += static_cast<std::size_t>(n);
            else if (errno != EAGAIN && errno != EINTR)
                break;
        }
    });
}

struct DrainRun {
    double rate = 0; // MB/s
    bool complete = false;
};

// Opens the pair's read end in the window (command tab), feeds `data` and lets the GUI thread
// block in its event loop as in the program, looking at the count now and then, until all of
// it is received (or two minutes passed); then releases the port.
inline DrainRun drain(terminal::TForm1& form, SocatPair& pair, const Bytes& data) {
    test_support::child<QComboBox>(form, "ComboBox1")->setEditText(QString::fromStdString(pair.readEnd));
    std::thread fill = writeAll(pair.writeFd, data);
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (form.session().receivedBytes() >= data.size() || clock.elapsed() > 120000)
            loop.quit();
    });
    check.start(5);
    loop.exec();
    DrainRun run;
    run.rate = form.session().receivedBytes() / 1e6 / (clock.nsecsElapsed() / 1e9);
    run.complete = form.session().receivedBytes() >= data.size();
    form.SpeedButton26Click();
    fill.join();
    return run;
}

} // namespace bench
