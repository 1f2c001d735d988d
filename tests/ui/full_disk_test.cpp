// The window on a disk that runs out of space: a favorite is added or edited
// whole or not at all, and a close that cannot save tells the user why.
#include "favorites/favorites_room.h"
#include "favorites_fixture.h"
#include "window/layout_room.h"

#include "components/korvel_inictrl.h"
#include "components/registry_store.h"
#include "core/app_paths.h"
#include "core/errors.h"
#include "favorites/add_channel_dialog.h"
#include "ui/error_box.h"

#include "full_disk.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

const char kNoSpace[] = ": No space left on device";

// Favorites of exactly `size` bytes: "chan" first, then sections of one
// shape, the last one's title padded to the length that fills up.
QByteArray favoritesOfSize(qsizetype size) {
    QByteArray out = "[chan]\nDescription=Chan\nCategory=Gaming\n";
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

// The favorites' folder on a small disk of its own; the log stays off, so
// that every block the disk has left is the favorites'.
struct FavoritesOnDisk {
    FavoritesFixture p;
    testenv::FullDisk disk;
    QStringList shown;
    ErrorPresenter previous;
    FavoritesOnDisk() {
        SetLogEnabled(false);
        AppPaths::setProgramDir(disk.path());
        previous = SetErrorPresenter([this](const QString &m) { shown << m; });
    }
    ~FavoritesOnDisk() { SetErrorPresenter(previous); }
    TVexo_Main &w() { return p.w(); }
};

} // namespace

TEST(FavoritesOnAFullDisk, AnAddIsSavedWholeOrNotAtAll) {
    FavoritesOnDisk t;
    ASSERT_TRUE(t.disk.valid());
    TVexo_Main &w = t.w();
    JustinChannel c;
    c.setName("newchan");
    c.setTitle("New channel");
    w.state().JustinChannels = {c};
    control<QListWidget>(w, "chlist")->clear();
    control<QListWidget>(w, "chlist")->addItem(c.Title());
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    // The new entry's first two lines still fit into the block the file
    // has; its Category line does not.
    const qint64 page = testenv::FullDisk::pageSize();
    const QByteArray old =
        favoritesOfSize(page - qsizetype(sizeof "[newchan]\nDescription=New channel\n" - 1));
    t.disk.write("Favorites.vexo", old);
    t.disk.fillLeaving(1);
    QTimer::singleShot(0, &w, [&] { control<QAction>(w, "MenuItem39")->trigger(); });
    ASSERT_TRUE(testenv::waitUntil([&] { return !t.shown.isEmpty(); }));
    EXPECT_EQ(t.shown,
              QStringList{"Unable to write to " + t.disk.file("Favorites.vexo") + kNoSpace});
    EXPECT_EQ(QString::fromUtf8(t.disk.read("Favorites.vexo")), QString::fromUtf8(old));

    // With room for it, the whole entry comes in.
    t.disk.fillLeaving(2);
    QTimer::singleShot(0, &w, [&] { control<QAction>(w, "MenuItem39")->trigger(); });
    QStringList names;
    ASSERT_TRUE(testenv::waitUntil([&] {
        w.fav_inifile.ReadSections(names);
        return names.contains("newchan");
    }));
    EXPECT_EQ(t.shown.size(), 1);
    const QByteArray now = t.disk.read("Favorites.vexo");
    EXPECT_TRUE(now.startsWith(old + "[newchan]\nDescription=New channel\nCategory="))
        << now.mid(old.size()).constData();
    EXPECT_TRUE(now.endsWith("\n"));
    EXPECT_FALSE(w.fav_inifile.ReadString("newchan", "Category", QString()).isEmpty());
}

