// The channels watched last in the window's and the tray's menus: what
// started, newest first, played again by a click, cleared, and the same after
// the window is made anew from the stored settings.
#include "main_window_fixture.h"

#include "core/config_keys.h"
#include "justin/justin_list_room.h"
#include "player/player_room.h"
#include "veetle/veetle_list_room.h"
#include "veetle/veetle_player_room.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// What a menu of the channels watched last offers: each entry's text,
// "-" for a separator, "(off)" after an entry that cannot be chosen.
QStringList entries(QMenu *menu) {
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-")
                                 : a->text() + (a->isEnabled() ? "" : " (off)"));
    return out;
}

QAction *entry(QMenu *menu, const QString &text) {
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// The window with both start-up lists done (against closed ports), so that a
// link is followed at once.
TVexo_Main &settled(MainWindowFixture &f) {
    TVexo_Main &w = f.createAndShow();
    testenv::waitUntil([&] {
        return !control<QTimer>(w, "Timer_play")->isActive() &&
               !control<QTimer>(w, "timer_veetle_load")->isActive() && !w.justinList().loading() &&
               !w.veetleList().busy();
    });
    return w;
}

} // namespace

TEST(RecentlyWatched, WhatStartedIsOfferedNewestFirstPlaysAgainAndOutlivesTheWindow) {
    MainWindowFixture f;
    {
        TVexo_Main &w = settled(f);
        for (const char *menu : {"RecentlyWatched1", "RecentlyWatched2"})
            EXPECT_EQ(entries(control<QMenu>(w, menu)),
                      QStringList{"No channels watched yet (off)"})
                << menu;
        w.player().playSearchResult("harbourcam", "Harbour & Sea at night");
        w.veetlePlayer().followLink("4f2a9c");
        const QStringList listed{"4f2a9c (Veetle)", "Harbour && Sea at night (Justin.tv)", "-",
                                 "Clear the list"};
        EXPECT_EQ(entries(control<QMenu>(w, "RecentlyWatched1")), listed);
        EXPECT_EQ(entries(control<QMenu>(w, "RecentlyWatched2")), listed);
    }

    // A window made anew from the stored settings offers the same.
    f.closeAndRelease();
    TVexo_Main &w = settled(f);
    QMenu *menu = control<QMenu>(w, "RecentlyWatched1");
    QMenu *tray = control<QMenu>(w, "RecentlyWatched2");
    ASSERT_EQ(entries(menu).size(), 4);
    EXPECT_EQ(entries(menu)[1], "Harbour && Sea at night (Justin.tv)");

    // A click plays the channel again, each by what its service needs: the
    // Justin.tv name, the Veetle id. It goes first, under the title it had.
    QSignalSpy justin(&w.player(), &PlayerRoom::justinChannelStarted);
    entry(menu, "Harbour && Sea at night (Justin.tv)")->trigger();
    ASSERT_TRUE(testenv::waitUntil([&] { return justin.count() == 1; }));
    EXPECT_EQ(justin[0][0].toString(), "harbourcam");
    EXPECT_EQ(entries(menu)[0], "Harbour && Sea at night (Justin.tv)");
    QSignalSpy veetle(&w.veetlePlayer(), &VeetlePlayerRoom::channelStarted);
    entry(tray, "4f2a9c (Veetle)")->trigger();
    ASSERT_TRUE(testenv::waitUntil([&] { return veetle.count() == 1; }));
    EXPECT_EQ(veetle[0][0].toString(), "4f2a9c");
    EXPECT_EQ(entries(tray)[0], "4f2a9c (Veetle)");

    // Cleared from either menu, both are empty, and so is the store.
    entry(tray, "Clear the list")->trigger();
    for (QMenu *m : {menu, tray})
        EXPECT_EQ(entries(m), QStringList{"No channels watched yet (off)"});
    EXPECT_EQ(w.config().ReadString(QString(ConfigKeys::RecentPrefix) + "1\\Channel", "-"), "");
    f.closeAndRelease();
    TVexo_Main &again = settled(f);
    EXPECT_EQ(entries(control<QMenu>(again, "RecentlyWatched1")),
              QStringList{"No channels watched yet (off)"});
}
