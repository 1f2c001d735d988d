// The chat panel: toggling, the chat of the playing channel, the empty page
// and the chat view's own filter.
#include "main_window_fixture.h"
#include "player/chat_panel.h"
#include "player/player_room.h"
#include "window/layout_room.h"

#include "core/config_keys.h"
#include "core/log.h"
#include "player/player_addresses.h"
#include "player/vexo_web_page.h"
#include "window/full_screen.h"

#include "web_eval.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QToolButton>
#include <QWebEngineView>

#include "loopback_http_server.h"
#include "web_eval.h"

#include <gtest/gtest.h>

#include <signal.h>

TEST(ChatPanel, TogglingLoadsTheChatOfThePlayingChannelOrTheEmptyPage) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    const int width = w.width();

    // Nothing played yet: the panel shows no chat, the window widens.
    w.chat().toggle();
    EXPECT_FALSE(control<QFrame>(w, "Chat_panel")->isHidden());
    EXPECT_FALSE(control<EdgeSplitter>(w, "JvxSplitter2")->isHidden());
    EXPECT_EQ(w.width(), width + control<QFrame>(w, "Chat_panel")->width());
    EXPECT_NE(control<QWebEngineView>(w, "WebBrowser2")->url().scheme(), "http");
    EXPECT_EQ(control<QPushButton>(w, "Button4")->text(), "Hide Chat");
    EXPECT_EQ(control<QAction>(w, "ShowChat1")->text(), "Hide Chat Window");
    EXPECT_TRUE(f.config->ReadBoolean(ConfigKeys::ShowChat, false));

    // Hidden: the empty chat page.
    w.chat().toggle();
    EXPECT_TRUE(control<QFrame>(w, "Chat_panel")->isHidden());
    EXPECT_EQ(w.width(), width);
    EXPECT_EQ(control<QWebEngineView>(w, "WebBrowser2")->url().toString(),
              PlayerAddresses::emptyChatPage(w.addresses()));
    EXPECT_EQ(control<QPushButton>(w, "Button4")->text(), "Show Chat");
    EXPECT_EQ(control<QAction>(w, "ShowChat1")->text(), "Show Chat Window");

    // A channel plays while hidden: no chat; showing loads it.
    w.player().playJustinChannel("somechannel");
    EXPECT_EQ(control<QWebEngineView>(w, "WebBrowser2")->url().toString(),
              PlayerAddresses::emptyChatPage(w.addresses()));
    w.chat().toggle();
    EXPECT_EQ(control<QWebEngineView>(w, "WebBrowser2")->url().toString(),
              PlayerAddresses::chatPage(w.addresses(), "somechannel"));
    // Playing another while shown moves the chat along.
    w.player().playJustinChannel("nextchannel");
    EXPECT_EQ(control<QWebEngineView>(w, "WebBrowser2")->url().toString(),
              PlayerAddresses::chatPage(w.addresses(), "nextchannel"));

    // Maximised: the window keeps its size, the player area gives way.
    w.showMaximized();
    ASSERT_TRUE(testenv::waitUntil([&] { return w.isMaximized(); }, 2000));
    w.chat().toggle(); // hidden
    ASSERT_TRUE(
        testenv::waitUntil([&] { return control<QFrame>(w, "display_panel")->width() > 0; }));
    const QSize maxed = w.size();
    const int area = control<QFrame>(w, "display_panel")->width();
    w.chat().toggle(); // shown
    EXPECT_EQ(w.size(), maxed);
    EXPECT_TRUE(testenv::waitUntil([&] {
        return control<QFrame>(w, "display_panel")->width() < area;
    })) << control<QFrame>(w, "display_panel")->width()
        << " vs " << area;
}

