/*
 * Starts and stops the outside processes the serial tests talk through: a ser2net that exports one
 * device over RFC 2217 on a free loopback port, and a socat that links two pseudo-terminals. Each
 * constructor checks what it needs, launches its child with its files in the test's directory,
 * then polls with waitUntil until the child is usable, setting started_ and, for ser2net, a
 * failure text. Readiness is judged from outside, from the kernel's TCP table and the link files,
 * so no probe connection is made. Each destructor ends its child.
 */
#include "Ser2net.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

namespace serial::testing {

// The condition is checked before any wait, so one that already holds returns at once. Between
// checks it runs pending Qt events for up to 5 ms and sleeps 2 ms, so a timeout can overrun
// timeoutMs by one round.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ::usleep(2000);
    }
    return true;
}

namespace {

// Listening without a probe connection, which would make the server open its device.
bool listensOn(int port) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    // /proc/net/tcp prints the local address as hex IP:port, with the port padded to four
    // upper-case digits. For example, port 8080 gives "0100007F:1F90".
    const QString local = QStringLiteral("0100007F:%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Field 1 is the local address and field 3 the socket state, and "0A" is the state counted
        // as listening. The empty trailing line has fewer than four fields, so it is skipped.
        if (fields.size() > 3 && QString::fromLatin1(fields[1]).toUpper() == local && fields[3] == "0A")
            return true;
    }
    return false;
}

} // namespace

namespace {

// The configuration below is the YAML of ser2net 4 (Debian 12); version 3 read another format.
QString versionProblem() {
    QProcess version;
    version.setProcessChannelMode(QProcess::MergedChannels);
    version.start(QStringLiteral("ser2net"), {QStringLiteral("-v")});
    // A binary that fails to start, or that runs past five seconds, is reported as not installed.
    if (!version.waitForFinished(5000))
        return QStringLiteral("ser2net is not installed (setup/install-deps.sh installs it)");
    const QString text = QString::fromLocal8Bit(version.readAll()).trimmed();
    // An empty string means the version is usable, and the constructor tests for exactly that.
    return text.contains(QStringLiteral("ser2net version 4.")) ? QString() : QStringLiteral("not ser2net 4: ") + text;
}

} // namespace

Ser2net::Ser2net(const QString& device, const QString& directory) {
    // On a version problem the constructor returns before choosing a port, so started_ stays false
    // and port_ stays 0.
    failure_ = versionProblem();
    if (!failure_.isEmpty())
        return;
    port_ = freeLoopbackPort();
    const QString config = QDir(directory).filePath(QStringLiteral("ser2net.yaml"));
    QFile file(config);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // ser2net serves Telnet with RFC 2217 on the loopback port and opens the device at 115200 8N1.
    // The speed test expects that figure back.
    file.write(QStringLiteral("connection: &test\n"
                              "    accepter: telnet(rfc2217),tcp,127.0.0.1,%1\n"
                              "    connector: serialdev,%2,115200n81,local\n")
                   .arg(port_)
                   .arg(device)
                   .toUtf8());
    file.close();
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral("ser2net"),
                   {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"), config, QStringLiteral("-P"),
                    QDir(directory).filePath(QStringLiteral("ser2net.pid"))});
    // The lambda also ends on an early exit, so a crash does not cost the whole wait. The final
    // state check then tells the two cases apart.
    started_ = process_.waitForStarted(5000) &&
               waitUntil([&] { return listensOn(port_) || process_.state() == QProcess::NotRunning; }) &&
               process_.state() == QProcess::Running;
    if (!started_)
        failure_ = process_.errorString() + QStringLiteral(": ") + QString::fromLocal8Bit(process_.readAll());
}

Ser2net::~Ser2net() {
    // terminate asks for a clean exit, kill follows after 3 s, and the last wait reaps the
    // process.
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
        process_.waitForFinished(3000);
    }
}

void Ser2net::kill() {
    // No clean shutdown, so clients see the connection drop at once. The wait makes sure the
    // process is gone before the test goes on.
    process_.kill();
    process_.waitForFinished(3000);
}

SocatPair::SocatPair(const QString& directory)
    : a_(QDir(directory).filePath(QStringLiteral("a"))), b_(QDir(directory).filePath(QStringLiteral("b"))) {
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("socat"),
                   {QStringLiteral("PTY,link=%1,rawer").arg(a_), QStringLiteral("PTY,link=%1,rawer").arg(b_)});
    // socat creates the a and b links only after it has started, so started_ also waits for both
    // to exist.
    started_ =
        process_.waitForStarted(5000) && waitUntil([&] { return QFileInfo::exists(a_) && QFileInfo::exists(b_); });
}

SocatPair::~SocatPair() {
    process_.terminate();
    if (!process_.waitForFinished(3000))
        process_.kill();
    process_.waitForFinished(3000);
}

} // namespace serial::testing
