// The ini engine's saves on a disk that runs out of space: favorites and the
// registry stand-in keep every byte, and the caller hears of the failure.
#include "component_test_support.h"

#include "components/korvel_datasave.h"
#include "components/korvel_inictrl.h"
#include "components/registry_store.h"
#include "core/app_paths.h"
#include "core/errors.h"
#include "core/log.h"
#include "main/main_window_stores.h"

#include "full_disk.h"
#include "test_env.h"

#include <gtest/gtest.h>

namespace {

// The program folder and the user's configuration folder on the full disk,
// the log started before it filled up.
struct FullHome {
    // Declared first so that it is destroyed last, after config has put the environment variable
    // back.
    testenv::FullDisk disk;
    IsolatedConfig config;
    // Read before the constructor body sets another program folder, so the destructor can restore
    // the old one.
    QString previous = AppPaths::programDir();
    FullHome() {
        AppPaths::setProgramDir(disk.file("home"));
        QDir().mkpath(disk.file("home"));
        config.redirect(disk.file("config"));
        ResetLogForNewRun();
        SetLogEnabled(true);
        // The tests look for an error line in this file after fill(), when a new file might find
        // no room.
        WriteLog(QStringLiteral("Inf - the log has its first line"));
    }
    ~FullHome() {
        SetLogEnabled(false);
        AppPaths::setProgramDir(previous);
    }
    QByteArray log() const { return disk.read("home/VexoPlayer.log"); }
};

// Favorites of exactly `size` bytes: sections of one shape, the last one's
// title padded to the length that fills up.
QByteArray favoritesOfSize(qsizetype size) {
    QByteArray out;
    for (int i = 0;; ++i) {
        const QByteArray head = "[channel" + QByteArray::number(i) + "]\nDescription=";
        const QByteArray tail = "\nCategory=Gaming\n";
        const qsizetype room = size - out.size() - head.size() - tail.size();
        if (room < 60) {
            out += head + QByteArray(std::max<qsizetype>(room, 1), 't') + tail;
            return out;
        }
        out += head + "Channel " + QByteArray::number(i) + tail;
    }
}

} // namespace

TEST(FullDisk, AFavoriteThatCannotBeSavedLeavesTheFileAndIsReported) {
    FullHome home;
    ASSERT_TRUE(home.disk.valid());
    // The forty sections come to 2100 bytes, so a save that broke off partway would show as a
    // shorter file.
    QByteArray favorites;
    for (int i = 0; i < 40; ++i)
        favorites += "[channel" + QByteArray::number(i) + "]\nDescription=Channel " +
                     QByteArray::number(i) + "\nCategory=General\n\n";
    home.disk.write("home/Favorites.vexo", favorites);
    TKorvel_IniCtrl fav;
    ConfigureFavIni(fav);
    home.disk.fill();
    EXPECT_THROW(fav.WriteString("newchannel", "Description", "A new one"), VexoError);
    EXPECT_EQ(home.disk.read("home/Favorites.vexo"), favorites);
    // Any further name would be a leftover of the failed save. The list is sorted so that the
    // comparison does not depend on the order of the listing.
    QStringList left = home.disk.entries("home");
    left.sort();
    EXPECT_EQ(left, (QStringList{"Favorites.vexo", "VexoPlayer.log"}));
    EXPECT_TRUE(home.log().contains("Err - Unable to write to " +
                                    home.disk.file("home/Favorites.vexo").toUtf8() +
                                    ": No space left on device\r\n"))
        << home.log().constData();
}

TEST(FullDisk, TheWindowPlacementThatCannotBeSavedLeavesTheRegistryFile) {
    FullHome home;
    ASSERT_TRUE(home.disk.valid());
    TKorvel_DataSave store;
    ConfigureMainWindowDataStore(store);
    store.WriteInteger("Left", 10);
    store.WriteInteger("Top", 20);
    const QByteArray before = fileBytes(RegistryFile::filePath());
    // fileBytes returns "<missing>" for a file it cannot open, and two such results would compare
    // equal below. This makes sure that a saved registry file was read.
    ASSERT_TRUE(before.contains("20")) << before.constData();
    home.disk.fill();
    // Writes to the store directly, because SavePlacement would keep the error from the caller.
    EXPECT_THROW(store.WriteInteger("Top", 30), VexoError);
    EXPECT_EQ(fileBytes(RegistryFile::filePath()), before);
    // Hidden files are listed too, so a leftover whose name starts with a dot is also noticed.
    EXPECT_EQ(QDir(QFileInfo(RegistryFile::filePath()).absolutePath())
                  .entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(RegistryFile::filePath()).fileName()});
    EXPECT_TRUE(home.log().contains("Err - Unable to write to " +
                                    RegistryFile::filePath().toUtf8() +
                                    ": No space left on device\r\n"))
        << home.log().constData();
}

TEST(FullDisk, AFolderClosedToNewFilesKeepsItsFavoritesWholeWhenTheRewriteDoesNotFit) {
    FullHome home;
    ASSERT_TRUE(home.disk.valid());
    // A shared install: the folder takes no new files (no temporary file
    // beside the favorites), the file itself is anyone's to write.
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                          QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    const qint64 page = testenv::FullDisk::pageSize();
    const QByteArray favorites = favoritesOfSize(2 * page - 20);
    home.disk.write("home/Favorites.vexo", favorites);
    for (const char *name : {"home/Favorites.vexo", "home/VexoPlayer.log"})
        QFile::setPermissions(home.disk.file(name), everyone);
    QFile::setPermissions(home.disk.file("home"),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    home.disk.fill();
    QString refusal;
    const int rc = testenv::runUnprivileged([&] {
        TKorvel_IniCtrl fav;
        ConfigureFavIni(fav);
        // Past the blocks the file has: refused, not begun and cut short.
        try {
            fav.WriteString("another", "Description", QString(40, QChar('d')));
            return 1;
        } catch (const VexoError &e) {
            if (!e.message().endsWith(": No space left on device"))
                return 2;
        }
        // Within them it goes through in place.
        fav.EraseSection("channel0");
        return 0;
    });
    QFile::setPermissions(home.disk.file("home"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(rc, 0);
    QByteArray erased = favorites;
    erased.remove(0, erased.indexOf("[channel1]"));
    EXPECT_EQ(QString::fromUtf8(home.disk.read("home/Favorites.vexo")), QString::fromUtf8(erased));
    EXPECT_TRUE(home.log().contains("Err - Unable to write to " +
                                    home.disk.file("home/Favorites.vexo").toUtf8() +
                                    ": No space left on device\r\n"))
        << home.log().constData();
}
