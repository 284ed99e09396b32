/*
 * Drives the line-test tab of the main window against a virtual port. The line test sends the
 * typed line, with an optional time stamp, once per tick of a timer whose interval comes from the
 * pause text. The array test with pause 0 instead streams 256-byte blocks of 0..255 for as long as
 * CTS and the handshake box allow. DCD must be present for either test to start, and a drop of DCD
 * or CTS pauses sending. Modem lines reach the tab only through the window's Timer1Timer poll, so
 * lines() must come before a start; ticks are often driven by calling TimerSendWordTimer by hand.
 */
#include "tests/support/Child.h"
#include "tests/support/WholeVantel.h"

#include "linetests/LineTests.h"
#include "platform/Cp1251.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

using namespace test_support;

// The pause uses a decimal comma and is converted to milliseconds. Only the fractions 0,1 and 0,5
// are accepted, so "0,2" and non-numbers give nullopt.
TEST(PauseToInterval, TenthsHalvesAndWholeSeconds) {
    EXPECT_EQ(linetests::pauseToInterval("0,1"), 100);
    EXPECT_EQ(linetests::pauseToInterval("0,5"), 500);
    EXPECT_EQ(linetests::pauseToInterval("0"), 0);
    EXPECT_EQ(linetests::pauseToInterval("600"), 600000);
    EXPECT_EQ(linetests::pauseToInterval("0,2"), std::nullopt);
    EXPECT_EQ(linetests::pauseToInterval("x"), std::nullopt);
}

// Opens the port and shows tab 3, where the line tests live. It also clears the recorded message
// boxes, so each test sees only its own.
class LineTestsTab : public VantelTest {
  protected:
    void SetUp() override {
        VantelTest::SetUp();
        openPort();
        test_support::child<QTabWidget>(form(), "PageControl1")->setCurrentIndex(3);
        boxes.clear();
    }
    linetests::LineTests& tests() { return app->lineTests(); }
    // Sets CTS and DCD on the modem side, then runs the window's poll so the tab sees the change.
    void lines(bool cts, bool dcd) {
        cable->setModemLines(0, {cts, false, false, dcd});
        form().Timer1Timer();
    }
};

TEST_F(LineTestsTab, NothingStartsWithoutDcd) {
    tests().SpeedButton20->click();
    tests().SpeedButton22->click();
    // Both starts are refused with the same box, and no timer starts.
    EXPECT_EQ(boxes.texts(),
              (std::vector<QString>{QString::fromUtf8("Нет сигнала DSD"), QString::fromUtf8("Нет сигнала DSD")}));
    EXPECT_FALSE(tests().stringTestRunning());
    EXPECT_FALSE(tests().arrayTestRunning());
    EXPECT_FALSE(test_support::child<QTimer>(form(), "TimerSendWord")->isActive());
}

TEST_F(LineTestsTab, ALineGoesOutWithTheTimeStampAndIsPrintedAndCounted) {
    lines(false, true);
    tests().Edit12->setText("abc");
    tests().CheckBox5->setChecked(true);
    tests().ComboBox9->setEditText("0,1");
    tests().SpeedButton20->click();
    // "0,1" gives a 100 ms interval.
    EXPECT_EQ(test_support::child<QTimer>(form(), "TimerSendWord")->interval(), 100);
    EXPECT_TRUE(test_support::child<QTimer>(form(), "TimerSendWord")->isActive());
    EXPECT_TRUE(cable->takeWritten(0).empty()) << "the first line goes out one pause after the start";
    // With the timer stopped, the test alone decides when a line goes: each TimerSendWordTimer
    // call sends one line.
    test_support::child<QTimer>(form(), "TimerSendWord")->stop(); // ticks are driven by hand
    tests().TimerSendWordTimer();
    // With CheckBox5 ticked, the typed text is followed by a time stamp. The whole line is
    // CP1251-encoded and ends with a carriage return.
    const std::string expected = cp1251::encode(QString::fromUtf8("abcВремя:10:55:03")) + "\r";
    EXPECT_EQ(sent(expected.size()), expected);
    // The sent counter is updated later, hence the wait.
    EXPECT_TRUE(waitFor([&] { return sentCounter() == QString::number(expected.size()); }));
    EXPECT_EQ(form().asciiLines().lineCount(), expected.size());

    // The array start does nothing while the line test runs; the DCD drop pauses the sends.
    tests().SpeedButton22->click();
    EXPECT_FALSE(tests().arrayTestRunning());
    lines(false, false);
    tests().TimerSendWordTimer();
    // Without DCD a tick writes nothing, yet the line test keeps running until SpeedButton19 stops
    // it.
    EXPECT_TRUE(cable->takeWritten(0).empty());
    tests().SpeedButton19->click();
    EXPECT_FALSE(tests().stringTestRunning());
}

