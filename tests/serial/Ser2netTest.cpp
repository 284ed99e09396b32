// Ports through a real ser2net on loopback, started by the test with its own configuration: the
// modem simulator answers AT, every byte value crosses both ways, a megabyte goes from a Vantel on
// a local pseudo-terminal to a Vantel in another process that reaches the other end through the
// server, ZELview takes the name from its settings, and a server that dies is a vanished device.
#include "Ser2net.h"
#include "tests/support/Child.h"

#include "monitor/ui/Main.h"
#include "monitor/ui/PortComboBox.h"
#include "platform/MessageBoxes.h"
#include "serial/Port.h"
#include "terminal/OKVHyperTerminal.h"
#include "tests/support/WholeVantel.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace serial::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes 0 to 255 in order, so any altered byte shows up at the index equal to its own value.
Bytes allByteValues() {
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    return all;
}

bool writeAll(Port& port, const Bytes& bytes) {
    std::size_t written = 0;
    // Success needs an OK status and the full count. A partial write within 3000 ms counts as a
    // failure.
    return port.write(bytes.data(), bytes.size(), written, 3000) && written == bytes.size();
}

// What arrives until `count` bytes came or the line stays quiet for two seconds.
Bytes readBytes(Port& port, std::size_t count) {
    Bytes got;
    // Each wait allows two seconds of quiet. The result can end short or run past count, and
    // callers compare whole vectors, so either case shows as a mismatch.
    while (got.size() < count && port.waitForInput(2000) == WaitResult::Ready) {
        std::uint8_t buffer[4096];
        std::size_t n = 0;
        // A failed read ends collecting and keeps what already arrived.
        if (!port.read(buffer, sizeof buffer, n))
            break;
        got.insert(got.end(), buffer, buffer + n);
    }
    return got;
}

std::string readText(Port& port, const std::string& until) {
    std::string text;
    // The search runs on the whole accumulated text, so a marker split across reads is still
    // found. Three silent seconds or a read error return what came, and the caller's own find then
    // fails.
    while (text.find(until) == std::string::npos && port.waitForInput(3000) == WaitResult::Ready) {
        char buffer[256];
        std::size_t n = 0;
        if (!port.read(reinterpret_cast<std::uint8_t*>(buffer), sizeof buffer, n))
            break;
        text.append(buffer, n);
    }
    return text;
}

// Members are destroyed in reverse order: status, ports, server, pair, dir. So ser2net stops
// before the socat pair, and both stop before the temporary directory holding their files is
// removed.
class ThroughSer2net : public ::testing::Test {
  protected:
    void exportSocatPair() {
        pair = std::make_unique<SocatPair>(dir.path());
        ASSERT_TRUE(pair->started());
        // End a is exported by the server, and end b stays free for a local open, so the two sides
        // meet through ser2net.
        startServer(pair->a());
    }
    void startServer(const QString& device) {
        server = std::make_unique<Ser2net>(device, dir.path());
        // An ASSERT in a void helper only leaves the helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test.
        ASSERT_TRUE(server->started()) << server->failure().toStdString();
    }
    std::string name() const { return server->name().toStdString(); }

    QTemporaryDir dir;
    std::unique_ptr<SocatPair> pair;
    std::unique_ptr<Ser2net> server;
    SystemPortProvider ports;
    Status status;
};

TEST_F(ThroughSer2net, TheModemSimulatorAnswersAt) {
    const QString link = dir.filePath(QStringLiteral("modem"));
    QProcess sim;
    sim.start(QStringLiteral(VZ_MODEM_SIM),
              {QStringLiteral("--link"), link, QStringLiteral("--call-dir"), dir.filePath(QStringLiteral("calls"))});
    ASSERT_TRUE(sim.waitForStarted(5000));
    // The server is started only after the simulator's link exists, so the configured device path
    // is there when a client connects.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(link); }));
    ASSERT_NO_FATAL_FAILURE(startServer(link));

    auto port = ports.open(name(), status);
    ASSERT_NE(port, nullptr) << status.text;
    ASSERT_TRUE(writeAll(*port, {'A', 'T', '\r'}));
    // readText stops at "OK", and find confirms it actually arrived before the quiet timeout.
    EXPECT_NE(readText(*port, "OK").find("OK"), std::string::npos);
    ASSERT_TRUE(writeAll(*port, {'A', 'T', 'I', '\r'}));
    // The identification line comes before the closing OK, so reading up to OK captures it.
    EXPECT_NE(readText(*port, "OK").find("MODEM-SIM"), std::string::npos);
    port.reset();
    sim.terminate();
    sim.waitForFinished(3000);
}

