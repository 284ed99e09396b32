// The project's modem simulator in a process of its own, for tests that drive a program against
// it over its pseudo-terminal. The process is ended (terminated, killed if it lingers) with the
// object.
#pragma once

#include "tests/support/WholeVantel.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace test_support {

class ModemSimProcess {
  public:
    ModemSimProcess() { process_.setProcessChannelMode(QProcess::ForwardedErrorChannel); }
    ~ModemSimProcess() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
    ModemSimProcess(const ModemSimProcess&) = delete;
    ModemSimProcess& operator=(const ModemSimProcess&) = delete;

    // Starts `program` with `args` and waits for its first line, the terminal it listens on
    // (made, and linked when asked, before it is printed). False when it did not come up.
    bool start(const QString& program, const QStringList& args) {
        process_.start(program, args);
        if (!process_.waitForStarted() ||
            !waitFor([&] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; }))
            return false;
        terminalPath_ = QString::fromUtf8(process_.readLine().trimmed());
        return terminalPath_.startsWith("/dev/");
    }
    const QString& terminalPath() const { return terminalPath_; }

  private:
    QProcess process_;
    QString terminalPath_;
};

} // namespace test_support