TEST(FavoritesOnAFullDisk, AnEditThatCannotBeSavedKeepsTheFavoriteAsItWas) {
    FavoritesOnDisk t;
    ASSERT_TRUE(t.disk.valid());
    TVexo_Main &w = t.w();
    // Erasing the old entry and writing the new one's Description would
    // each still fit; the edited entry as a whole does not.
    const qint64 page = testenv::FullDisk::pageSize();
    const QByteArray old = favoritesOfSize(page - 8);
    t.disk.write("Favorites.vexo", old);
    w.favorites().showFavorites();
    ASSERT_EQ(t.p.names().value(0), "chan");
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    t.disk.fillLeaving(1);

    TVexo_AddChannel dialog(w.fav_inifile, w.state(), 0, "justin.tv", "http://www.justin.tv", &w);
    dialog.EditMode = true;
    dialog.show();
    ASSERT_EQ(dialog.descriptionField->text(), "Chan");
    ASSERT_EQ(dialog.categoryChoice->currentText(), "Gaming");
    dialog.descriptionField->setText("Chan, sixteen more");
    try {
        dialog.saveChanges();
        FAIL() << "the edit was saved on a full disk";
    } catch (const VexoError &e) {
        EXPECT_EQ(e.message(), "Unable to write to " + t.disk.file("Favorites.vexo") + kNoSpace);
    }
    EXPECT_EQ(QString::fromUtf8(t.disk.read("Favorites.vexo")), QString::fromUtf8(old));
    EXPECT_EQ(t.p.lines().value(0), "Chan");
    EXPECT_EQ(w.fav_inifile.ReadString("chan", "Description", QString()), "Chan");
    EXPECT_EQ(w.fav_inifile.ReadString("chan", "Category", QString()), "Gaming");
}

TEST(ClosingOnAFullDisk, TheUserWhoClosesTheWindowHearsWhatWasLostAndWhy) {
    testenv::FullDisk disk;
    ASSERT_TRUE(disk.valid());
    MainWindowFixture f;
    QDir(f.home.path()).mkpath("Languages");
    QFile::copy(QStringLiteral(VEXO_SOURCE_DIR "/data/Languages/German.lng"),
                f.home.file("Languages/German.lng"));
    // The settings and the placement's store on the small disk, German
    // chosen.
    qputenv("XDG_CONFIG_HOME", disk.file("config").toLocal8Bit());
    const QByteArray settings = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                                "<Configuration>\r\n  <Settings>\r\n    <Language>German"
                                "</Language>\r\n  </Settings>\r\n</Configuration>\r\n";
    disk.write("VexoPlayer.xml", settings);
    QStringList shown;
    const auto previous = SetErrorPresenter([&](const QString &m) { shown << m; });
    const QString expected =
        QString::fromUtf8("Die Einstellungen konnten nicht gespeichert werden.\n"
                          "Unable to write to ") +
        disk.file("VexoPlayer.xml") + kNoSpace +
        QString::fromUtf8("\n\nGröße und Lage des Fensters konnten nicht gespeichert werden.\n"
                          "Unable to write to ") +
        RegistryFile::filePath() + kNoSpace;

    enum class Close { ByTheUser, Quietly, Hidden };
    const struct {
        const char *what;
        Close how;
        bool told;
    } cases[] = {
        {"the user closes the window", Close::ByTheUser, true},
        // A signal, the session or a remote Quit: nobody may be waiting.
        {"a quiet close", Close::Quietly, false},
        // In the tray (or a silent start): there is no window to tell in.
        {"a hidden window", Close::Hidden, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        f.config = std::make_unique<ConfigStore>(disk.file("VexoPlayer.xml"));
        f.window = std::make_unique<TVexo_Main>(*f.config, f.addresses);
        TVexo_Main &w = *f.window;
        w.show();
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
        // Something of this run that only the close would save.
        w.layoutRoom().toggleList();
        disk.fill();
        if (c.how == Close::Hidden)
            w.hide();
        if (c.how == Close::Quietly)
            w.closeQuietly();
        else
            w.close();
        EXPECT_EQ(shown, c.told ? QStringList{expected} : QStringList{});
        EXPECT_EQ(disk.read("VexoPlayer.xml"), settings);
        f.closeAndRelease();
    }
    SetErrorPresenter(previous);
}
