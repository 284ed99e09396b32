// A file sent from this process to a receiving Vantel in another process over a pseudo-terminal
// pair: this Vantel holds the master, the peer (transfer_ui_peer) opens the slave by its path.
#include "PtyPorts.h"
#include "Vantel.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>

namespace transfer_ui_test {
namespace {

TEST(TwoProcesses, AFileCrossesAPseudoTerminalToAVantelInAnotherProcess) {
    PtyLink link;
    ASSERT_TRUE(link.ok());
    QTemporaryDir peerDir;
    for (const char* sub : {"Logs/WorkChar", "ReseiveFile"}) QDir(peerDir.path()).mkpath(QString::fromLatin1(sub));

    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QStringLiteral(VZ_TRANSFER_UI_PEER),
               {QString::fromStdString(link.slavePath()), peerDir.path(), QStringLiteral("60000")});
    ASSERT_TRUE(peer.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return peer.canReadLine() || peer.state() == QProcess::NotRunning; }, 30000));
    ASSERT_EQ(peer.readLine().trimmed(), "ready");

    PtyPortProvider ports;
    ports.addMaster("ptymaster", link);
    Vantel a(ports);
    ASSERT_TRUE(a.openPort("ptymaster"));
    a.selectTab(1);
    a.clearMessages();
    const std::string data = randomBytes(1000003, 21);
    const QString source = a.path("across.bin");
    ASSERT_TRUE(writeFile(source, data));
    a.answers.push_back(source);
    a.click("SpeedButton11");
    a.click("SpeedButton12");

    ASSERT_TRUE(waitFor([&] { return peer.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_EQ(peer.readAll().trimmed(), "received");
    EXPECT_EQ(readFile(peerDir.filePath("ReseiveFile/across.bin")), data);
    ASSERT_TRUE(waitFor([&] { return a.form6().Edit3->text() == "31" && !a.form6().isVisible(); }));
    EXPECT_TRUE(a.messages().isEmpty()) << a.messages().join('|').toStdString();
    EXPECT_NE(readFile(a.path("Logs/FileLog.atl")), "<missing>");
}

} // namespace
} // namespace transfer_ui_test
