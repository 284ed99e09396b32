// "Старт" on a port the user may not open: the report names the group to join.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/monitor/WindowFixture.h"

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
    // A file stands in for the device: its group and mode are what the report looks at.
    // Root may give it to dialout; anyone else gives it to their own group.
    QTemporaryDir devices;
    const std::string path = devices.filePath("ttyUSB0").toStdString();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const group* dialout = geteuid() == 0 ? getgrnam("dialout") : nullptr;
    const gid_t gid = dialout ? dialout->gr_gid : getegid();
    ASSERT_NE(getgrgid(gid), nullptr);
    const QString groupName = QString::fromLocal8Bit(getgrgid(gid)->gr_name);
    ASSERT_EQ(chown(path.c_str(), static_cast<uid_t>(-1), gid), 0);
    ASSERT_EQ(chmod(path.c_str(), GetParam().mode), 0);

    WindowFixture f({path.c_str()});
    TMainForm& w = f.open();
    f.cable->setFailure(0, Operation::Open, GetParam().error);
    w.show();
    QTest::mouseClick(w.ButtonStart, Qt::LeftButton);

    ASSERT_EQ(f.boxes.boxes.size(), 1u);
    EXPECT_EQ(f.boxes.boxes[0].caption, QString::fromUtf8("Модем: Ошибка инициализации!"));
    QString expected = QString::fromStdString(path) + QString::fromUtf8(": Нет доступа ! COM - порт занят!");
    if (GetParam().hint)
        expected += QString::fromUtf8("\nПорт доступен только группе %1: выполните sudo usermod -aG %1 "
                                      "$USER и войдите в систему заново.").arg(groupName);
    EXPECT_EQ(f.boxes.boxes[0].text, expected);
    EXPECT_TRUE(w.ButtonStart->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, PortPermission,
    ::testing::Values(Refusal{"GroupsDevice", EACCES, 0660, true},
                      Refusal{"OwnersOnlyDevice", EACCES, 0600, false},
                      Refusal{"BusyDevice", EBUSY, 0660, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace monitor
