// The favorites file, the favorites view and switching between the views.
#include "favorites_fixture.h"
#include "justin/justin_list_room.h"
#include "ui/error_box.h"

#include "core/log.h"
#include "favorites/favorites_room.h"
#include "main/vexo_application.h"

#include "loopback_http_server.h"
#include "stream_list_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

TEST(Favorites, LoadingReadsEverySectionInTitleOrder) {
    FavoritesFixture p("[zeta]\nDescription=zebra night\nCategory=Gaming\n"
                       "[alpha]\nDescription=Apple TV\n"
                       "[nodesc]\nCategory=Music\n"
                       "[long]\nDescription=" +
                       QByteArray(130, 'L') + "\n");
    TVexo_Main &w = p.w();
    ResetLogForNewRun();
    w.favorites().loadFavorites();
    // "Channel 2": the third section without a description.
    EXPECT_EQ(p.lines(), (QStringList{"Apple TV", "Channel 2", QString(120, 'L'), "zebra night"}));
    EXPECT_EQ(p.names(), (QStringList{"alpha", "nodesc", "long", "zeta"}));
    EXPECT_EQ(control<QListWidget>(w, "chlist")->currentRow(), 0);
    EXPECT_EQ(w.state().PreviewCategory, "Favorites");
    EXPECT_EQ(p.previews, 1);
    const QString separator(62, '-');
    EXPECT_EQ(p.logLines().mid(p.logLines().indexOf("Inf - List free...")),
              (QStringList{"Inf - List free...", "Inf - List free done.", separator,
                           "Inf - Loading favorite channels...", separator,
                           "Inf - Favorite Channels found: 4"}));
    // With a channel playing no preview is asked for.
    w.state().CurrentChannel = "playing";
    w.favorites().loadFavorites();
    EXPECT_EQ(p.previews, 1);
}

TEST(Favorites, AddingRemovingAndTheDuplicateMessage) {
    FavoritesFixture p("");
    TVexo_Main &w = p.w();
    // The full list, as a download would leave it; names and titles from
    // outside with the ini file's own characters in them.
    const QList<QPair<QString, QString>> channels = {
        {"plain", "Plain channel"},
        {"a]b=c;d", "Title [with] = and ; too"},
        {"[x", QString::fromUtf8("Ταινίες ; =")},
        // Line breaks can't add lines or sections: they are kept as blanks.
        {"line\r\n[broken]", "two\nlines\rDescription=forged"},
        {QString(150, 'n'), "\"quoted\" " + QString(111, 't')},
    };
    for (const auto &c : channels) {
        JustinChannel record;
        record.setName(c.first);
        record.setTitle(c.second);
        w.state().JustinChannels.append(record);
        control<QListWidget>(w, "chlist")->addItem(c.second);
    }
    for (int i = 0; i < channels.size(); ++i) {
        control<QListWidget>(w, "chlist")->setCurrentRow(i);
        w.favorites().addSelectedChannel();
    }
    EXPECT_TRUE(p.messages.isEmpty());
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    w.favorites().addSelectedChannel();
    EXPECT_EQ(p.messages,
              QStringList{"The selected channel is already in Tamsel Vexo Player Favorites list."});
    // A name differing only in case passes the test and replaces the entry.
    JustinChannel upper;
    upper.setName("PLAIN");
    upper.setTitle("Plain again");
    w.state().JustinChannels.append(upper);
    control<QListWidget>(w, "chlist")->addItem(upper.Title());
    control<QListWidget>(w, "chlist")->setCurrentRow(static_cast<int>(channels.size()));
    w.favorites().addSelectedChannel();
    EXPECT_EQ(p.messages.size(), 1);

    w.favorites().showFavorites();
    EXPECT_EQ(p.names(),
              (QStringList{QString(150, 'n'), "plain", "a]b=c;d", "line  [broken]", "[x"}));
    EXPECT_EQ(p.lines(), (QStringList{"\"quoted\" " + QString(111, 't'), "Plain again",
                                      "Title [with] = and ; too", "two lines Description=forged",
                                      QString::fromUtf8("Ταινίες ; =")}));
    EXPECT_TRUE(p.f.home.read("Favorites.vexo").contains("Category=Entertainment"));

    // Removing: no gap, and the last one leaves an empty view without a count.
    for (qsizetype left = channels.size() - 1; left >= 0; --left) {
        control<QListWidget>(w, "chlist")->setCurrentRow(0);
        w.favorites().removeSelectedChannel();
        EXPECT_EQ(control<QListWidget>(w, "chlist")->count(), left);
    }
    ResetLogForNewRun();
    w.favorites().loadFavorites();
    EXPECT_FALSE(p.f.home.read("VexoPlayer.log").contains("Favorite Channels found"));
    EXPECT_TRUE(control<QFrame>(w, "Wait_Panel")->isHidden());
}

