// Children for the tests against a real serial server: ser2net exporting a terminal device on a
// free loopback port with a configuration file of its own, and a socat pseudo-terminal pair.
// Each is stopped when its object goes out of scope.
#pragma once

#include "LoopbackPort.h"

#include <QProcess>
#include <QString>

namespace serial::testing {

class Ser2net {
  public:
    // Exports `device` as rfc2217://127.0.0.1:PORT; its files go to `directory`.
    Ser2net(const QString& device, const QString& directory);
    ~Ser2net();

    // True once it listens; false (with its output in `failure`) if it does not start in time.
    bool started() const { return started_; }
    const QString& failure() const { return failure_; }
    QString name() const { return QStringLiteral("rfc2217://127.0.0.1:%1").arg(port_); }
    // Ends it at once, as a server that crashes or loses power would go.
    void kill();

  private:
    QProcess process_;
    int port_ = 0;
    bool started_ = false;
    QString failure_;
};

// socat's two linked pseudo-terminals, at `directory`/a and `directory`/b.
class SocatPair {
  public:
    explicit SocatPair(const QString& directory);
    ~SocatPair();
    bool started() const { return started_; }
    QString a() const { return a_; }
    QString b() const { return b_; }

  private:
    QProcess process_;
    QString a_;
    QString b_;
    bool started_ = false;
};

// Waits, letting Qt's events run, until `condition` holds; false after `timeoutMs`.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

} // namespace serial::testing