TEST_F(ThroughSer2net, AllByteValuesCrossBothWaysUnchanged) {
    ASSERT_NO_FATAL_FAILURE(exportSocatPair());
    auto local = ports.open(pair->b().toStdString(), status);
    ASSERT_NE(local, nullptr) << status.text;
    auto remote = ports.open(name(), status);
    ASSERT_NE(remote, nullptr) << status.text;

    const Bytes all = allByteValues();
    // The bytes go through ser2net into socat end a and come out at b, then travel the reverse
    // way. The 0xFF value exercises Telnet escaping in both directions.
    ASSERT_TRUE(writeAll(*remote, all));
    EXPECT_EQ(readBytes(*local, all.size()), all);
    ASSERT_TRUE(writeAll(*local, all));
    EXPECT_EQ(readBytes(*remote, all.size()), all);
}

TEST_F(ThroughSer2net, TheServerConfirmsANewSpeedAndTheBreak) {
    ASSERT_NO_FATAL_FAILURE(exportSocatPair());
    auto remote = ports.open(name(), status);
    ASSERT_NE(remote, nullptr) << status.text;
    LineSettings s;
    ASSERT_TRUE(remote->readSettings(s));
    // 115200 is the speed written into the connector line of the server's configuration.
    EXPECT_EQ(s.baudRate, 115200u) << "as the configuration file says";
    s.baudRate = 19200;
    const Status written = remote->writeSettings(s);
    ASSERT_TRUE(written) << written.text;
    // The speed is read back after the write, so the test sees what the port reports now.
    ASSERT_TRUE(remote->readSettings(s));
    EXPECT_EQ(s.baudRate, 19200u);
    EXPECT_TRUE(remote->setBreak(true));
    EXPECT_TRUE(remote->setBreak(false));
    EXPECT_TRUE(remote->purge(PurgeBoth));
}

TEST_F(ThroughSer2net, AServerThatDiesIsAVanishedDevice) {
    ASSERT_NO_FATAL_FAILURE(exportSocatPair());
    auto remote = ports.open(name(), status);
    ASSERT_NE(remote, nullptr) << status.text;
    server->kill();
    Status failure;
    // The dropped connection must show as Failed with a nonzero code, not as Closed or a timeout.
    EXPECT_EQ(remote->waitForInput(3000, &failure), WaitResult::Failed);
    EXPECT_NE(failure.code, 0);
    auto again = ports.open(name(), status);
    EXPECT_EQ(again, nullptr);
    // Nothing listens any more, so a new open fails with the system error ECONNREFUSED in its
    // status.
    EXPECT_EQ(status.code, ECONNREFUSED) << status.text;
}

