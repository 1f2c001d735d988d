/*
 * Covers the helpers for logging, time conversion, version texts and waiting. The log tests share
 * state outside the test object, a switch and a notion of the current run, so their fixture resets
 * it before each test and switches logging off afterwards. The conversion tests are pure tables.
 * The wait tests use real time and real Qt timers, and therefore check lower bounds only.
 */
#include "core/util_stuff.h"

#include "test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTimer>

#include <gtest/gtest.h>

TEST(LogTimePrefix, HoursWithoutLeadingZeroOthersPadded) {
    EXPECT_EQ(LogTimePrefix(QTime(0, 0, 0, 5)), "0:00:00.005");
    EXPECT_EQ(LogTimePrefix(QTime(13, 45, 9, 120)), "13:45:09.120");
    EXPECT_EQ(LogTimePrefix(QTime(9, 5, 3, 7)), "9:05:03.007");
}

// The member home is built before SetUp and destroyed after TearDown, so logging is already off
// when the temporary home goes away.
class WriteLogTest : public ::testing::Test {
protected:
    // Makes the next logged line count as the first of a run; without it, whether the file gets
    // emptied would depend on the tests that ran before.
    void SetUp() override { ResetLogForNewRun(); }
    void TearDown() override { SetLogEnabled(false); }
    testenv::TempHome home;
};

TEST_F(WriteLogTest, OffByDefaultTouchesNoFile) {
    SetLogEnabled(false);
    home.write("VexoPlayer.log", "old run\r\n");
    WriteLog("Inf - hello");
    EXPECT_EQ(home.read("VexoPlayer.log"), "old run\r\n");
    // With the file gone, the second call shows the other half of the rule: a disabled log doesn't
    // create a file either.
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

// Day 25569.0 is Unix time 0 and a whole day adds 86400. The fractions of 1/256 have exact binary
// forms, so they are true ties: 3/256 of a day is 1012.5 s and goes down to 1012, where rounding
// half up would give 1013.
TEST(DateTimeToUnix, DayCountsAndRounding) {
    struct Case {
        double days;
        qint64 unix;
    } cases[] = {
        {25569.0, 0},
        {25569.0 + 1.0 / 1440.0, 60},
        {25569.0 - 1.0 / 1440.0, -60},
        // 1/256 of a day is exactly 337.5 s: ties go to the even second.
        {25569.0 + 1.0 / 256.0, 338},
        {25569.0 + 3.0 / 256.0, 1012},
        {25569.0 - 1.0 / 256.0, -338},
        {25570.0, 86400},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateTimeToUnix(c.days), c.unix) << c.days;
}

// The date and time count as they read on the clock: one day and one minute after the start of
// 1970 give 86460 in whatever time zone the test runs.
TEST(DateTimeToUnix, LocalClockIsNotShifted) {
    const QDateTime t(QDate(1970, 1, 2), QTime(0, 1));
    EXPECT_EQ(DateTimeToUnix(t), 86400 + 60);
}

TEST(WindowsVersionText, Table) {
    using P = OsVersionRecord;
    // The platform decides before the numbers do: 6.1 build 7601 is "7" for WinNT but a bare "?"
    // for Other.
    struct Case {
        OsVersionRecord v;
        const char *text;
    } cases[] = {
        {{P::Win9x, 4, 0, 950, ""}, "95"},
        {{P::Win9x, 4, 0, 950, " B "}, "95 OSR 2"},
        {{P::Win9x, 4, 10, 1998, ""}, "98"},
        {{P::Win9x, 4, 10, 2222, " A"}, "98 SE"},
        {{P::Win9x, 4, 90, 3000, ""}, "ME"},
        {{P::Win9x, 5, 0, 0, ""}, "?"},
        {{P::WinNT, 3, 51, 1057, "Service Pack 5"}, "NT 3 Service Pack 5 Build(1057)"},
        {{P::WinNT, 4, 0, 1381, "Service Pack 6"}, "NT 4 Service Pack 6 Build(1381)"},
        {{P::WinNT, 5, 0, 2195, ""}, "2000  Build(2195)"},
        {{P::WinNT, 5, 2, 3790, "Service Pack 2"}, "2000 Service Pack 2 Build(3790)"},
        {{P::WinNT, 5, 1, 2600, "Service Pack 3"}, "XP Service Pack 3 Build(2600)"},
        {{P::WinNT, 6, 0, 6002, "Service Pack 2"}, "Vista Service Pack 2 Build(6002)"},
        {{P::WinNT, 6, 1, 7601, "Service Pack 1"}, "7 Service Pack 1 Build(7601)"},
        {{P::WinNT, 6, 2, 9200, ""}, "8  Build(9200)"},
        {{P::WinNT, 6, 3, 9600, ""}, "8.1  Build(9600)"},
        {{P::WinNT, 10, 0, 19045, ""}, "? Build(19045)"},
        {{P::Other, 6, 1, 7601, ""}, "?"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowsVersionText(c.v), QString::fromLatin1(c.text))
            << c.v.major << "." << c.v.minor;
}

TEST(GetWindowsVersionText, DescribesThisSystem) {
    const QString text = GetWindowsVersionText();
    EXPECT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QSysInfo::kernelVersion())) << text.toStdString();
}

// A wait of zero must still take about 10 ms and handle pending events; the bound of 9 leaves room
// for the clock's whole milliseconds.
TEST(WaitWithMessages, ZeroStillPausesAndRunsEvents) {
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    WaitWithMessages(0);
    EXPECT_GE(clock.elapsed(), 9);
    EXPECT_TRUE(fired);
}

TEST(WaitWithMessages, TimersRunDuringTheWait) {
    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    WaitWithMessages(120);
    EXPECT_GE(clock.elapsed(), 120);
    // A 5 ms timer could fire about 24 times in 120 ms. Asking for two proves that events run
    // during the wait, not just once at its end, and still passes on a slow machine.
    EXPECT_GE(ticks, 2);
}
