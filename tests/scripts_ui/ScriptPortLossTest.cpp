// A script running when the port's device goes away stops, saying so on the screen and as the
// protocol's last record; when the device comes back and the port opens again by itself, no
// line of it goes out, whatever the modem sends.
#include "tests/support/Child.h"
#include "tests/support/WholeVantel.h"

#include "serial/VirtualCable.h"

#include <QProgressBar>
#include <QTimer>

namespace scripts_ui_test {

using namespace test_support;
namespace {

using terminal::ReceiveMode;

// The protocol's records and the marker, declared again here so that a change fails the test.
const std::string Header = "SCRIPT:";
const std::string Step = "***********\rCOMMAND:   ";
const char* const Stopped = "СКРИПТ ОСТАНОВЛЕН: ПОРТ ПОТЕРЯН";

class ScriptPortLoss : public VantelTest {
  protected:
    void SetUp() override {
        VantelTest::SetUp();
        QDir(dir.path()).mkpath("Logs");
        write("test.ats", "AT+CFUN=1\r\nATI\r\n");
        ASSERT_TRUE(openPort());
        form().session().setReturnRetryMs(10);
        clearMessages();
    }
    void tick() { scripts().Timer2Timer(); }
    std::string protocol() const { return read("Logs/ScriptLog.atl"); }
    int markers() { return static_cast<int>(screenText().count(u("***") + u(Stopped) + u("***"))); }
    bool stepTimerOn() { return child<QTimer>(form(), "Timer2")->isActive(); }
};

TEST_F(ScriptPortLoss, ARunInProgressStopsWithAMarkerAndARecordAndSendsNothingAfterTheReturn) {
    scripts().runner().runChosenScript({"test.ats", "test.ats"});
    tick();
    ASSERT_EQ(sentNow(), "AT+CFUN=1\r");
    answer("AT+CFUN=1\r");

    unplug();
    EXPECT_EQ(markers(), 1) << screenText().toStdString();
    EXPECT_TRUE(screenText().contains(u("Порт virtual0 потерян"))) << "the window's own line too";
    EXPECT_FALSE(screenText().contains("***SCRIPT END***"));
    const std::string stopped =
        Header + "test.ats\r\r\r" + Step + "AT+CFUN=1\r" + "AT+CFUN=1\r" + "***********\r" + cp(Stopped) + "\r";
    EXPECT_EQ(protocol(), stopped);
    EXPECT_FALSE(stepTimerOn());
    EXPECT_TRUE(child<QProgressBar>(form(), "Gauge1")->isHidden());
    EXPECT_EQ(form().session().mode(), ReceiveMode::Terminal);
    EXPECT_TRUE(messages().isEmpty()) << "the screen says it; no box";

    plugBack();
    answer("OK\r\n");
    tick();
    tick();
    EXPECT_EQ(sentNow(), "") << "the second line does not go out";
    EXPECT_FALSE(stepTimerOn());
    EXPECT_EQ(markers(), 1);
    EXPECT_EQ(protocol(), stopped) << "the protocol was closed with the run";
    EXPECT_TRUE(messages().isEmpty());
}

// The write of a line fails and, while its box is open, the device goes: the run ends there and
// the step that failed is not counted for it.
TEST_F(ScriptPortLoss, ALossWhileAStepsBoxIsOpenEndsTheRunAtThatStep) {
    scripts().runner().runChosenScript({"test.ats", "test.ats"});
    cable->setFailure(0, serial::Operation::Write, EIO);
    boxes.onShow = [&](const platform::RecordingMessageBoxes::Box&) {
        boxes.onShow = nullptr;
        unplug();
    };
    tick();
    EXPECT_EQ(messages(), QStringList{u("Oшибка записи в порт")});
    EXPECT_FALSE(stepTimerOn());
    EXPECT_EQ(scripts().runner().scriptLineIndex(), 0u);
    EXPECT_EQ(markers(), 1);
    EXPECT_EQ(protocol(), Header + "test.ats\r\r\r" + "***********\r" + cp(Stopped) + "\r");

    plugBack();
    answer("OK\r\n");
    tick();
    EXPECT_EQ(sentNow(), "");
    EXPECT_FALSE(screenText().contains("***SCRIPT END***"));
}

} // namespace
} // namespace scripts_ui_test
