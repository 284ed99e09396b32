// A file sent from this process to a receiving Vantel in another process over a pseudo-terminal
// pair: this Vantel holds the master, the peer (transfer_ui_peer) opens the slave by its path.
#include "PtyPorts.h"
#include "tests/support/WholeVantel.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>

namespace transfer_ui_test {

using namespace test_support;
namespace {

// Sends `data` as `name` from this process to a receiving Vantel in another process; returns
// what the peer stored.
std::string sendAcross(const QString& name, const std::string& data, const QString& lastPacket) {
    PtyLink link;
    EXPECT_TRUE(link.ok());
    QTemporaryDir peerDir;
    for (const char* sub : {"Logs/WorkChar", "ReseiveFile"})
        QDir(peerDir.path()).mkpath(QString::fromLatin1(sub));

    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QStringLiteral(VZ_TRANSFER_UI_PEER),
               {QString::fromStdString(link.slavePath()), peerDir.path(), QStringLiteral("60000")});
    EXPECT_TRUE(peer.waitForStarted());
    EXPECT_TRUE(waitFor([&] { return peer.canReadLine() || peer.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(peer.readLine().trimmed(), "ready");

    PtyPortProvider ports;
    ports.addMaster("ptymaster", link);
    WholeVantel a(ports);
    EXPECT_TRUE(a.openPort("ptymaster"));
    a.selectTab(1);
    a.clearMessages();
    const QString source = a.path(name);
    EXPECT_TRUE(writeFile(source, data));
    a.answers.push_back(source);
    a.click("SpeedButton11");
    a.click("SpeedButton12");

    EXPECT_TRUE(waitFor([&] { return peer.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_EQ(peer.readAll().trimmed(), "received");
    EXPECT_TRUE(waitFor([&] { return a.form6().Edit3->text() == lastPacket && !a.form6().isVisible(); }));
    EXPECT_TRUE(a.messages().isEmpty()) << a.messages().join('|').toStdString();
    EXPECT_NE(readFile(a.path("Logs/FileLog.atl")), "<missing>");
    return readFile(peerDir.filePath("ReseiveFile/") + name);
}

TEST(TwoProcesses, AFileCrossesAPseudoTerminalToAVantelInAnotherProcess) {
    const std::string data = randomBytes(1000003, 21);
    EXPECT_EQ(sendAcross("across.bin", data, "31"), data);
}

TEST(TwoProcesses, AFileMadeOfTheProtocolsTagsArrivesIdentical) {
    const std::string tags = "DTDT1DTDT0FNFN1FOFO1DODO1ERER1FNFN0DODO0ERER0";
    std::string data;
    while (data.size() < 70000)
        data += tags;
    data.resize(70000);
    EXPECT_EQ(sendAcross("tags.bin", data, "3"), data);
}

} // namespace
} // namespace transfer_ui_test
