/*
 * Checks the day-first date, the 24-hour time, and the file stamp that joins them with '_' and
 * turns dots and colons into dashes. Also checks that StartDirectory resolves relative paths
 * against the folder current at its construction, without changing the current folder.
 */
#include "platform/TimeFormats.h"
#include "platform/StartDirectory.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TimeFormats, FileStampReplacesDotsAndColons) {
    QDateTime moment(QDate(2026, 12, 14), QTime(10, 55, 3));
    EXPECT_EQ(platform::shortDate(moment.date()), "14.12.2026");
    EXPECT_EQ(platform::longTime(moment.time()), "10:55:03");
    EXPECT_EQ(platform::fileStamp(moment), "14-12-2026_10-55-03");
}

TEST(StartDirectory, ResolvesAgainstTheFolderCurrentAtStartWhereverTheProcessMovedSince) {
    QTemporaryDir start, elsewhere;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(start.path()));
    platform::StartDirectory recorded;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    EXPECT_EQ(recorded.resolve("Logs/x.atl"), QDir(start.path()).filePath("Logs/x.atl"));
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(elsewhere.path()).canonicalPath()) << "left where it was";
    QDir::setCurrent(before);
}
