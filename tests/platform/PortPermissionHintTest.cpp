/*
 * Tests the hint shown when a port cannot be opened. For EACCES on a device that its group may
 * read and write, and whose group is not 0, the hint names that group and the usermod command;
 * every other case gives an empty string. Files created in a temporary directory take the device's
 * place, with their group and mode set per case. A symbolic link is followed to its target, and a
 * missing path gives no hint.
 */
#include "platform/PortPermissionHint.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A group to give the stand-in device: dialout when we may hand files to it (root), else our own.
gid_t deviceGroup() {
    // Only root may give a file to another group, so without root, or when no dialout group
    // exists, the process's own effective group is used.
    if (geteuid() == 0)
        if (const group* dialout = getgrnam("dialout"))
            return dialout->gr_gid;
    return getegid();
}

std::string nameOf(gid_t gid) {
    const group* g = getgrgid(gid);
    // An unknown gid gives an empty name, which the test rejects before comparing.
    return g ? g->gr_name : "";
}

struct HintCase {
    const char* name;
    int error;
    mode_t mode;
    bool rootGroup; // the device belongs to group 0
    bool expectHint;
};

class PortPermissionHint : public ::testing::TestWithParam<HintCase> {
  protected:
    // A regular file stands in for the device: only its owner, group and mode matter.
    std::string device(mode_t mode, gid_t gid) {
        const std::string path = dir.filePath("ttyUSB0").toStdString();
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (f)
            std::fclose(f);
        // A uid of -1 leaves the owner unchanged; changing to one's own group works without root.
        EXPECT_EQ(chown(path.c_str(), static_cast<uid_t>(-1), gid), 0);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }
    QTemporaryDir dir;
};

TEST_P(PortPermissionHint, NamesTheDevicesGroupOnlyWhereJoiningItHelps) {
    const HintCase& c = GetParam();
    // Assigning group 0 needs root, so this row is skipped rather than failing at chown.
    if (c.rootGroup && geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to group 0";
    const gid_t gid = c.rootGroup ? 0 : deviceGroup();
    const std::string group = nameOf(gid);
    ASSERT_FALSE(group.empty());
    const std::string path = device(c.mode, gid);
    const std::string hint = platform::PortPermissionHint(c.error, path);
    if (!c.expectHint) {
        EXPECT_EQ(hint, "");
        return;
    }
    EXPECT_EQ(hint, "Порт доступен только группе " + group + ": выполните sudo usermod -aG " + group +
                        " $USER и войдите в систему заново.");
}

// Only the first row expects a hint: read-only group access, owner-only mode, group 0, and errors
// other than EACCES all give none. Test names come from the name field.
INSTANTIATE_TEST_SUITE_P(Devices, PortPermissionHint,
                         ::testing::Values(HintCase{"GroupMayReadAndWrite", EACCES, 0660, false, true},
                                           HintCase{"GroupMayOnlyRead", EACCES, 0640, false, false},
                                           HintCase{"OwnerOnly", EACCES, 0600, false, false},
                                           HintCase{"RootsGroup", EACCES, 0660, true, false},
                                           HintCase{"BusyNotForbidden", EBUSY, 0660, false, false},
                                           HintCase{"AbsentNotForbidden", ENOENT, 0660, false, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PortPermissionHintPaths, FollowsALinkToTheDeviceAndIgnoresAMissingOne) {
    QTemporaryDir dir;
    const std::string device = dir.filePath("ttyACM0").toStdString();
    const std::string link = dir.filePath("modem0").toStdString();
    std::FILE* f = std::fopen(device.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ASSERT_EQ(chown(device.c_str(), static_cast<uid_t>(-1), deviceGroup()), 0);
    ASSERT_EQ(chmod(device.c_str(), 0660), 0);
    // The link itself is passed, so the group and mode must be read from its target.
    ASSERT_EQ(symlink(device.c_str(), link.c_str()), 0);
    EXPECT_NE(platform::PortPermissionHint(EACCES, link).find(nameOf(deviceGroup())), std::string::npos);
    EXPECT_EQ(platform::PortPermissionHint(EACCES, dir.filePath("gone").toStdString()), "");
}

} // namespace