TEST_F(LineTestsTab, APauseOfZeroNeverFires) {
    lines(false, true);
    tests().ComboBox9->setEditText("0");
    tests().SpeedButton20->click();
    EXPECT_TRUE(tests().stringTestRunning());
    // Pause 0 leaves the line test running but never starts its timer.
    EXPECT_FALSE(test_support::child<QTimer>(form(), "TimerSendWord")->isActive());
}

TEST_F(LineTestsTab, AnUnreadablePauseLeavesTheTestRunningWithoutATimer) {
    lines(false, true);
    tests().ComboBox10->setEditText("abc");
    tests().SpeedButton22->click();
    // The box quotes the unreadable text, yet the array test still counts as running.
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"'abc' не является целым числом"});
    EXPECT_TRUE(tests().arrayTestRunning());
    EXPECT_FALSE(test_support::child<QTimer>(form(), "TimerSendWord")->isActive());
}

TEST_F(LineTestsTab, TheContinuousSenderFollowsCtsAndTheHandshakeBox) {
    lines(true, true);
    tests().SpeedButton22->click(); // pause "0"
    ASSERT_TRUE(tests().senderRunning());
    QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
    // Pause 0 starts the continuous sender, but even with CTS high nothing goes out until the
    // handshake box is ticked.
    EXPECT_TRUE(cable->takeWritten(0).empty()) << "nothing goes out while CTS/RTS is unticked";

    test_support::child<QCheckBox>(form(), "CheckBox1")->setChecked(true);
    std::string stream = sent(1024);
    ASSERT_GE(stream.size(), 1024u);
    // Byte i of the stream is i mod 256, so each block runs from 0 to 255 in order.
    for (std::size_t i = 0; i < 1024; ++i)
        ASSERT_EQ(static_cast<std::uint8_t>(stream[i]), i % 256);

    lines(false, true); // CTS falls: the sends pause after the current block
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Collects whatever was in flight when CTS fell; after that nothing more arrives.
    stream += text(cable->takeWritten(0));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(cable->takeWritten(0).empty());
    EXPECT_EQ(stream.size() % 256, 0u) << "only whole blocks";

    tests().SpeedButton21->click();
    EXPECT_FALSE(tests().senderRunning());
    EXPECT_FALSE(tests().arrayTestRunning());
    // Every write is counted as it starts; a block caught by the CTS drop is counted but held back.
    std::uint64_t counted = 0;
    EXPECT_TRUE(waitFor([&] {
        // For example, if the stream holds 1280 bytes, a counter of either 1280 or 1536 is
        // accepted.
        counted = sentCounter().toULongLong();
        return counted == stream.size() || counted == stream.size() + 256;
    })) << counted
        << " " << stream.size();
}

TEST_F(LineTestsTab, LeavingTheTabStopsBothTestsSoTheyNeverWriteIntoAnotherTabsExchange) {
    lines(true, true);
    test_support::child<QCheckBox>(form(), "CheckBox1")->setChecked(true);
    tests().ComboBox9->setEditText("0,1");
    tests().SpeedButton20->click();
    ASSERT_TRUE(tests().stringTestRunning());
    // Switching to tab 0 stops the line test and its timer.
    selectTab(0);
    EXPECT_FALSE(tests().stringTestRunning());
    EXPECT_FALSE(test_support::child<QTimer>(form(), "TimerSendWord")->isActive());

    selectTab(3);
    tests().SpeedButton22->click();
    ASSERT_TRUE(tests().arrayTestRunning());
    ASSERT_TRUE(tests().senderRunning());
    ASSERT_GE(sent(256).size(), 256u);

    // Switching to tab 2 stops the array test and its sender. What was already written is dropped,
    // and 30 ms later nothing new has appeared.
    selectTab(2);
    EXPECT_FALSE(tests().stringTestRunning());
    EXPECT_FALSE(tests().arrayTestRunning());
    EXPECT_FALSE(tests().senderRunning());
    EXPECT_FALSE(test_support::child<QTimer>(form(), "TimerSendWord")->isActive());
    cable->takeWritten(0);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
    EXPECT_TRUE(cable->takeWritten(0).empty());
}

TEST_F(LineTestsTab, CountersFollowTheTrafficAndClear) {
    cable->inject(0, bytes("0123456789"));
    // Edit13 counts received bytes, so ten injected bytes show as 10.
    ASSERT_TRUE(waitFor([&] { return test_support::child<QLineEdit>(form(), "Edit13")->text() == "10"; }));
    form().Send_AT_Command("AT");
    // "AT" goes out as three bytes, one more than its text.
    EXPECT_TRUE(waitFor([&] { return sentCounter() == "3"; }));
    // SpeedButton23 resets both counters to 0.
    tests().SpeedButton23->click();
    EXPECT_EQ(test_support::child<QLineEdit>(form(), "Edit13")->text(), "0");
    EXPECT_EQ(test_support::child<QLineEdit>(form(), "Edit14")->text(), "0");
}

} // namespace
