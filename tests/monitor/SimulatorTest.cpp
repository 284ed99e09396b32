// ZELview against the device simulator on a real pseudo-terminal: the start command brings
// the versions and the state, typed codes change the device's line and switch.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "monitor/ui/Main.h"
#include "monitor/ui/PortComboBox.h"
#include "platform/MessageBoxes.h"
#include "serial/Port.h"

namespace monitor {
namespace {

class WithSimulator : public ::testing::Test {
  protected:
    // How the simulator runs: a quiet random run unless a test plays a script.
    virtual QStringList simulatorArguments() { return {"--interval", "600000", "--seed", "7"}; }

    void SetUp() override {
        link = dir.filePath("zel");
        sim.start(ZEL_SIM_PATH, QStringList{"--link", link} + simulatorArguments());
        ASSERT_TRUE(sim.waitForStarted(5000));
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(link); }));
        QSettings(dir.filePath("ZELview.ini"), QSettings::IniFormat).setValue("Ports/Extra", QStringList{link});
        MainFormOptions o;
        o.ports = &ports;
        o.boxes = &boxes;
        o.settingsPath = dir.filePath("ZELview.ini");
        o.debugLogPath = dir.filePath("debug.txt");
        o.pictureDirectory = VZ_PICTURE_DIR;
        form = std::make_unique<TMainForm>(o);
    }

    void TearDown() override {
        form.reset();
        sim.terminate();
        if (!sim.waitForFinished(3000))
            sim.kill();
    }

    // Polls the device until the condition holds, for at most three seconds.
    bool waitUntil(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 3000)
                return false;
            QTest::qWait(20);
            if (form && form->running())
                form->Timer1Timer();
        }
        return true;
    }

    void type(const char* code) {
        QTest::keyClicks(form->Memo1, code);
        QTest::keyClick(form->Memo1, Qt::Key_Return);
    }

    QTemporaryDir dir;
    QString link;
    QProcess sim;
    serial::SystemPortProvider ports;
    platform::RecordingMessageBoxes boxes;
    std::unique_ptr<TMainForm> form;
};

TEST_F(WithSimulator, StartBringsTheVersionsAndCodesDriveTheDevice) {
    const int index = form->CB_Port->findText(QString::fromUtf8("Порт:") + link);
    ASSERT_GE(index, 0);
    form->CB_Port->setCurrentIndex(index);
    form->ButtonStartClick();
    ASSERT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].text.toStdString();
    ASSERT_TRUE(waitUntil([&] { return form->deviceState().DeviceVersion == "1.08a"; }));
    EXPECT_EQ(form->findChild<QLabel*>("Label9")->text(), QString::fromUtf8("Версия ПО ATMEGA\t: V2.15"));

    type("*12#");
    EXPECT_TRUE(waitUntil([&] { return form->deviceState().Line == 2; }));
    type("24#");
    EXPECT_TRUE(waitUntil([&] { return form->deviceState().Commutator == 4; }));
    EXPECT_EQ(form->schematic().line(2).W(5).colour, Colour::Red);
    EXPECT_TRUE(form->Memo1->toPlainText().indexOf(QString::fromUtf8("Ошибка")) < 0);
    form->ButtonStopClick();
    EXPECT_FALSE(form->running());
}

// The device plays a script that selects line 1 and a switch position before the monitor
// starts; the state report of "Старт" must not take them back.
class WithScript : public WithSimulator {
  protected:
    QStringList simulatorArguments() override {
        QFile script(dir.filePath("tour.zs"));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("ZEL> LINE 1 <ZEL\nZEL> COMMUTATOR: SELECT *A_and_B* <ZEL\nZEL> MODE METER VOLTAGE <ZEL\n");
        script.close();
        return {"--script", script.fileName()};
    }
};

TEST_F(WithScript, StartShowsTheLineTheScriptSelected) {
    form->show();
    QTest::qWait(200); // the script has been written
    const int index = form->CB_Port->findText(QString::fromUtf8("Порт:") + link);
    ASSERT_GE(index, 0);
    form->CB_Port->setCurrentIndex(index);
    QTest::mouseClick(form->ButtonStart, Qt::LeftButton);
    ASSERT_TRUE(form->running());
    // The state report comes after the versions.
    ASSERT_TRUE(waitUntil([&] { return form->deviceState().DeviceVersion == "1.08a"; }));
    QTest::qWait(100);
    form->Timer1Timer();
    EXPECT_EQ(form->deviceState().Line, 1);
    EXPECT_EQ(form->deviceState().Commutator, 1);
    EXPECT_EQ(form->deviceState().Mode, 1);
    EXPECT_EQ(form->schematic().line(1).caption, Colour::Red);
}

} // namespace
} // namespace monitor
