// "Старт" on a port the user may not open: the report gives the reason and names the group to join.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "tests/monitor/WindowFixture.h"
#include "tests/support/StandInDevice.h"

namespace monitor {
namespace {

using serial::Operation;
using test::WindowFixture;

struct Refusal {
    const char* name;
    int error;
    mode_t mode; // of the device file
    bool hint;
};

class PortPermission : public ::testing::TestWithParam<Refusal> {};

TEST_P(PortPermission, TheReportSaysWhichGroupToJoin) {
    QTemporaryDir devices;
    const std::string path = devices.filePath("ttyUSB0").toStdString();
    const QString groupName = test_support::makeStandInDevice(QString::fromStdString(path), GetParam().mode).groupName;
    ASSERT_FALSE(groupName.isEmpty());

    WindowFixture f({path.c_str()});
    TMainForm& w = f.open();
    f.cable->setFailure(0, Operation::Open, GetParam().error);
    w.show();
    QTest::mouseClick(w.ButtonStart, Qt::LeftButton);

    ASSERT_EQ(f.boxes.boxes.size(), 1u);
    EXPECT_EQ(f.boxes.boxes[0].caption, QString::fromUtf8("Модем: Ошибка инициализации!"));
    QString expected = QString::fromStdString(path) + QString::fromUtf8(": Нет доступа ! COM - порт занят!\n(") +
                       QString::fromLocal8Bit(std::strerror(GetParam().error)) + ")";
    if (GetParam().hint)
        expected += QString::fromUtf8("\nПорт доступен только группе %1: выполните sudo usermod -aG %1 "
                                      "$USER и войдите в систему заново.")
                        .arg(groupName);
    EXPECT_EQ(f.boxes.boxes[0].text, expected);
    EXPECT_TRUE(w.ButtonStart->isEnabled());
}

// Only EACCES on a 0660 file, which the group may open, earns the hint. Mode 0600 gives the group
// nothing, and EBUSY is not a permission refusal.
INSTANTIATE_TEST_SUITE_P(Devices, PortPermission,
                         ::testing::Values(Refusal{"GroupsDevice", EACCES, 0660, true},
                                           Refusal{"OwnersOnlyDevice", EACCES, 0600, false},
                                           Refusal{"BusyDevice", EBUSY, 0660, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace monitor
