#include "core/log.h"

#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(LogTimePrefix, HoursWithoutLeadingZeroOthersPadded) {
    EXPECT_EQ(LogTimePrefix(QTime(0, 0, 0, 5)), "0:00:00.005");
    EXPECT_EQ(LogTimePrefix(QTime(13, 45, 9, 120)), "13:45:09.120");
    EXPECT_EQ(LogTimePrefix(QTime(9, 5, 3, 7)), "9:05:03.007");
}

class WriteLogTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLogForNewRun(); }
    void TearDown() override { SetLogEnabled(false); }
    testenv::TempHome home;
};

TEST_F(WriteLogTest, OffByDefaultTouchesNoFile) {
    SetLogEnabled(false);
    home.write("VexoPlayer.log", "old run\r\n");
    WriteLog("Inf - hello");
    EXPECT_EQ(home.read("VexoPlayer.log"), "old run\r\n");
    QFile::remove(home.file("VexoPlayer.log"));
    WriteLog("Inf - hello");
    EXPECT_FALSE(QFile::exists(home.file("VexoPlayer.log")));
}

TEST_F(WriteLogTest, FirstLineOfRunEmptiesFileThenAppendsWithCrLf) {
    home.write("VexoPlayer.log", "line from an earlier run\r\n");
    SetLogEnabled(true);
    WriteLog("Inf - one");
    WriteLog("Err - two");
    const QList<QByteArray> lines = home.read("VexoPlayer.log").split('\n');
    ASSERT_EQ(lines.size(), 3); // two lines and the empty rest after the last LF
    EXPECT_TRUE(lines[0].endsWith("Inf - one\r"));
    EXPECT_TRUE(lines[1].endsWith("Err - two\r"));
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_TRUE(QRegularExpression(R"(^\d{1,2}:\d\d:\d\d\.\d{3}: Inf - one\r$)")
                    .match(QString::fromLatin1(lines[0]))
                    .hasMatch());
}

TEST_F(WriteLogTest, UnwritableLogIsDroppedSilently) {
    // A folder standing where the log file should be: no open can succeed.
    QDir(home.path()).mkpath("VexoPlayer.log");
    SetLogEnabled(true);
    WriteLog("Inf - lost");
    WriteLog("Inf - lost too");
    EXPECT_TRUE(QFileInfo(home.file("VexoPlayer.log")).isDir());
}
