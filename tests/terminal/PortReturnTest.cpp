// A port whose device goes away and comes back: the session waits without polling and opens the
// same device again (by what it is, under whatever name) with the settings it had; the window
// says so on its screen instead of a box, "Освободить порт" ends the waiting, and the check box
// off keeps the single message of a lost port.
#include "terminal/Session.h"

#include "tests/support/WholeVantel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using terminal::Session;
using test_support::u;

// The tests vary only `serialNumber` and `interfaceNumber` to show that both decide whether a new
// port is the one that was lost; vendor and product stay fixed.
serial::PortIdentity modem(const std::string& serialNumber, const std::string& interfaceNumber = "02") {
    serial::PortIdentity identity;
    identity.kind = serial::PortIdentity::Kind::Usb;
    identity.vendorId = "2c7c";
    identity.productId = "0125";
    identity.serialNumber = serialNumber;
    identity.interfaceNumber = interfaceNumber;
    return identity;
}

// Counts this process's open descriptors; the iterator's own descriptor is counted on every call
// alike, so comparing two counts stays fair.
std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

class SessionReturn : public ::testing::Test {
  protected:
    // Opens "ttyUSB2" with identity A1 and retries every 10 ms; on each return the reopened port
    // is prepared as the test prepares its own first opening.
    void SetUp() override {
        ports.add("ttyUSB2", cable, 0, modem("A1"));
        session.setReopenAutomatically(true);
        session.setReturnRetryMs(10);
        session.onDeviceLost([this](const QString& message) { lost.push_back(message); });
        session.onDeviceReturned([this](const std::string& name) {
            returned.push_back(name);
            session.prepareOpenedPort();
        });
        ASSERT_TRUE(session.open("ttyUSB2"));
        session.prepareOpenedPort();
    }

    // The device leaves; the reader notices at once (a vanished device fails its wait).
    void unplug(const std::string& name) {
        // Returns only once the session has reported the loss, so checks after it see the waiting
        // state.
        const std::size_t before = lost.size();
        ASSERT_TRUE(ports.unplug(name));
        ASSERT_TRUE(QTest::qWaitFor([&] { return lost.size() > before; }, 5000));
    }

    std::shared_ptr<serial::VirtualCable> cable = serial::VirtualCable::create();
    serial::VirtualPortProvider ports;
    QObject gui;
    std::vector<QString> reports;
    // Declared after `ports`, `gui` and `reports`, so it is built after and destroyed before what
    // it is given.
    Session session{ports, 2000, &gui, [this](const QString& text) { reports.push_back(text); }};
    std::vector<QString> lost;
    std::vector<std::string> returned;
};

TEST_F(SessionReturn, TheSameModemUnderAnotherNameOpensAgainWithItsSettings) {
    ASSERT_TRUE(session.changeSettings([](serial::LineSettings& s) {
        s.baudRate = 115200;
        s.ctsOutputFlow = true;
        s.rtsControl = serial::RtsControl::Handshake;
        s.dtrControl = serial::DtrControl::Disable;
    }));
    // Copied before the loss, so the comparison after the return is against the settings as
    // chosen.
    const serial::LineSettings chosen = *session.settings();
    int partsTold = 0;
    terminal::Subscription part = session.whenPortLost([&] {
        ++partsTold;
        EXPECT_TRUE(lost.empty()) << "the parts end their work before the window's message";
    });

    unplug("ttyUSB2");
    EXPECT_EQ(partsTold, 1);
    EXPECT_FALSE(session.isOpen());
    EXPECT_TRUE(session.awaitingReturn());
    // The awaited port keeps the name it had before the loss.
    EXPECT_EQ(session.awaitedPort().name, "ttyUSB2");
    // A loss with reopening on raises no report.
    EXPECT_TRUE(reports.empty());

    // Renumbered on its return, on a cable (a device) of its own.
    auto back = serial::VirtualCable::create();
    ports.add("ttyUSB5", back, 0, modem("A1"));
    // The device comes back under a new name; a returned port counts only if it opens within a
    // second of arriving.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !returned.empty(); }, 1000)) << "within a second of its return";
    EXPECT_EQ(returned, std::vector<std::string>{"ttyUSB5"});
    EXPECT_TRUE(session.isOpen());
    EXPECT_FALSE(session.awaitingReturn());
    EXPECT_TRUE(session.readerRunning());
    // The new cable must hold the same settings the session had before it lost the port.
    EXPECT_EQ(back->settings(0), chosen) << "speed, handshake and DTR as they were";
    // Still one: the return does not tell the parts of a loss again.
    EXPECT_EQ(partsTold, 1);
}

