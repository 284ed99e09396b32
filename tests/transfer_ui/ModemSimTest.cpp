// Firmware loading from the programming tab into the project's modem simulator, a separate
// process on a pseudo-terminal: AT+WDWL, the modem's NAK, "Прошить", and the stored image.
#include "tests/support/Child.h"
#include "tests/support/ModemSimProcess.h"
#include "tests/support/WholeVantel.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>

#include <unistd.h>

namespace transfer_ui_test {

using namespace test_support;
namespace {

class ModemSim : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        QDir(work.path()).mkpath("calls");
        ASSERT_TRUE(
            sim.start(QStringLiteral(VZ_MODEM_SIM), {"--name", QStringLiteral("uitest%1").arg(::getpid()), "--call-dir",
                                                     work.filePath("calls"), "--image", image(), "--nak-ms", "200"}))
            << sim.terminalPath().toStdString();
        terminalPath = sim.terminalPath();
    }
    QString image() const { return work.filePath("image.bin"); }

    QTemporaryDir work;
    ModemSimProcess sim;
    QString terminalPath;
    serial::SystemPortProvider ports;
};

TEST_F(ModemSim, AFirmwareFileIsStoredByTheModemWithItsLastBlockFilled) {
    WholeVantel v(ports);
    ASSERT_TRUE(v.openPort(terminalPath));
    v.form().Send_AT_Command("AT+WDWL");
    // The tab change purges the port both ways: a command the modem has not read yet would go.
    ASSERT_TRUE(waitFor([&] { return v.screenText().contains("+WDWL: 0"); })) << "no answer from the modem";
    v.selectTab(2);
    ASSERT_TRUE(waitFor([&] { return v.control<QWidget>("SpeedButton15")->isVisible(); })) << "no NAK from the modem";
    v.clearMessages();

    const std::string data = randomBytes(40000, 17); // 313 blocks: the block number wraps
    const QString path = v.path("firmware.bin");
    ASSERT_TRUE(writeFile(path, data));
    v.answers.push_back(path);
    v.click("SpeedButton14");
    v.click("SpeedButton15");
    EXPECT_FALSE(test_support::child<QTabWidget>(v.form(), "PageControl1")->isEnabled());
    ASSERT_TRUE(waitFor([&] { return test_support::child<QTabWidget>(v.form(), "PageControl1")->isEnabled(); }, 60000));
    EXPECT_TRUE(v.screenText().contains(u("ПРОШИВКА МОДЕМА ЗАВЕРШЕНА"))) << v.screenText().toStdString();

    const std::string expected = data + std::string(128 - data.size() % 128, '\x1A');
    ASSERT_TRUE(waitFor([&] { return readFile(image()) == expected; }, 10000))
        << "image of " << readFile(image()).size() << " bytes";
    EXPECT_TRUE(v.messages().isEmpty()) << v.messages().join('|').toStdString();
}

} // namespace
} // namespace transfer_ui_test
