// The periodic signal query of the window "Анализ обмена": off at first; once ticked it sends
// "AT+CSQ\r" only into a quiet terminal: never while a script runs, a line is half typed or a
// command awaits its answer. The query timer is made quick by the test; its ticks are counted,
// not slept through.
#include "analyser/ui/ExchangePart.h"
#include "tests/support/Child.h"
#include "tests/support/WholeVantel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace analyser_ui_test {
namespace {

using namespace test_support;

// Query is the exact bytes expected on the wire. QueryAnswer is the modem's echo of it, followed
// by a signal report of 17,99 and OK.
const std::string Query = "AT+CSQ\r";
const std::string QueryAnswer = "AT+CSQ\r\r\n+CSQ: 17,99\r\n\r\nOK\r\n";

class PeriodicQuery : public VantelTest {
  protected:
    // Creates a Logs folder under the test directory, shows the main window and waits until it is
    // exposed. It then opens the port and the exchange window, and finds the query timer by its
    // object name. Every test starts with the query box unticked.
    void SetUp() override {
        VantelTest::SetUp();
        QDir(dir.path()).mkpath("Logs");
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        ASSERT_TRUE(openPort());
        form().Exchange1Click();
        ASSERT_TRUE(waitFor([&] { return formExchange().isVisible(); }));
        timer = child<QTimer>(formExchange(), "TimerSignalQuery");
    }
    // The click lands 8 px from the left edge so it hits the box itself. The interval drops to 2
    // ms only after ticking, so the ticks the tests count come quickly.
    void tickTheBox() {
        auto* box = child<QCheckBox>(formExchange(), "CheckBoxQuery");
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        ASSERT_TRUE(box->isChecked());
        timer->setInterval(2); // the test's own pace
    }
    // Lets the query timer fire `ticks` more times; what went to the modem meanwhile.
    std::string afterTicks(int ticks) {
        // The spy is created before the wait, so only timeouts fired from now on are counted; the
        // method returns whatever was written meanwhile.
        QSignalSpy fired(timer, &QTimer::timeout);
        EXPECT_TRUE(waitFor([&] { return fired.count() >= ticks; }));
        return sentNow();
    }
    void typeOnMainWindow(const char* keys) {
        form().activateWindow();
        form().clearActiveControl();
        QTest::keyClicks(&form(), keys);
    }
    QTimer* timer = nullptr;
};

TEST_F(PeriodicQuery, IsOffUntilTickedAndThenAsksOnceAnswerByAnswer) {
    EXPECT_FALSE(child<QCheckBox>(formExchange(), "CheckBoxQuery")->isChecked());
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(child<QSpinBox>(formExchange(), "SpinQueryInterval")->value(), 10);

    tickTheBox();
    // Ticking sends the first query at once, without waiting for a timer tick.
    EXPECT_EQ(sent(Query.size()), Query);
    EXPECT_EQ(afterTicks(5), "") << "the query awaits its answer";
    answer(QueryAnswer);
    EXPECT_EQ(sent(Query.size()), Query) << "answered: the next one goes";
    answer(QueryAnswer);
    // Two answers give two chart points. The first is -79 dBm, which matches -113 + 2 × 17 for a
    // +CSQ value of 17.
    ASSERT_TRUE(waitFor([&] { return exchange().signal().points().size() >= 2; }));
    EXPECT_EQ(exchange().signal().points().front().sample.dBm, -79);

    auto* box = child<QCheckBox>(formExchange(), "CheckBoxQuery");
    // Unticking the box stops the timer again.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_FALSE(timer->isActive());
}

TEST_F(PeriodicQuery, SendsNothingWhileAScriptRuns) {
    write("test.ats", "AT+CFUN=1\r\n");
    child<QLineEdit>(&form(), "Edit_Script_1")->setText("test.ats");
    QTest::mouseClick(child<QPushButton>(&form(), "SpeedButton_Script_1_RUN"), Qt::LeftButton);
    // The runner counts as running even before its first line has gone out.
    ASSERT_TRUE(scripts().runner().running());
    tickTheBox();
    EXPECT_EQ(afterTicks(10), "") << "not while the script runs, even before its first line";
    // The script timer is driven by hand. The first call sends the script's single line; the
    // second, after the answer, ends the script.
    scripts().Timer2Timer();
    EXPECT_EQ(sent(10), "AT+CFUN=1\r");
    answer("AT+CFUN=1\r\r\nOK\r\n");
    EXPECT_EQ(afterTicks(10), "") << "the script has not ended yet";
    scripts().Timer2Timer();
    ASSERT_FALSE(scripts().runner().running());
    EXPECT_EQ(sent(Query.size()), Query) << "the script has ended";
}

TEST_F(PeriodicQuery, NeverCutsIntoAHalfTypedLineOrAnotherCommand) {
    // Each typed key goes to the modem at once, so the modem holds an unfinished line and the
    // query must wait until it is done.
    typeOnMainWindow("AT+CO");
    EXPECT_EQ(sent(5), "AT+CO");
    tickTheBox();
    EXPECT_EQ(afterTicks(5), "") << "the modem is collecting the user's line";
    typeOnMainWindow("PS?");
    QTest::keyClick(&form(), Qt::Key_Return);
    EXPECT_EQ(sent(4), "PS?\r");
    EXPECT_EQ(afterTicks(5), "") << "the user's command awaits its answer";
    // The query goes only after the user's command has been answered.
    answer("AT+COPS?\r\r\n+COPS: 0,0,\"MegaFon\"\r\n\r\nOK\r\n");
    EXPECT_EQ(sent(Query.size()), Query);
}

TEST_F(PeriodicQuery, SendsNothingFromTheOtherTabs) {
    // Tabs 1, 2 and 3 each block the query; going back to tab 0 lets it go.
    selectTab(1);
    tickTheBox();
    EXPECT_EQ(afterTicks(5), "") << "the file-transfer tab";
    for (int tab : {2, 3}) {
        selectTab(tab);
        EXPECT_EQ(afterTicks(5), "") << "tab " << tab;
    }
    selectTab(0);
    EXPECT_EQ(sent(Query.size()), Query);
}

} // namespace
} // namespace analyser_ui_test
