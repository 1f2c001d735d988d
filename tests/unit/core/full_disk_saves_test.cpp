// Saves on a disk that runs out of space: the old file keeps every byte, no
// temporary file stays, and the failure is reported.
#include "core/app_paths.h"
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/http_fetch.h"
#include "core/log.h"

#include "full_disk.h"
#include "loopback_http_server.h"
#include "test_env.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The exact bytes matter, CRLF line ends and indentation included: the file is later compared
// whole, so a rewrite with equal values would fail too.
const QByteArray kSettings =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
    "  <Settings>\r\n    <LogFile>TRUE</LogFile>\r\n"
    "    <UsedSkin>2</UsedSkin>\r\n  </Settings>\r\n</Configuration>\r\n";

// The program folder on the full disk, with its log started before the disk
// filled up.
struct FullHome {
    testenv::FullDisk disk;
    // The initializer runs before the constructor body, so it records the old folder before
    // setProgramDir replaces it.
    QString previous = AppPaths::programDir();
    FullHome() {
        AppPaths::setProgramDir(disk.path());
        // The order counts: the log is reset once the program folder points at the disk, and its
        // first line is written while there is still room.
        ResetLogForNewRun();
        SetLogEnabled(true);
        WriteLog(QStringLiteral("Inf - the log has its first line"));
    }
    // Runs before the disk member is destroyed, so logging has stopped and the program folder
    // points elsewhere by the time the disk goes.
    ~FullHome() {
        SetLogEnabled(false);
        AppPaths::setProgramDir(previous);
    }
};

} // namespace

TEST(FullDisk, TheSettingsFileStaysWholeAndTheFailureIsSaid) {
    FullHome home;
    ASSERT_TRUE(home.disk.valid());
    home.disk.write("VexoPlayer.xml", kSettings);
    ConfigStore store(home.disk.file("VexoPlayer.xml"));
    store.WriteInteger(ConfigKeys::UsedSkin, 5);
    // The changed UsedSkin is still only in the store at this point; Flush is the step that needs
    // room on the disk.
    home.disk.fill();
    QString failure;
    EXPECT_FALSE(store.Flush(&failure));
    EXPECT_EQ(home.disk.read("VexoPlayer.xml"), kSettings);
    QStringList left = home.disk.entries();
    left.sort();
    // An exact list shows a temporary file left behind as an extra entry. Sorting makes the
    // comparison independent of the order in which entries are returned.
    EXPECT_EQ(left, (QStringList{"VexoPlayer.log", "VexoPlayer.xml"}));
    const QString expected =
        "Unable to write to " + home.disk.file("VexoPlayer.xml") + ": No space left on device";
    EXPECT_EQ(failure, expected);
    // The log shares the full disk, and still the error line has to arrive there, with the same
    // text the caller receives.
    EXPECT_TRUE(home.disk.read("VexoPlayer.log").contains("Err - " + expected.toUtf8() + "\r\n"))
        << home.disk.read("VexoPlayer.log").constData();
}

TEST(FullDisk, ASearchReplyThatCannotBeKeptLeavesTheLastOne) {
    FullHome home;
    ASSERT_TRUE(home.disk.valid());
    home.disk.write("search.xml", "<streams/>");
    loopback::Server server;
    server.reply(loopback::simple(200, "OK", QByteArray(9000, 'r')));
    VexoHttpClient client = VexoHttpClient::searchIdHTTP1();
    client.setReadTimeout(5000);
    // Filled only after the old reply is in place, so the server answers normally and it is the
    // 9000 new bytes that find no room.
    home.disk.fill();
    const FetchResult result =
        FetchUrl(client, server.url("/x"), FetchToFile{home.disk.file("search.xml")});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.errorText.endsWith("No space left on device")) << result.errorText;
    EXPECT_EQ(home.disk.read("search.xml"), "<streams/>");
    QStringList left = home.disk.entries();
    left.sort();
    EXPECT_EQ(left, (QStringList{"VexoPlayer.log", "search.xml"}));
}

TEST(FullDisk, TheLogLineAfterOneCutShortStartsALineOfItsOwn) {
    FullHome home;
    ASSERT_TRUE(home.disk.valid());
    if (!home.disk.real())
        GTEST_SKIP() << "no file system of the test's own here: a log line is never cut";
    home.disk.fill();
    // Lines until one is cut: the log's last block takes what fits of it.
    const QString filler(LogMostCharacters - 20, QChar('f'));
    qint64 size = -1;
    for (int i = 0; i < 10 && QFileInfo(home.disk.file("VexoPlayer.log")).size() != size; ++i) {
        size = QFileInfo(home.disk.file("VexoPlayer.log")).size();
        WriteLog("Inf - line " + QString::number(i) + filler);
    }
    ASSERT_FALSE(home.disk.read("VexoPlayer.log").endsWith("\r\n"));
    // Room again.
    ASSERT_TRUE(QFile::remove(home.disk.file(".filler")));
    WriteLog(QStringLiteral("Inf - room again"));
    const QList<QByteArray> lines = home.disk.read("VexoPlayer.log").split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines.last().isEmpty());
    // Each line holds one time and one message, the time first.
    const QRegularExpression prefix(R"((?<!\d)\d{1,2}:\d\d:\d\d\.\d{3}: Inf - )");
    for (const QByteArray &line : lines.mid(0, lines.size() - 1)) {
        EXPECT_EQ(QString::fromLatin1(line).count(prefix), 1) << line.right(80).constData();
        EXPECT_EQ(QString::fromLatin1(line).indexOf(prefix), 0) << line.left(80).constData();
    }
    EXPECT_TRUE(lines[lines.size() - 2].endsWith(": Inf - room again\r"));
}
