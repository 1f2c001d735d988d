// Every feature within reach of a user with a mouse or the keyboard: the
// favorites, the player's menu from anywhere in the player area, the share
// buttons, Enter on a list line, the search grid's first Down, and dialogs
// with only the caption buttons a modal dialog has.
#include "main_window_fixture.h"
#include "window/layout_room.h"

#include "player/player_stage.h"

#include "favorites/add_channel_dialog.h"
#include "favorites/favorites_room.h"
#include "favorites/search_window.h"
#include "player/player_room.h"
#include "ui/channel_list_view.h"
#include "window/tray_room.h"

#include "loopback_http_server.h"
#include "web_eval.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// Sends one key press straight to `to`, past Qt's focus handling, so a test needs neither an
// active window nor the focus there. sendEvent delivers at once and takes no ownership: the
// handlers have run when this returns, and the event may live on the stack.
void key(QWidget *to, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QCoreApplication::sendEvent(to, &press);
}

struct ReachFixture {
    MainWindowFixture f;
    ReachFixture() {
        f.home.write("Favorites.vexo", "[kept]\nDescription=A kept channel\nCategory=Gaming\n");
        TVexo_Main &w = f.createAndShow();
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
    }
    TVexo_Main &w() { return *f.window; }
    bool justinPageShown() {
        return control<QTabWidget>(w(), "PageControl1")
                   ->isTabVisible(control<QTabWidget>(w(), "PageControl1")
                                      ->indexOf(control<QWidget>(w(), "TabSheet1"))) &&
               control<QTabWidget>(w(), "PageControl1")->currentWidget() ==
                   control<QWidget>(w(), "TabSheet1");
    }
};

} // namespace