TEST(Favorites, AFavoritesFileThatCannotBeWrittenSaysSoAndLosesNothing) {
    FavoritesFixture p;
    TVexo_Main &w = p.w();
    // A folder where the file should be: no write can go through, even as root.
    QDir(p.f.home.path()).mkdir("Favorites.vexo");
    JustinChannel c;
    c.setName("chan");
    c.setTitle("Chan");
    w.state().JustinChannels.append(c);
    control<QListWidget>(w, "chlist")->addItem("Chan");
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    QStringList shown;
    const auto previous = SetErrorPresenter([&](const QString &m) { shown << m; });
    QTimer::singleShot(0, &w, [&] { control<QAction>(w, "MenuItem39")->trigger(); });
    EXPECT_TRUE(testenv::waitUntil([&] { return !shown.isEmpty(); }));
    SetErrorPresenter(previous);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith("Unable to write to ")) << shown.first().toStdString();
    EXPECT_TRUE(QFileInfo(p.f.home.file("Favorites.vexo")).isDir());
}

TEST(Favorites, SwitchingViewsAndTheListMenus) {
    FavoritesFixture p("[one]\nDescription=One\n");
    TVexo_Main &w = p.w();
    w.favorites().fitListMenu();
    EXPECT_TRUE(control<QAction>(w, "MenuItem39")->isVisible());
    EXPECT_FALSE(control<QAction>(w, "RemovefromFavorites1")->isVisible());
    EXPECT_FALSE(control<QAction>(w, "Editchannel1")->isVisible());

    w.favorites().showFavoritesInSight();
    EXPECT_TRUE(w.state().FavoritesMode);
    EXPECT_TRUE(control<QAction>(w, "ListadePrograme1")->isChecked());
    EXPECT_EQ(control<QLabel>(w, "Label3")->text(), "Favorite Channels");
    EXPECT_FALSE(control<QComboBox>(w, "ComboBox1")->isEnabled());
    EXPECT_TRUE(control<QFrame>(w, "Panel8")->isHidden());
    EXPECT_EQ(p.lines(), QStringList{"One"});
    w.favorites().fitListMenu();
    EXPECT_FALSE(control<QAction>(w, "MenuItem39")->isVisible());
    EXPECT_TRUE(control<QAction>(w, "RemovefromFavorites1")->isVisible());
    EXPECT_TRUE(control<QAction>(w, "Editchannel1")->isVisible());
    // Asking again changes nothing and reads nothing.
    const QByteArray log = p.f.home.read("VexoPlayer.log");
    w.favorites().showFavorites();
    EXPECT_EQ(p.f.home.read("VexoPlayer.log"), log);

    // "Favorite Channels" shows them whichever view is shown; "All Channels
    // List" leaves them.
    w.favorites().showFavoritesInSight();
    EXPECT_TRUE(w.state().FavoritesMode);
    EXPECT_TRUE(control<QAction>(w, "ListadePrograme1")->isChecked());
    EXPECT_EQ(p.f.home.read("VexoPlayer.log"), log);
    control<QAction>(w, "MenuItem6")->trigger();
    EXPECT_FALSE(w.state().FavoritesMode);
    EXPECT_FALSE(control<QAction>(w, "ListadePrograme1")->isChecked());
    EXPECT_EQ(control<QLabel>(w, "Label3")->text(), "Channels List");
    EXPECT_TRUE(control<QComboBox>(w, "ComboBox1")->isEnabled());
    EXPECT_FALSE(control<QFrame>(w, "Panel8")->isHidden());
    // The full list is downloaded again (from a closed port here: it fails).
    EXPECT_TRUE(p.f.home.read("VexoPlayer.log").contains("Inf - Vexo List Download start"));
}

TEST(Favorites, ADownloadStillRunningWhenTheFavoritesShowDoesNotReplaceThem) {
    loopback::Server api;
    loopback::Reply slow = loopback::simple(200, "OK", pageXml(streams(5, "net")));
    slow.pieces.first().delayMs = 400;
    api.reply(slow);
    FavoritesFixture p("[fav]\nDescription=My favorite\n", api.url(""));
    TVexo_Main &w = p.w();
    // The favorites view is entered while the page is on its way.
    QTimer::singleShot(100, &w, [&] { w.favorites().showFavorites(); });
    w.justinList().loadSelectedCategory();
    ASSERT_FALSE(w.justinList().loading());
    // One list download (the favorites' live check asks the same interface).
    int listDownloads = 0;
    for (const loopback::Request &r : api.requests())
        listDownloads += r.requestLine.contains("channel=") ? 0 : 1;
    EXPECT_EQ(listDownloads, 1);
    EXPECT_TRUE(w.state().FavoritesMode);
    EXPECT_EQ(p.lines(), QStringList{"My favorite"});
    EXPECT_EQ(p.names(), QStringList{"fav"});
}
