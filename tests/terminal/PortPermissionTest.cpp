// A port the user may not open: the message names the group to join.
#include "tests/support/Child.h"
#include "tests/support/StandInDevice.h"
#include "tests/support/WholeVantel.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

using namespace test_support;
using serial::Operation;

// One refused opening: the errno the cable reports, the device file's permission bits, and whether
// the group hint must follow the reason.
struct Refusal {
    const char* name;
    int error;
    mode_t mode; // of the device file
    bool hint;
};

class PortPermission : public VantelTest, public ::testing::WithParamInterface<Refusal> {
  protected:
    // Creates a device file with `mode` in the temporary directory and keeps its group's name,
    // which the expected hint names.
    QString device(mode_t mode) {
        const test_support::StandInDevice made = test_support::makeStandInDevice(devices.filePath("ttyUSB0"), mode);
        groupName = made.groupName;
        return made.path;
    }
    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir devices;
    QString groupName;
};

TEST_P(PortPermission, TheOpeningMessageSaysWhichGroupToJoin) {
    const QString path = device(GetParam().mode);
    auto refusing = serial::VirtualCable::create(path.toStdString(), "modem");
    // End 0 of the cable fails every opening with this case's errno.
    refusing->setFailure(0, Operation::Open, GetParam().error);
    ports.add(path.toStdString(), refusing, 0);

    // Ctrl+A selects the current text so the insert below replaces it instead of appending.
    QTest::keyClick(test_support::child<QComboBox>(form(), "ComboBox1")->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    test_support::child<QComboBox>(form(), "ComboBox1")->lineEdit()->insert(path); // pasted: one change of the text
    QTest::keyClick(test_support::child<QComboBox>(form(), "ComboBox1"), Qt::Key_Return); // and confirmed

    ASSERT_FALSE(boxes.boxes.empty());
    // The message must match exactly: the system's text for the errno in brackets, then the hint
    // only when the case expects it.
    QString expected =
        QString::fromUtf8("Ошибка открытия порта \n(") + QString::fromLocal8Bit(std::strerror(GetParam().error)) + ")";
    if (GetParam().hint)
        expected += QString::fromUtf8("\nПорт доступен только группе %1: выполните sudo usermod -aG %1 "
                                      "$USER и войдите в систему заново.")
                        .arg(groupName);
    EXPECT_EQ(boxes.boxes.back().text, expected);
    EXPECT_FALSE(form().session().isOpen());
}

// Only EACCES on a 0660 file, where the group may open the device, expects the hint; a 0600 file
// and EBUSY get the reason alone.
INSTANTIATE_TEST_SUITE_P(Devices, PortPermission,
                         ::testing::Values(Refusal{"GroupsDevice", EACCES, 0660, true},
                                           Refusal{"OwnersOnlyDevice", EACCES, 0600, false},
                                           Refusal{"BusyDevice", EBUSY, 0660, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
