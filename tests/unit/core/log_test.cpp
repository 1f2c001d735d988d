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

namespace {

QList<QByteArray> logLines(const testenv::TempHome &home) {
    QList<QByteArray> lines = home.read("VexoPlayer.log").split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The message of a line, without its time prefix and CR.
QByteArray messageOf(const QByteArray &line) {
    const qsizetype at = line.indexOf(": ");
    return line.mid(at + 2).chopped(line.endsWith('\r') ? 1 : 0);
}

} // namespace

TEST_F(WriteLogTest, OutsideTextCannotStartALineOrTurnOne) {
    SetLogEnabled(true);
    const struct {
        QString written;
        QByteArray logged;
    } cases[] = {
        {"Err - Failed to load channel:News\r\n10:00:00.000: Inf - FORGED LOG LINE",
         "Err - Failed to load channel:News\\r\\n10:00:00.000: Inf - FORGED LOG LINE"},
        {QString::fromUtf8("Inf - a\u2028b\u2029c\u0085d\u000be\tf\u007fg\u009bh"),
         "Inf - a\\u2028b\\u2029c\\u0085d\\u000be\\tf\\u007fg\\u009bh"},
        {QString::fromUtf8("Inf - Cooking show \u202Egnp.exe\u202C"),
         "Inf - Cooking show \\u202egnp.exe\\u202c"},
        {QString::fromUtf8("Inf - \u2066\u2067\u2068\u2069\u202A\u202B\u202D\u200E\u200F\u061C"),
         "Inf - \\u2066\\u2067\\u2068\\u2069\\u202a\\u202b\\u202d\\u200e\\u200f\\u061c"},
        {QString::fromUtf8("Inf - Ταινίες C:\\dir 😀"), "Inf - Ταινίες C:\\dir 😀"},
    };
    for (const auto &c : cases)
        WriteLog(c.written);
    const QList<QByteArray> lines = logLines(home);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(messageOf(lines[i]), cases[i].logged);
}

TEST_F(WriteLogTest, ALongMessageKeepsItsStartAndSaysHowMuchWasCut) {
    SetLogEnabled(true);
    const QString address = "true http://x.example/?" + QString(1024 * 1024, QChar('a'));
    WriteLog(address);
    // A surrogate pair right at the cut stays whole and counts as one.
    const QString emoji = QString::fromUtf8("😀");
    WriteLog(QString(LogMostCharacters - 1, QChar('e')) + emoji + emoji + "\n");
    WriteLog(QString(LogMostCharacters, QChar('s'))); // at the limit: whole
    const QList<QByteArray> lines = logLines(home);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(messageOf(lines[0]), address.left(LogMostCharacters).toUtf8() + "... (" +
                                       QByteArray::number(address.size() - LogMostCharacters) +
                                       " more characters)");
    EXPECT_EQ(messageOf(lines[1]),
              QByteArray(LogMostCharacters - 1, 'e') + "... (3 more characters)");
    EXPECT_EQ(messageOf(lines[2]), QByteArray(LogMostCharacters, 's'));
}

TEST_F(WriteLogTest, ABurstOfOneMessageIsWrittenOnceAndCounted) {
    SetLogEnabled(true);
    for (int i = 0; i < 500; ++i)
        WriteLog("true http://x.example/popup");
    WriteLog("Inf - other");
    WriteLog("true http://x.example/popup"); // not a repeat of the line before
    WriteLog("Inf - other");
    WriteLog("Inf - other");
    // The count still untold reaches the file when the log is flushed, which
    // ends the burst.
    FlushLog();
    FlushLog();
    WriteLog("Inf - other");
    const QList<QByteArray> lines = logLines(home);
    QList<QByteArray> messages;
    for (const QByteArray &line : lines)
        messages << messageOf(line);
    EXPECT_EQ(messages, (QList<QByteArray>{"true http://x.example/popup",
                                           "Inf - ... (repeated 499 more times)", "Inf - other",
                                           "true http://x.example/popup", "Inf - other",
                                           "Inf - ... (repeated 1 more time)", "Inf - other"}));
}

TEST_F(WriteLogTest, ARunStopsAtTheSizeLimitKeepingItsFirstPartAndSaysSoOnce) {
    SetLogEnabled(true);
    WriteLog("Inf - the first line");
    // Different messages, each as long as a message may be.
    const QString filler(LogMostCharacters - 10, QChar('f'));
    const int needed = int(LogMostBytes / LogMostCharacters) + 10;
    for (int i = 0; i < needed; ++i)
        WriteLog(QString::number(i) + filler);
    const qint64 full = QFileInfo(home.file("VexoPlayer.log")).size();
    EXPECT_LE(full, LogMostBytes + 200);
    EXPECT_GT(full, LogMostBytes - 3 * LogMostCharacters);
    WriteLog("Inf - after the limit");
    EXPECT_EQ(QFileInfo(home.file("VexoPlayer.log")).size(), full);
    const QList<QByteArray> lines = logLines(home);
    EXPECT_EQ(messageOf(lines.first()), "Inf - the first line");
    EXPECT_EQ(messageOf(lines.last()),
              "Inf - The log has reached its limit of 10 MB; the rest of this run is not written.");
    EXPECT_EQ(home.read("VexoPlayer.log").count("limit of 10 MB"), 1);
    // The next run writes again, from an empty file.
    ResetLogForNewRun();
    WriteLog("Inf - a new run");
    ASSERT_EQ(logLines(home).size(), 1);
    EXPECT_EQ(messageOf(logLines(home).first()), "Inf - a new run");
}

TEST_F(WriteLogTest, ALineCutShortIsFollowedByALineOfItsOwn) {
    SetLogEnabled(true);
    WriteLog("Inf - whole");
    {
        // What a full disk leaves of a line.
        QFile file(home.file("VexoPlayer.log"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("9:00:00.000: Inf - cut sh");
    }
    WriteLog("Inf - next");
    WriteLog("Inf - after");
    const QList<QByteArray> lines = logLines(home);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(messageOf(lines[1]), "Inf - cut sh");
    EXPECT_EQ(messageOf(lines[2]), "Inf - next");
    EXPECT_EQ(messageOf(lines[3]), "Inf - after");
}