TEST(ChatPanel, WithoutAChannelTheShownPanelIsDarkAndSaysWhatComes) {
    // A start with the chat shown, in German: nothing plays yet.
    MainWindowFixture f;
    QDir(f.home.path()).mkpath("Languages");
    QFile::copy(QStringLiteral(VEXO_SOURCE_DIR) + "/data/Languages/German.lng",
                f.home.file("Languages/German.lng"));
    f.writeConfig("    <Language>German</Language>\r\n    <ShowChat>TRUE</ShowChat>\r\n");
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    ASSERT_FALSE(control<QFrame>(w, "Chat_panel")->isHidden());
    QWebEnginePage *page = VexoWebPage::pageOf(control<QWebEngineView>(w, "WebBrowser2"));
    const QString word = "Der Chat erscheint hier, sobald ein Justin.tv-Kanal läuft.";
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return testenv::evaluate(page, "document.body.innerText").toString() == word; }));
    EXPECT_EQ(testenv::evaluate(page, "getComputedStyle(document.body).backgroundColor").toString(),
              "rgb(0, 0, 0)");
    // The first channel's chat takes its place.
    w.player().playJustinChannel("somechannel");
    EXPECT_EQ(control<QWebEngineView>(w, "WebBrowser2")->url().toString(),
              PlayerAddresses::chatPage(w.addresses(), "somechannel"));
}

TEST(ChatPanel, TheButtonTheCloseMarkAndCtrlZToggleIt) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    control<QPushButton>(w, "Button4")->click();
    EXPECT_FALSE(control<QFrame>(w, "Chat_panel")->isHidden());
    control<QToolButton>(w, "SpeedButton3")->click();
    EXPECT_TRUE(control<QFrame>(w, "Chat_panel")->isHidden());
    // Ctrl+Z belongs to the window, not only to the menu that shows it.
    EXPECT_TRUE(w.actions().contains(control<QAction>(w, "ShowChat1")));
    EXPECT_EQ(control<QAction>(w, "ShowChat1")->shortcut(), QKeySequence("Ctrl+Z"));
    control<QAction>(w, "ShowChat1")->trigger();
    EXPECT_FALSE(control<QFrame>(w, "Chat_panel")->isHidden());
}

TEST(ChatPanel, LinksInsideTheChatNeverLeaveIt) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    auto *page = static_cast<VexoWebPage *>(control<QWebEngineView>(w, "WebBrowser2")->page());
    QList<QPair<QString, bool>> seen;
    QObject::connect(page, &VexoWebPage::navigationFiltered, [&](const QString &url, bool allowed) {
        seen.append({url, allowed});
    });
    const QString elsewhere = w.addresses().JustinSiteBase() + "/somechannel/videos";
    control<QWebEngineView>(w, "WebBrowser2")->setUrl(QUrl(elsewhere));
    ASSERT_TRUE(testenv::waitUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen.first(), qMakePair(elsewhere, false));
    EXPECT_FALSE(w.chat().allowNavigation("http://elsewhere.example/"));
    EXPECT_TRUE(w.chat().allowNavigation(PlayerAddresses::chatPage(w.addresses(), "x")));
    EXPECT_TRUE(w.chat().allowNavigation(PlayerAddresses::emptyChatPage(w.addresses())));
}