TEST_F(ThroughSer2net, VantelShowsTheNetworkNameLikeADevicePath) {
    ASSERT_NO_FATAL_FAILURE(exportSocatPair());
    test_support::WholeVantel vantel(ports);
    vantel.clearMessages(); // the start-up note about the command list setting
    // Pasted whole into the port list, as the README tells: one attempt.
    ASSERT_TRUE(vantel.openPort(server->name())) << vantel.messages().join('|').toStdString();
    // The name must appear padded with four spaces before it and three after it.
    EXPECT_TRUE(vantel.form().windowTitle().contains(QStringLiteral("    ") + server->name() + QStringLiteral("   ")))
        << vantel.form().windowTitle().toStdString();
    // A name wider than the panel keeps its end (the TCP port tells servers apart); the hint has it whole.
    EXPECT_EQ(test_support::child<QLabel>(vantel.form(), "StatusPanel0")->toolTip(),
              QStringLiteral("Порт: ") + server->name());
    const QString shown = test_support::child<QLabel>(vantel.form(), "StatusPanel0")->text();
    // mid(6) drops the six characters of "Порт: ", and removing U+2026 leaves the visible tail,
    // which must end the full name. For example, "Порт: …0.0.1:40000" leaves "0.0.1:40000".
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Порт: ")) &&
                server->name().endsWith(shown.mid(6).remove(QChar(0x2026))))
        << shown.toStdString();
    // The line settings shown come from the server's configuration: 115200, 8 data bits, no
    // parity, 1 stop bit.
    EXPECT_TRUE(test_support::child<QLabel>(vantel.form(), "StatusPanel1")
                    ->text()
                    .startsWith(QStringLiteral("115200 8 None 1")))
        << test_support::child<QLabel>(vantel.form(), "StatusPanel1")->text().toStdString();
    EXPECT_TRUE(vantel.messages().isEmpty()) << vantel.messages().join('|').toStdString();
    test_support::saveScreenshot(&vantel.form(), "Vantel-network-port");
}

TEST_F(ThroughSer2net, VantelReportsAServerThatDiesLikeAnUnpluggedDeviceAndReleasesThePort) {
    ASSERT_NO_FATAL_FAILURE(exportSocatPair());
    test_support::WholeVantel vantel(ports);
    ASSERT_TRUE(vantel.openPort(server->name()));
    // With automatic reopening off, the server's death leaves one error and no retries.
    vantel.form().session().setReopenAutomatically(false); // "Переподключать автоматически" off
    vantel.clearMessages();
    server->kill();
    // The test waits for the first message, then settles 300 ms so any later message would arrive
    // before the count is checked.
    ASSERT_TRUE(waitUntil([&] { return !vantel.messages().isEmpty(); }));
    test_support::settle(300);
    EXPECT_EQ(vantel.messages(), QStringList{QStringLiteral("Ошибка потока при чтении из COM порта №5")});
    // Releasing the port after the error must close the session without adding a second message.
    vantel.form().SpeedButton26Click(); // release
    EXPECT_FALSE(vantel.form().session().isOpen());
    EXPECT_EQ(vantel.messages().size(), 1);
}