TEST(Reachable, WhatTheJustinPageHoldsComesForwardWhenAskedFor) {
    // At start the Veetle page shows, the Justin.tv page's tab beside it.
    {
        ReachFixture r;
        EXPECT_EQ(control<QTabWidget>(r.w(), "PageControl1")->currentWidget(),
                  control<QWidget>(r.w(), "TabSheet2"));
        EXPECT_TRUE(control<QTabWidget>(r.w(), "PageControl1")->isTabVisible(0));
    }
    // The favorites by their key, where the user can see, play and edit them.
    {
        ReachFixture r;
        TVexo_Main &w = r.w();
        key(control<ChannelListView>(w, "chlist_veetle"), Qt::Key_F);
        EXPECT_TRUE(r.justinPageShown());
        EXPECT_TRUE(w.state().FavoritesMode);
        ASSERT_EQ(control<QListWidget>(w, "chlist")->count(), 1);
        EXPECT_EQ(control<QListWidget>(w, "chlist")->item(0)->text(), "A kept channel");
        // The tab stays shown from then on.
        control<QTabWidget>(w, "PageControl1")->setCurrentWidget(control<QWidget>(w, "TabSheet2"));
        EXPECT_TRUE(control<QTabWidget>(w, "PageControl1")->isTabVisible(0));
    }
    // Every other way in.
    const struct {
        const char *what;
        std::function<void(TVexo_Main &)> ask;
    } ways[] = {
        {"Favorite Channels in the list's menu",
         [](TVexo_Main &w) { control<QAction>(w, "MenuItem8")->trigger(); }},
        {"All Channels List", [](TVexo_Main &w) { control<QAction>(w, "MenuItem6")->trigger(); }},
        {"Add New Channel",
         [](TVexo_Main &w) { control<QAction>(w, "Addnewchannel2")->trigger(); }},
        {"Edit channel", [](TVexo_Main &w) { control<QAction>(w, "Editchannel1")->trigger(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        ReachFixture r;
        r.w().favorites().setDialogObserver(
            [](QDialog *d) { QTimer::singleShot(0, d, [d] { d->close(); }); });
        way.ask(r.w());
        EXPECT_TRUE(r.justinPageShown());
    }
    // A result the search window adds.
    {
        loopback::Server api;
        api.reply(loopback::simple(
            200, "OK",
            "<streams><stream><embed_enabled>true</embed_enabled><language>en</language><channel>"
            "<embed_enabled>true</embed_enabled><language>en</language><login>found</login>"
            "<status>Found it</status><category_title>Gaming</category_title></channel></stream>"
            "</streams>"));
        ReachFixture r;
        r.f.closeAndRelease();
        r.f.addresses.set("JustinApiBase", api.url(""));
        TVexo_Main &w = r.f.createAndShow();
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
        w.favorites().setDialogObserver([](QDialog *d) {
            QTimer::singleShot(0, d, [d] {
                auto *s = qobject_cast<Tsearch_form *>(d);
                s->searchText->setText("found");
                s->search();
                s->resultGrid->selectRow(0);
                s->addSelectedToFavorites();
                d->close();
            });
        });
        control<QAction>(w, "Search1")->trigger();
        EXPECT_TRUE(r.justinPageShown());
    }
}

TEST(Reachable, ARightClickAnywhereInThePlayerAreaOpensThePlayersMenu) {
    loopback::Server service;
    service.reply(loopback::simple(200, "OK", "<html><body style='margin:0'>picture</body></html>",
                                   {{"Content-Type", "text/html"}}));
    MainWindowFixture f;
    f.addresses.set("ServiceBase", service.url(""));
    f.addresses.set("ServiceDomain", AddressTable::hostOf(service.url("")));
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    bool loaded = false;
    QObject::connect(control<QWebEngineView>(w, "WebBrowser1"), &QWebEngineView::loadFinished,
                     [&](bool ok) { loaded = ok; });
    control<QWebEngineView>(w, "WebBrowser1")->setUrl(QUrl(service.url("/picture.html")));
    ASSERT_TRUE(testenv::waitUntil([&] { return loaded; }, 20000));
    w.stage().uncover();
    // A real right click on the picture: the page shows no menu of its own,
    // the player's menu opens.
    EXPECT_TRUE(testenv::waitUntil([&] {
        QWidget *renderer = control<QWebEngineView>(w, "WebBrowser1")->focusProxy();
        const QPoint at(30, 30);
        QMouseEvent press(QEvent::MouseButtonPress, at, renderer->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, renderer->mapToGlobal(at),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(renderer, &press);
        QCoreApplication::sendEvent(renderer, &release);
        return testenv::waitUntil([&] { return control<QMenu>(w, "PopupMenu1")->isVisible(); },
                                  1000);
    }));
    control<QMenu>(w, "PopupMenu1")->close();
}

TEST(Reachable, TheShareButtonsShowPicturesAndSayWhatTheyDo) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    QList<QImage> pictures;
    for (QToolButton *b :
         {control<QToolButton>(w, "FlatSpeedButton2"), control<QToolButton>(w, "FlatSpeedButton1"),
          control<QToolButton>(w, "FlatSpeedButton3"),
          control<QToolButton>(w, "FlatSpeedButton4")}) {
        SCOPED_TRACE(b->objectName().toStdString());
        ASSERT_FALSE(b->icon().isNull());
        EXPECT_FALSE(b->toolTip().isEmpty());
        EXPECT_EQ(b->accessibleName(), b->toolTip());
        pictures << b->icon().pixmap(20, 20).toImage();
    }
    // Four buttons, four pictures.
    for (int i = 0; i < pictures.size(); ++i)
        for (int j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << i << " " << j;
}

TEST(Reachable, EnterOnAListLinePlaysItAsADoubleClickDoes) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    w.stage().setCoin([] { return false; });
    JustinChannel c;
    c.setName("entered");
    c.setTitle("Entered");
    w.state().JustinChannels = {c};
    control<QListWidget>(w, "chlist")->addItem(c.Title());
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    key(control<QListWidget>(w, "chlist"), Qt::Key_Return);
    EXPECT_EQ(w.state().CurrentChannel, "entered");

    VeetleChannel v;
    v.channelId = "V1";
    v.title = "Veetle one";
    w.state().VeetleChannels = {v};
    control<ChannelListView>(w, "chlist_veetle")->setLines({v.title});
    control<ChannelListView>(w, "chlist_veetle")->setCurrentRow(0);
    int played = 0;
    QObject::connect(control<ChannelListView>(w, "chlist_veetle"),
                     &ChannelListView::lineDoubleClicked, [&](int row) {
                         EXPECT_EQ(row, 0);
                         ++played;
                     });
    key(control<ChannelListView>(w, "chlist_veetle"), Qt::Key_Enter);
    EXPECT_EQ(played, 1);
    EXPECT_TRUE(testenv::waitUntil([&] { return w.state().CurrentChannel == "V1"; }));
}

TEST(Reachable, TheFirstDownInTheSearchGridChoosesTheFirstResult) {
    loopback::Server api;
    QByteArray reply = "<streams>";
    for (const char *login : {"one", "two", "three"})
        reply += QByteArray("<stream><embed_enabled>true</embed_enabled><language>en</language>"
                            "<channel><embed_enabled>true</embed_enabled><language>en</language>"
                            "<login>") +
                 login + "</login><status>" + login +
                 "</status><category_title>Gaming</category_title></channel></stream>";
    api.reply(loopback::simple(200, "OK", reply + "</streams>"));
    MainWindowFixture f;
    f.addresses.set("JustinApiBase", api.url(""));
    TVexo_Main &w = f.createAndShow();
    Tsearch_form s(w.fav_inifile, w.state(), w.addresses(), &w);
    s.show();
    s.searchText->setText("x");
    s.search();
    ASSERT_EQ(s.resultGrid->rowCount(), 3);
    EXPECT_FALSE(s.resultGrid->selectionModel()->hasSelection());
    key(s.resultGrid, Qt::Key_Down);
    EXPECT_EQ(s.resultGrid->currentRow(), 0);
    EXPECT_TRUE(s.resultGrid->item(0, 0)->isSelected());
    key(s.resultGrid, Qt::Key_Down);
    EXPECT_EQ(s.resultGrid->currentRow(), 1);
}

TEST(Reachable, ModalDialogsHaveNeitherMinimiseNorMaximise) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    QList<Qt::WindowFlags> seen;
    auto look = [&](QDialog *d) {
        QTimer::singleShot(0, d, [&, d] {
            seen << d->windowFlags();
            EXPECT_TRUE(d->isModal());
            d->close();
        });
    };
    w.tray().setDialogObserver(look);
    w.favorites().setDialogObserver(look);
    control<QAction>(w, "MenuItem20")->trigger(); // the about box
    control<QAction>(w, "Addnewchannel2")->trigger();
    ASSERT_EQ(seen.size(), 2);
    for (const Qt::WindowFlags flags : seen) {
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        // Without a close box X window managers are only told which actions
        // are allowed, and many draw every button regardless.
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    }
}

namespace {

void walkTheWindowWithTab(MainWindowFixture &f) {
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    auto chain = [&] {
        // The stops Tab visits, from the window's first on, once round.
        QList<QWidget *> stops;
        QWidget *start = &w;
        QWidget *at = start;
        do {
            if (at->isVisible() && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus) &&
                at->window() == &w && !stops.contains(at))
                stops << at;
            at = at->nextInFocusChain();
        } while (at && at != start);
        return stops;
    };
    // Tab goes round: the order counts from the first stop looked for.
    auto before = [](QList<QWidget *> stops, const QList<QWidget *> &order) {
        const qsizetype first = stops.indexOf(order.value(0));
        if (first < 0)
            return false;
        stops = stops.mid(first) + stops.mid(0, first);
        int last = -1;
        for (QWidget *stop : order) {
            const int at = stops.indexOf(stop);
            if (at < 0 || at <= last)
                return false;
            last = at;
        }
        return true;
    };
    auto names = [&] {
        QStringList out;
        for (QWidget *s : chain())
            out << s->objectName() + ":" + s->metaObject()->className();
        return out.join(' ').toStdString();
    };
    ASSERT_TRUE(testenv::waitUntil([&] {
        // The list on the right: the player, the list top down, the bar.
        return before(chain(),
                      {control<QWebEngineView>(w, "WebBrowser1")->focusProxy(),
                       control<QComboBox>(w, "veetle_categ_combo"),
                       control<ChannelListView>(w, "chlist_veetle"),
                       control<QComboBox>(w, "veetle_sort_combo"), control<QPushButton>(w, "Play"),
                       control<QPushButton>(w, "Stop"), control<QPushButton>(w, "settings_button"),
                       control<QPushButton>(w, "hidelist"), control<QPushButton>(w, "Button4"),
                       control<QPushButton>(w, "TopChannels"), control<QPushButton>(w, "Button6")});
    })) << names();
    // The list on the left comes first.
    w.layoutRoom().putListLeft();
    EXPECT_TRUE(testenv::waitUntil([&] {
        return before(chain(),
                      {control<QComboBox>(w, "veetle_categ_combo"),
                       control<ChannelListView>(w, "chlist_veetle"),
                       control<QComboBox>(w, "veetle_sort_combo"),
                       control<QWebEngineView>(w, "WebBrowser1")->focusProxy(),
                       control<QPushButton>(w, "Play"), control<QPushButton>(w, "Button6")});
    })) << names();
    // The ad strip is no stop; the pages that are show a ring with the focus.
    EXPECT_FALSE(chain().contains(control<QWebEngineView>(w, "AdBrowser")));
}

} // namespace

TEST(Reachable, TheTabKeyWalksTheWindowAsTheEyeReadsIt) {
    // Also as the player starts: the views get their pages after the first
    // paint, and the player's joins the keys' way then.
    for (bool pagesAfterFirstPaint : {false, true}) {
        SCOPED_TRACE(pagesAfterFirstPaint ? "pages after the first paint" : "pages at once");
        MainWindowFixture f;
        f.pagesAfterFirstPaint = pagesAfterFirstPaint;
        walkTheWindowWithTab(f);
    }
}

TEST(Reachable, TheKeysStartInTheChannelListInSight) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    w.activateWindow();
    EXPECT_TRUE(testenv::waitUntil([&] {
        return control<ChannelListView>(w, "chlist_veetle")->hasFocus();
    })) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("nothing"));
}
