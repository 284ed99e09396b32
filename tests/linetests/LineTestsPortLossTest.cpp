// The line test and the array test (timed or continuous) running when the port's device goes
// away: each stops with a line on the screen, once, and sends nothing when the device comes back
// and the port opens again by itself.
#include "tests/support/Child.h"
#include "tests/support/WholeVantel.h"

#include "linetests/LineTests.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace {

using namespace test_support;

const char* const LineStopped = "Передача строки остановлена: порт потерян";
const char* const ArrayStopped = "Передача массива остановлена: порт потерян";

class LineTestsPortLoss : public VantelTest {
  public:
    linetests::LineTests& tests() { return app->lineTests(); }
    // CTS and DCD from the modem, as the window's poll sees them.
    void lines(bool cts, bool dcd) {
        cable->setModemLines(0, {cts, false, false, dcd});
        form().Timer1Timer();
    }
    void handshake() { child<QCheckBox>(form(), "CheckBox1")->setChecked(true); }

  protected:
    void SetUp() override {
        VantelTest::SetUp();
        ASSERT_TRUE(openPort());
        form().session().setReturnRetryMs(10);
        child<QTabWidget>(form(), "PageControl1")->setCurrentIndex(3);
        clearMessages();
    }
    // What was sent before the loss is not looked at after the return.
    void plugBack() {
        sentNow();
        VantelTest::plugBack();
    }
    int count(const char* text) { return static_cast<int>(screenText().count(u(text))); }
    QTimer* timerSendWord() { return child<QTimer>(form(), "TimerSendWord"); }
};

struct TestCase {
    const char* name;
    std::function<void(LineTestsPortLoss&)> start;
    const char* stopped; // the line that says which test stopped
    const char* other;   // the other test's line, which must not appear
};

class EachTest : public LineTestsPortLoss, public ::testing::WithParamInterface<TestCase> {};

TEST_P(EachTest, StopsWithItsLineOnceAndSendsNothingWhenThePortOpensAgain) {
    GetParam().start(*this);
    ASSERT_TRUE(tests().stringTestRunning() || tests().arrayTestRunning());

    unplug();
    EXPECT_FALSE(tests().stringTestRunning());
    EXPECT_FALSE(tests().arrayTestRunning());
    EXPECT_FALSE(tests().senderRunning());
    EXPECT_FALSE(timerSendWord()->isActive());
    EXPECT_EQ(count(GetParam().stopped), 1) << screenText().toStdString();
    EXPECT_EQ(count(GetParam().other), 0);
    EXPECT_TRUE(screenText().contains(u("Порт virtual0 потерян"))) << "the window's own line too";
    EXPECT_TRUE(messages().isEmpty()) << "the screen says it; no box";

    plugBack();
    lines(true, true);
    tests().TimerSendWordTimer(); // a tick as the timer would give it, had it gone on
    settle(30);                   // the continuous sender would stream again meanwhile
    EXPECT_EQ(sentNow().size(), 0u);
    EXPECT_FALSE(tests().stringTestRunning());
    EXPECT_FALSE(tests().arrayTestRunning());
    EXPECT_EQ(count(GetParam().stopped), 1);
    EXPECT_TRUE(messages().isEmpty());
}

const TestCase Cases[] = {
    {"TheLineTest",
     [](LineTestsPortLoss& t) {
         t.lines(false, true);
         t.tests().ComboBox9->setEditText("0,1");
         t.tests().SpeedButton20->click();
     },
     LineStopped, ArrayStopped},
    {"TheTimedArrayTest",
     [](LineTestsPortLoss& t) {
         t.lines(true, true);
         t.handshake();
         t.tests().ComboBox10->setEditText("1");
         t.tests().SpeedButton22->click();
     },
     ArrayStopped, LineStopped},
    {"TheContinuousArrayTest",
     [](LineTestsPortLoss& t) {
         t.lines(true, true);
         t.handshake();
         t.tests().SpeedButton22->click(); // pause "0"
         ASSERT_TRUE(t.tests().senderRunning());
         ASSERT_GE(t.sent(256).size(), 256u) << "it streams";
     },
     ArrayStopped, LineStopped},
};

void PrintTo(const TestCase& value, std::ostream* out) {
    *out << value.name;
}

std::string caseName(const ::testing::TestParamInfo<TestCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(PortLoss, EachTest, ::testing::ValuesIn(Cases), caseName);

} // namespace