TEST_F(ThroughSer2net, AMegabyteCrossesFromALocalVantelToOneBehindTheServer) {
    ASSERT_NO_FATAL_FAILURE(exportSocatPair());
    QTemporaryDir peerDir;
    // The peer writes its logs and the received file under these subfolders, so they must exist
    // before it starts.
    for (const char* sub : {"Logs/WorkChar", "ReseiveFile"})
        QDir(peerDir.path()).mkpath(QString::fromLatin1(sub));
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QStringLiteral(VZ_TRANSFER_UI_PEER), {server->name(), peerDir.path(), QStringLiteral("60000")});
    ASSERT_TRUE(peer.waitForStarted());
    // The peer has up to 30 s to print a line, and the wait ends early if it exits. The readLine
    // check then fails instead of the test hanging.
    ASSERT_TRUE(waitUntil([&] { return peer.canReadLine() || peer.state() == QProcess::NotRunning; }, 30000));
    ASSERT_EQ(peer.readLine().trimmed(), "ready");

    test_support::WholeVantel sender(ports);
    // The sender uses socat end b, whose partner a is exported by ser2net, and the peer connects
    // to ser2net.
    ASSERT_TRUE(sender.openPort(pair->b()));
    sender.selectTab(1);
    sender.clearMessages();
    const std::string data = test_support::randomBytes(1 << 20, 31);
    const QString source = sender.path(QStringLiteral("remote.bin"));
    ASSERT_TRUE(test_support::writeFile(source, data));
    // The source path is queued in answers before the clicks that consume it.
    sender.answers.push_back(source);
    sender.click("SpeedButton11");
    sender.click("SpeedButton12");

    // The peer ends by itself after the transfer, and its exit code, its last line and the saved
    // file are checked.
    ASSERT_TRUE(waitUntil([&] { return peer.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_EQ(peer.readAll().trimmed(), "received");
    EXPECT_TRUE(test_support::readFile(peerDir.filePath(QStringLiteral("ReseiveFile/remote.bin"))) == data);
    EXPECT_TRUE(sender.messages().isEmpty()) << sender.messages().join('|').toStdString();
}

TEST_F(ThroughSer2net, ZelviewOpensTheRememberedNetworkPortFromItsSettings) {
    const QString link = dir.filePath(QStringLiteral("zel"));
    QProcess sim;
    sim.start(QStringLiteral(VZ_ZEL_SIM), {QStringLiteral("--link"), link, QStringLiteral("--interval"),
                                           QStringLiteral("600000"), QStringLiteral("--seed"), QStringLiteral("7")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(link); }));
    ASSERT_NO_FATAL_FAILURE(startServer(link));

    const QString ini = dir.filePath(QStringLiteral("ZELview.ini"));
    {
        QSettings settings(ini, QSettings::IniFormat);
        // Ports/Extra adds the network name to the port list, and CB_Port_Tag makes it the
        // remembered choice.
        settings.setValue(QStringLiteral("Ports/Extra"), QStringList{server->name()});
        settings.setValue(QStringLiteral("TMainForm/CB_Port_Tag"), server->name());
    }
    platform::RecordingMessageBoxes boxes;
    monitor::MainFormOptions o;
    o.ports = &ports;
    o.boxes = &boxes;
    o.settingsPath = ini;
    o.debugLogPath = dir.filePath(QStringLiteral("debug.txt"));
    o.pictureDirectory = VZ_PICTURE_DIR;
    {
        // The form is destroyed at the end of this scope, before the ini is read again below.
        monitor::TMainForm form(o);
        form.show();
        // The combo entries are "Порт:" followed directly by the name, with no space between them.
        EXPECT_EQ(form.CB_Port->currentText(), QString::fromUtf8("Порт:") + server->name());
        form.ButtonStartClick();
        ASSERT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].text.toStdString();
        // The test drives Timer1Timer by hand while running, until the simulator's device version
        // has been decoded.
        EXPECT_TRUE(waitUntil([&] {
            if (form.running())
                form.Timer1Timer();
            return form.deviceState().DeviceVersion == "1.08a";
        }));
        form.ButtonStopClick();
        form.close();
    }
    // After the form closes, the remembered port is still the network name.
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("TMainForm/CB_Port_Tag")).toString(),
              server->name());
    sim.terminate();
    sim.waitForFinished(3000);
}

TEST(ZelviewPortList, ListsANetworkPortFromItsSettingsWithoutConnecting) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("ZELview.ini"));
    // Nothing is started on this free port, so any connection attempt is refused.
    const QString name = QStringLiteral("rfc2217://127.0.0.1:%1").arg(freeLoopbackPort());
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("Ports/Extra"), QStringList{name});
    SystemPortProvider ports;
    platform::RecordingMessageBoxes boxes;
    monitor::MainFormOptions o;
    o.ports = &ports;
    o.boxes = &boxes;
    o.settingsPath = ini;
    o.debugLogPath = dir.filePath(QStringLiteral("debug.txt"));
    o.pictureDirectory = VZ_PICTURE_DIR;
    monitor::TMainForm form(o);
    // The entry is built from the settings alone, without connecting to the port.
    EXPECT_GE(form.CB_Port->findText(QString::fromUtf8("Порт:") + name), 0) << "nothing listens there";

    // Choosing it and pressing "Старт" reports it like a port that does not open, with the reason.
    form.CB_Port->setCurrentIndex(form.CB_Port->findText(QString::fromUtf8("Порт:") + name));
    form.ButtonStartClick();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The failure uses the same text as a busy local port, with strerror(ECONNREFUSED) in
    // parentheses.
    EXPECT_EQ(boxes.boxes[0].text, name + QString::fromUtf8(": Нет доступа ! COM - порт занят!\n(") +
                                       QString::fromLocal8Bit(std::strerror(ECONNREFUSED)) + ")");
    EXPECT_FALSE(form.running());
}

} // namespace
} // namespace serial::testing
