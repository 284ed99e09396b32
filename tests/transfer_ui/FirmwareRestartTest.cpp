// The firmware path end to end through the windows: an upload into the project's modem
// simulator, its restart with the new firmware (the terminal goes away and comes back on a new
// pseudo-terminal under the same link), Vantel opening it again by itself, and ATI answering
// with the new revision at once.
#include "tests/support/Child.h"
#include "tests/support/ModemSimProcess.h"
#include "tests/support/WholeVantel.h"

#include <QDir>
#include <QTabWidget>
#include <QTest>

#include <unistd.h>

namespace transfer_ui_test {

using namespace test_support;
namespace {

TEST(FirmwareRestart, AfterAnUploadTheModemRestartsAndVantelReopensItWithTheNewRevision) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QDir(work.path()).mkpath("calls");
    const QString link = work.filePath("modem0");
    ModemSimProcess sim;
    ASSERT_TRUE(sim.start(QStringLiteral(VZ_MODEM_SIM),
                          {"--name", QStringLiteral("fwtest%1").arg(::getpid()), "--call-dir", work.filePath("calls"),
                           "--link", link, "--nak-ms", "200", "--next-image-ms", "300", "--reset-away", "400"}));
    ASSERT_TRUE(QFileInfo::exists(link));

    serial::SystemPortProvider ports;
    WholeVantel v(ports);
    ASSERT_TRUE(v.openPort(link));
    v.form().session().setReturnRetryMs(50);
    v.form().Send_AT_Command("AT+WDWL");
    ASSERT_TRUE(waitFor([&] { return v.screenText().contains("+WDWL: 0"); })) << "no answer from the modem";
    v.selectTab(2);
    ASSERT_TRUE(waitFor([&] { return v.control<QWidget>("SpeedButton15")->isVisible(); })) << "no NAK from the modem";
    v.clearMessages();

    const QString path = v.path("firmware.bin");
    ASSERT_TRUE(writeFile(path, "FIRMWARE REV:7.1-test " + randomBytes(3000, 5)));
    v.answers.push_back(path);
    v.click("SpeedButton14");
    v.click("SpeedButton15");
    auto* pages = test_support::child<QTabWidget>(v.form(), "PageControl1");
    ASSERT_TRUE(waitFor([&] { return pages->isEnabled(); }, 60000));
    EXPECT_TRUE(v.screenText().contains(u("ПРОШИВКА МОДЕМА ЗАВЕРШЕНА"))) << v.screenText().toStdString();

    // The modem restarts: the port goes, is waited for, and opens again under the same link.
    ASSERT_TRUE(waitFor([&] { return v.form().session().awaitingReturn(); }, 10000)) << "the modem did not restart";
    ASSERT_TRUE(waitFor([&] { return v.form().session().isOpen(); }, 5000)) << "not reopened";
    v.selectTab(0);
    v.form().clearActiveControl();
    QTest::keyClicks(&v.form(), "ATI");
    QTest::keyClick(&v.form(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return v.screenText().contains("7.1-test"); }, 5000)) << v.screenText().toStdString();
    EXPECT_TRUE(v.screenText().contains(u("открыт снова")));
    EXPECT_TRUE(v.messages().isEmpty()) << v.messages().join('|').toStdString();
}

} // namespace
} // namespace transfer_ui_test
