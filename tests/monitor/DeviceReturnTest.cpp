// The device goes away while the monitor runs and comes back: the monitor says so in its memo,
// waits without polling, and polls the same device again, which shows its state anew.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/monitor/WindowFixture.h"

namespace monitor::test {
namespace {

// Converts a UTF-8 literal so Cyrillic memo text can be searched in the QString.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

class DeviceReturn : public ::testing::Test {
  protected:
    // PortA is re-added with the USB identity from zel(); a later port with the same identity
    // under another name is taken up again. The 10 ms retry keeps the tests' waits short. Starting
    // must send "AT@02\r" first.
    void SetUp() override {
        f.ports.virtualPorts.unplug(PortA);
        f.ports.virtualPorts.add(PortA, f.cable, 0, zel());
        TMainForm& w = f.open();
        w.setReturnRetryMs(10);
        w.ButtonStartClick();
        ASSERT_TRUE(w.running());
        EXPECT_EQ(f.written(), "AT@02\r");
    }
    // The identity of the polled device; a returning port is given the same values.
    static serial::PortIdentity zel() {
        serial::PortIdentity identity;
        identity.kind = serial::PortIdentity::Kind::Usb;
        identity.vendorId = "0403";
        identity.productId = "6001";
        identity.serialNumber = "ZEL0042";
        identity.interfaceNumber = "00";
        return identity;
    }
    TMainForm& w() { return *f.form; }
    // The device leaves; the next poll finds it gone.
    void unplug() {
        // Fails if PortA was already gone. The poll that follows is what finds the loss.
        ASSERT_TRUE(f.ports.virtualPorts.unplug(PortA));
        w().Timer1Timer();
    }

    WindowFixture f;
};

TEST_F(DeviceReturn, PollingResumesOnTheDeviceThatCameBackAndItsStateIsShownAgain) {
    f.device("ZEL> LINE 2 <ZEL\r\n");
    w().Timer1Timer();
    ASSERT_EQ(w().deviceState().Line, 2);

    unplug();
    EXPECT_TRUE(f.boxes.boxes.empty()) << "a line in the memo instead of a box";
    EXPECT_TRUE(w().awaitingDevice());
    EXPECT_TRUE(w().Memo1->toPlainText().contains(u("порт потерян")));
    EXPECT_FALSE(w().Timer1->isActive()) << "no polls of a port that is gone";
    EXPECT_TRUE(w().ButtonStop->isEnabled()) << "\"Стоп\" ends the waiting";

    // Back under another name, as a USB adapter renumbered.
    auto back = serial::VirtualCable::create();
    f.ports.virtualPorts.add("/dev/ttyUSB3", back, 0, zel());
    // qWaitFor runs the event loop so the 10 ms retry can fire, up to 1000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w().awaitingDevice(); }, 1000));
    EXPECT_TRUE(w().running());
    EXPECT_TRUE(w().Memo1->toPlainText().contains(u("порт открыт снова")));
    const auto sent = back->takeWritten(0);
    EXPECT_EQ(std::string(sent.begin(), sent.end()), "AT@02\r") << "the device is asked for its log again";
    back->inject(0, {'Z', 'E', 'L', '>', ' ', 'L', 'I', 'N', 'E', ' ', '3', ' ', '<', 'Z', 'E', 'L', '\r', '\n'});
    w().Timer1Timer();
    EXPECT_EQ(w().deviceState().Line, 3);
    EXPECT_TRUE(f.boxes.boxes.empty());
}

// Runs twice on one form, ending the wait first with Стоп and then with the checkbox, clicked at x
// 6 and mid-height. Afterwards a returning port gets no bytes within 50 ms and the form stays
// stopped. The loop then re-checks the box and restarts on the new cable. f.written() drains the
// start command.
TEST_F(DeviceReturn, StopOrTheCheckBoxOffEndsTheWaiting) {
    for (const bool viaCheckBox : {false, true}) {
        SCOPED_TRACE(viaCheckBox ? "check box" : "Стоп");
        unplug();
        ASSERT_TRUE(w().awaitingDevice());
        if (viaCheckBox)
            QTest::mouseClick(w().CB_Reconnect, Qt::LeftButton, {}, QPoint(6, w().CB_Reconnect->height() / 2));
        else
            QTest::mouseClick(w().ButtonStop, Qt::LeftButton);
        EXPECT_FALSE(w().awaitingDevice());
        EXPECT_TRUE(w().ButtonStart->isEnabled());
        auto back = serial::VirtualCable::create();
        f.ports.virtualPorts.add(PortA, back, 0, zel());
        QTest::qWait(50);
        EXPECT_FALSE(w().running());
        EXPECT_TRUE(back->takeWritten(0).empty());
        w().CB_Reconnect->setChecked(true);
        f.cable = back;
        w().ButtonStartClick();
        ASSERT_TRUE(w().running());
        f.written();
    }
    EXPECT_TRUE(f.boxes.boxes.empty());
}

// Unchecking writes Ports/Reconnect false to the ini at once. A second form opened on an ini
// holding false shows the box unchecked.
TEST_F(DeviceReturn, TheChoiceIsRememberedInTheIniFile) {
    w().CB_Reconnect->setChecked(false);
    EXPECT_FALSE(QSettings(f.iniPath(), QSettings::IniFormat).value("Ports/Reconnect", true).toBool());
    WindowFixture other;
    other.setIni("Ports/Reconnect", false);
    TMainForm& second = other.open();
    second.show();
    EXPECT_FALSE(second.CB_Reconnect->isChecked());
}

} // namespace
} // namespace monitor::test
