// A file standing in for a serial device: its group and mode are what the programs' "join the
// group" hint looks at. Root may give it to dialout; anyone else gives it to their own group.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_support {

struct StandInDevice {
    QString path;
    QString groupName; // empty when the device could not be made
};

inline StandInDevice makeStandInDevice(const QString& path, mode_t mode) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    const group* dialout = geteuid() == 0 ? getgrnam("dialout") : nullptr;
    const gid_t gid = dialout ? dialout->gr_gid : getegid();
    const group* owner = getgrgid(gid);
    EXPECT_NE(owner, nullptr);
    const QByteArray local = path.toLocal8Bit();
    EXPECT_EQ(chown(local.constData(), static_cast<uid_t>(-1), gid), 0);
    EXPECT_EQ(chmod(local.constData(), mode), 0);
    return {path, owner ? QString::fromLocal8Bit(owner->gr_name) : QString()};
}

} // namespace test_support
