// Vantel against the project's modem simulator, a separate process on a pseudo-terminal: keys
// typed with no control focused reach the modem, and its answers appear on the screen.
#include "tests/support/Child.h"
#include "tests/support/ModemSimProcess.h"
#include "tests/support/WholeVantel.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <unistd.h>

namespace {

using namespace test_support;

// Joins the first lines of the screen with trailing spaces trimmed and a newline after each line,
// so a check can search or prefix-match the visible text.
std::string screenText(terminal::TForm1& form, int lines) {
    std::string text;
    for (int line = 0; line < lines; ++line) {
        auto bytes = form.screen().lineBytes(line);
        std::string s(bytes.begin(), bytes.end());
        // On an all-space line find_last_not_of gives npos, and npos + 1 wraps to 0, so the line
        // adds just "\n". For "OK   " the last non-space index is 1, so substr keeps 2 characters,
        // "OK".
        text += s.substr(0, s.find_last_not_of(' ') + 1) + "\n";
    }
    return text;
}

TEST(ModemSimulator, TypedCommandsAreAnsweredOnTheScreen) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QDir(work.path()).mkpath("Logs/WorkChar");
    QDir(work.path()).mkpath("calls");
    QDir(work.path()).mkpath("Config/ATComm");
    // The command-list setting file is written before the application starts, so start-up finds
    // it; the empty-box check at the end relies on that.
    QFile setting(work.filePath("Config/ATComm/ATList.nee"));
    ASSERT_TRUE(setting.open(QIODevice::WriteOnly));
    setting.write("NoLoadATCommandList\r\nNoFile\r\n");
    setting.close();
    ModemSimProcess sim;
    // The process id in the name keeps simulators from parallel test runs apart.
    ASSERT_TRUE(sim.start(QStringLiteral(VZ_MODEM_SIM), {"--name", QStringLiteral("termtest%1").arg(::getpid()),
                                                         "--call-dir", work.filePath("calls")}))
        << sim.terminalPath().toStdString();
    const QString terminalPath = sim.terminalPath();

    serial::SystemPortProvider ports;
    platform::RecordingMessageBoxes boxes;
    terminal::VantelServices services;
    services.ports = &ports;
    services.boxes = &boxes;
    services.startDirectory = platform::StartDirectory(work.path());
    {
        // The inner scope destroys the application, closing its port, before the simulator and the
        // temporary directory go away.
        terminal::VantelApplication app(std::move(services));
        auto& form = app.mainWindow();
        form.show();
        // The path is set in one call, so the port is opened with the whole path in a single
        // attempt.
        test_support::child<QComboBox>(form, "ComboBox1")->setEditText(terminalPath); // pasted whole: one attempt
        ASSERT_TRUE(form.session().isOpen());
        // With no control focused, the typed keys go to the terminal and on to the modem instead
        // of into the combo box.
        form.clearActiveControl();
        QTest::keyClicks(&form, "ATI");
        QTest::keyClick(&form, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return screenText(form, 10).find("OK") != std::string::npos; }))
            << screenText(form, 10);
        const std::string shown = screenText(form, 10);
        // rfind with position 0 succeeds only at index 0, so this checks that the screen starts
        // with the echoed command.
        EXPECT_EQ(shown.rfind("ATI\n", 0), 0u) << "the modem's echo comes first: " << shown;
        EXPECT_NE(shown.find("MODEM-SIM"), std::string::npos) << shown;
        // Four bytes are expected for the three letters and the Return key.
        EXPECT_EQ(form.session().connection().sentCount(), 4u);
        // Only the open's own boxes may be there: none.
        EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text.toStdString();
    }
}

// A modem restarted by AT+CFUN=1,1 leaves its pseudo-terminal and comes back on another under
// the same link: Vantel waits and opens it again with the speed and DTR it had.
TEST(ModemSimulator, ARestartedModemIsOpenedAgainWithItsSettings) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QDir(work.path()).mkpath("calls");
    const QString link = work.filePath("modem0");
    ModemSimProcess sim;
    ASSERT_TRUE(
        sim.start(QStringLiteral(VZ_MODEM_SIM), {"--name", QStringLiteral("cfuntest%1").arg(::getpid()), "--call-dir",
                                                 work.filePath("calls"), "--link", link, "--reset-away", "300"}));
    ASSERT_TRUE(QFileInfo::exists(link));

    serial::SystemPortProvider ports;
    WholeVantel v(ports);
    ASSERT_TRUE(v.openPort(link));
    v.clearMessages(); // the start-up's note on the missing command-list setting
    terminal::Session& session = v.form().session();
    session.setReturnRetryMs(50);
    // The speed and DTR are changed after the open and before the restart, so the checks below
    // show whether the reopen carried them over.
    ASSERT_TRUE(session.changeSettings([](serial::LineSettings& s) {
        s.baudRate = 115200;
        s.dtrControl = serial::DtrControl::Disable;
    }));
    v.form().clearActiveControl();
    QTest::keyClicks(&v.form(), "AT+CFUN=1,1");
    QTest::keyClick(&v.form(), Qt::Key_Return);
    // The test first waits for the session to notice the port is gone; checking isOpen straight
    // away would pass on the old, still open port.
    ASSERT_TRUE(waitFor([&] { return session.awaitingReturn(); }, 5000)) << v.screenText().toStdString();
    ASSERT_TRUE(waitFor([&] { return session.isOpen(); }, 3000)) << "not opened again";
    const std::optional<serial::LineSettings> held = session.settings();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->baudRate, 115200u);
    EXPECT_EQ(held->dtrControl, serial::DtrControl::Disable);
    QTest::keyClicks(&v.form(), "ATI");
    QTest::keyClick(&v.form(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return v.screenText().contains("MODEM-SIM"); }, 5000)) << v.screenText().toStdString();
    // Losing and reopening the port must not leave any message for the user.
    EXPECT_TRUE(v.messages().isEmpty()) << v.messages().join('|').toStdString();
}

} // namespace