TEST(ChatPanel, WhatIsShownOrHiddenInTheFullScreenIsSoWhenItEnds) {
    // The chat, the list and the bar are hidden while the picture is full
    // screen; toggling one meanwhile changes what comes back, and the
    // captions and the stored choice agree with it.
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    const struct {
        const char *label;
        QWidget *frame;
        std::function<void()> toggle;
    } rows[] = {
        {"chat", control<QFrame>(w, "Chat_panel"), [&] { w.chat().toggle(); }},
        {"list", control<QFrame>(w, "Panel3"), [&] { w.layoutRoom().toggleList(); }},
        {"bar", control<QFrame>(w, "Panel2"),
         [&] {
             (control<QAction>(w, "VFrame1")->isChecked() ? control<QAction>(w, "FullMode1")
                                                          : control<QAction>(w, "VFrame1"))
                 ->trigger();
         }},
    };
    for (const auto &row : rows) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::string(row.label) + (round ? ", back" : ""));
            const bool before = !row.frame->isHidden();
            const QRect geometry = w.geometry();
            w.fullScreen().enter();
            ASSERT_TRUE(testenv::waitUntil([&] { return w.isFullScreen(); }));
            row.toggle();
            EXPECT_TRUE(row.frame->isHidden()) << "shown over the picture";
            w.fullScreen().leave();
            ASSERT_TRUE(
                testenv::waitUntil([&] { return !w.isFullScreen() && w.geometry() == geometry; }));
            EXPECT_EQ(!row.frame->isHidden(), !before);
        }
    }
    // The chat's own captions and the stored choice say what shows.
    const bool chatShown = !control<QFrame>(w, "Chat_panel")->isHidden();
    EXPECT_EQ(control<QPushButton>(w, "Button4")->text(), chatShown ? "Hide Chat" : "Show Chat");
    EXPECT_EQ(w.config().ReadBoolean(ConfigKeys::ShowChat, !chatShown), chatShown);
    w.fullScreen().enter();
    ASSERT_TRUE(testenv::waitUntil([&] { return w.isFullScreen(); }));
    w.chat().toggle();
    w.fullScreen().leave();
    ASSERT_TRUE(testenv::waitUntil([&] { return !w.isFullScreen(); }));
    EXPECT_EQ(control<QFrame>(w, "Chat_panel")->isHidden(), chatShown);
    EXPECT_EQ(control<QPushButton>(w, "Button4")->text(), chatShown ? "Show Chat" : "Hide Chat");
    EXPECT_EQ(w.config().ReadBoolean(ConfigKeys::ShowChat, chatShown), !chatShown);
    EXPECT_EQ(control<QFrame>(w, "Panel3")->isHidden(),
              control<QPushButton>(w, "hidelist")->text() == "Show List");
}

TEST(ChatPanel, ADeadChatRendererIsLoggedAndTheChannelsChatComesBack) {
    loopback::Server chat;
    chat.reply(loopback::simple(200, "OK", "<html><body>chat</body></html>",
                                {{"Content-Type", "text/html"}}));
    MainWindowFixture f;
    f.addresses.set("JustinSiteBase", chat.url(""));
    f.writeConfig("    <LogFile>TRUE</LogFile>\r\n    <FacebookClick>TRUE</FacebookClick>\r\n");
    ResetLogForNewRun();
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    QStringList loaded;
    QObject::connect(control<QWebEngineView>(w, "WebBrowser2"), &QWebEngineView::loadFinished, &w,
                     [&](bool ok) {
                         if (ok)
                             loaded << control<QWebEngineView>(w, "WebBrowser2")->url().toString();
                     });
    auto chatRequests = [&] {
        int n = 0;
        for (const auto &r : chat.requests())
            n += r.requestLine.startsWith("GET /chat/embed?channel=talk");
        return n;
    };
    w.chat().toggle();
    w.player().playJustinChannel("talk");
    const QString page = PlayerAddresses::chatPage(w.addresses(), "talk");
    ASSERT_TRUE(testenv::waitUntil([&] { return loaded.contains(page); }, 20000));
    ASSERT_EQ(chatRequests(), 1);
    const qint64 pid = control<QWebEngineView>(w, "WebBrowser2")->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    loaded.clear();
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);

    ASSERT_TRUE(testenv::waitUntil([&] { return loaded.contains(page); }, 20000));
    EXPECT_EQ(chatRequests(), 2);
    EXPECT_NE(control<QWebEngineView>(w, "WebBrowser2")->page()->renderProcessPid(), pid);
    EXPECT_EQ(testenv::evaluate(control<QWebEngineView>(w, "WebBrowser2")->page(),
                                "document.body.innerText")
                  .toString(),
              "chat");
    EXPECT_TRUE(f.home.read("VexoPlayer.log")
                    .contains("Err - The chat view's renderer was killed (exit code"));
    SetLogEnabled(false);
}