TEST_F(SessionReturn, AnotherModemOfTheSameModelOrInterfaceIsNotThePort) {
    unplug("ttyUSB2");
    // Same product but another serial number, then the right serial number on another interface:
    // neither is taken for the lost port.
    ports.add("ttyUSB3", serial::VirtualCable::create(), 0, modem("B7"));       // another serial number
    ports.add("ttyUSB4", serial::VirtualCable::create(), 0, modem("A1", "03")); // another interface
    // Gives the session time to look at both arrivals before checking that it reopened neither.
    QTest::qWait(50);
    EXPECT_TRUE(returned.empty());
    EXPECT_TRUE(session.awaitingReturn());
    ports.add("ttyUSB6", serial::VirtualCable::create(), 0, modem("A1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !returned.empty(); }, 1000));
    EXPECT_EQ(returned.back(), "ttyUSB6");
}

TEST_F(SessionReturn, WaitingAsksNothingUntilADeviceArrives) {
    unplug("ttyUSB2");
    QTest::qWait(20);
    // Up to one look may come when the waiting starts.
    const int looks = session.returnLooks();
    EXPECT_LE(looks, 1) << "one look when the waiting starts";
    // With 10 ms between tries, 100 ms would allow ten polls; none may happen.
    QTest::qWait(100); // ten retry intervals
    EXPECT_EQ(session.returnLooks(), looks) << "no polling while the device is away";
    // Even a device that is not the awaited one makes exactly one look.
    ports.add("ttyUSB9", serial::VirtualCable::create(), 0, modem("Z9")); // an arrival: one look
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.returnLooks() == looks + 1; }, 1000));
    QTest::qWait(50);
    EXPECT_EQ(session.returnLooks(), looks + 1);
}

TEST_F(SessionReturn, ADeviceThatDoesNotOpenYetIsTriedAgain) {
    unplug("ttyUSB2");
    // Back, but busy for a moment (another program probing it, its group not set yet).
    auto back = serial::VirtualCable::create();
    // Fails every opening with EBUSY, so the identity matches but the port cannot open yet.
    back->setFailure(0, serial::Operation::Open, EBUSY);
    ports.add("ttyUSB2", back, 0, modem("A1"));
    // At least three looks show the session keeps trying a matching device that will not open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.returnLooks() >= 3; }, 1000));
    EXPECT_TRUE(returned.empty());
    back->clearFailure(0, serial::Operation::Open);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !returned.empty(); }, 1000));
    EXPECT_TRUE(session.isOpen());
}

TEST_F(SessionReturn, EndingTheWaitOrTurningItOffOpensNothing) {
    // Each pass ends by reopening "ttyUSB2", so the next pass has an open port to lose.
    for (const bool turnedOff : {false, true}) {
        SCOPED_TRACE(turnedOff ? "check box off" : "stopAwaiting");
        unplug("ttyUSB2");
        ASSERT_TRUE(session.awaitingReturn());
        if (turnedOff)
            session.setReopenAutomatically(false);
        else
            session.stopAwaiting();
        EXPECT_FALSE(session.awaitingReturn());
        ports.add("ttyUSB2", serial::VirtualCable::create(), 0, modem("A1"));
        QTest::qWait(50);
        EXPECT_TRUE(returned.empty());
        EXPECT_FALSE(session.isOpen());
        session.setReopenAutomatically(true);
        ASSERT_TRUE(session.open("ttyUSB2"));
        session.prepareOpenedPort();
    }
    // Off, a lost port is lost: the message and nothing more.
    session.setReopenAutomatically(false);
    unplug("ttyUSB2");
    EXPECT_FALSE(session.awaitingReturn());
}

TEST_F(SessionReturn, ADeviceThatFailsAgainAtOnceIsNotWaitedForEndlessly) {
    // Present, listed, opens, and its reads fail at once each time.
    cable->setFailure(0, serial::Operation::Wait, EIO);
    cable->inject(0, {'x'});
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost.size() == 3; }, 2000));
    QTest::qWait(50);
    // Three losses: the first, then two reopenings that fail again at once; the third is reported
    // with no further waiting.
    EXPECT_EQ(lost.size(), 3u) << "lost, reopened twice, then reported without waiting";
    EXPECT_EQ(returned.size(), 2u);
    EXPECT_FALSE(session.awaitingReturn());
    EXPECT_FALSE(session.isOpen());
    // A later loss of a port that stayed open for a while is waited for again.
    cable->clearFailure(0, serial::Operation::Wait);
    // Once the cable works again, a port that stays open is waited for after a loss as usual.
    ASSERT_TRUE(session.open("ttyUSB2"));
    session.prepareOpenedPort();
    unplug("ttyUSB2");
    EXPECT_TRUE(session.awaitingReturn());
}

TEST_F(SessionReturn, AHundredLossesAndReturnsAllReopenAndLeaveNothingBehind) {
    std::size_t descriptors = 0;
    for (int cycle = 0; cycle < 100; ++cycle) {
        // Alternates between two names, so each return comes back under the name the last loss did
        // not use.
        const std::string away = cycle % 2 ? "ttyUSB3" : "ttyUSB2";
        const std::string back = cycle % 2 ? "ttyUSB2" : "ttyUSB3";
        unplug(away);
        ports.add(back, serial::VirtualCable::create(), 0, modem("A1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return returned.size() == std::size_t(cycle) + 1; }, 1000))
            << "cycle " << cycle;
        ASSERT_EQ(returned.back(), back);
        ASSERT_TRUE(session.readerRunning());
        // Runs pending deleteLater calls so objects of the past cycle are gone before descriptors
        // are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The baseline is taken after ten cycles, once any one-time descriptors are open; after a
        // hundred the count may not be higher.
        if (cycle == 9)
            descriptors = openDescriptors();
    }
    EXPECT_EQ(lost.size(), 100u);
    EXPECT_TRUE(reports.empty()) << "no other message";
    EXPECT_LE(openDescriptors(), descriptors) << "each wait's watch is closed again";
}

// The window: the screen and the status bar say what happens, no box.
class WindowReturn : public test_support::VantelTest {
  protected:
    // Short names for the window's controls used below.
    QCheckBox* reconnect() { return control<QCheckBox>("CheckBoxReconnect"); }
    QPushButton* takeRelease() { return control<QPushButton>("SpeedButton26"); }
    QLabel* portPanel() { return control<QLabel>("StatusPanel0"); }
};

TEST_F(WindowReturn, LossAndReturnAreLinesOnTheScreenAndThePortOpensWithItsSpeed) {
    ASSERT_TRUE(reconnect()->isChecked()) << "on by default";
    ASSERT_TRUE(openPort());
    // Setting the speed through the window makes the session's settings 115200, which the reopened
    // port must then carry.
    test_support::child<QComboBox>(form(), "ComboBox2")->setEditText("115200");
    QTest::keyClick(test_support::child<QComboBox>(form(), "ComboBox2"), Qt::Key_Return);
    ASSERT_EQ(cable->settings(0).baudRate, 115200u);
    form().session().setReturnRetryMs(10);

    // With reopening on by default, the loss must appear as lines on the screen and in the status
    // bar, with no box.
    unplug();
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
    EXPECT_TRUE(screenText().contains(u("Порт virtual0 потерян"))) << screenText().toStdString();
    EXPECT_EQ(portPanel()->text(), u("Порт: ждём"));
    EXPECT_EQ(takeRelease()->text(), u("Освободить порт"));
    EXPECT_TRUE(takeRelease()->isEnabled());

    auto back = serial::VirtualCable::create("virtual0", "modem");
    ports.add("virtual0", back, 0);
    ASSERT_TRUE(test_support::waitFor([&] { return form().session().isOpen(); }, 1000));
    EXPECT_TRUE(screenText().contains(u("Порт virtual0 открыт снова"))) << screenText().toStdString();
    EXPECT_EQ(back->settings(0).baudRate, 115200u);
    // The speed list shows the reopened port's speed.
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox2")->currentText(), "115200");
    EXPECT_TRUE(messages().isEmpty());
    // Typing goes to the device that came back.
    QTest::keyClicks(&form(), "AT");
    EXPECT_EQ(test_support::text(back->takeWritten(0)), "AT");
    test_support::saveScreenshot(&form(), "Form1-port-returned");
}

TEST_F(WindowReturn, ReleasingThePortEndsTheWaiting) {
    ASSERT_TRUE(openPort());
    form().session().setReturnRetryMs(10);
    unplug();
    test_support::saveScreenshot(&form(), "Form1-awaiting-port");
    // The button still reads as releasing during the wait, and clicking it ends the wait.
    QTest::mouseClick(takeRelease(), Qt::LeftButton);
    EXPECT_FALSE(form().session().awaitingReturn());
    EXPECT_EQ(takeRelease()->text(), u("Занять порт"));
    // A device arriving after the release must not be opened.
    ports.add("virtual0", serial::VirtualCable::create(), 0);
    test_support::settle(50);
    EXPECT_FALSE(form().session().isOpen());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(WindowReturn, WithTheCheckBoxOffALostPortIsOneMessage) {
    ASSERT_TRUE(openPort());
    // Clicks inside the check box 8 pixels from its right edge, halfway down, and the assert
    // confirms it is now off.
    QTest::mouseClick(reconnect(), Qt::LeftButton, {}, QPoint(reconnect()->width() - 8, reconnect()->height() / 2));
    ASSERT_FALSE(reconnect()->isChecked());
    unplug();
    // Off, the loss is exactly one box, and no wait begins.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(u("Ошибка потока при чтении"))) << messages()[0].toStdString();
    EXPECT_FALSE(form().session().awaitingReturn());
    EXPECT_EQ(takeRelease()->text(), u("Занять порт"));
}

} // namespace
