#include "main_window_fixture.h"
#include "player/chat_panel.h"
#include "window/layout_room.h"

#include "core/config_keys.h"
#include "player/player_stage.h"
#include "player/vexo_web_page.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLayout>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

TEST(Startup, FirstStartWithoutConfiguration) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    EXPECT_EQ(w.size(), QSize(735, 550));
    EXPECT_FALSE(w.state().StartingUp);
    EXPECT_TRUE(w.state().FirstShowDone);
    EXPECT_EQ(w.state().JustinLanguage, "en");
    EXPECT_EQ(w.state().PreviewCategory, "Entertainment");
    EXPECT_TRUE(control<QAction>(w, "FullMode1")->isChecked());
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player");
    // The stored default 190 is below the minimum: 195, or what the list's
    // captions need.
    const int list = control<QFrame>(w, "Panel3")->width();
    EXPECT_GE(list, 195);
    EXPECT_TRUE(control<QFrame>(w, "Chat_panel")->isHidden());
    EXPECT_TRUE(control<EdgeSplitter>(w, "JvxSplitter2")->isHidden());
    EXPECT_FALSE(control<EdgeSplitter>(w, "JvxSplitter1")->isHidden());
    f.closeAndRelease();

    ConfigStore saved(f.home.file("VexoPlayer.xml"));
    EXPECT_FALSE(saved.ReadBoolean(ConfigKeys::Size, true));
    for (const char *key :
         {ConfigKeys::LanguageIndex, ConfigKeys::AlignChannelList, ConfigKeys::ChannelListWidth,
          ConfigKeys::ChatWidth, ConfigKeys::FavoritesMode})
        EXPECT_NE(saved.ReadString(key, "missing"), "missing") << key;
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::ChannelListWidth, 0), list);
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::ChatWidth, 0), 210);
    EXPECT_FALSE(saved.ReadBoolean(ConfigKeys::FavoritesMode, true));
}

TEST(Startup, SkinIndexOutOfRangeIsRewrittenToFour) {
    for (const char *stored : {"7", "9", "-2"}) {
        MainWindowFixture f;
        f.writeConfig(QByteArray("    <UsedSkin>") + stored + "</UsedSkin>\r\n");
        f.create();
        EXPECT_EQ(f.config->ReadInteger(ConfigKeys::UsedSkin, 0), 4) << stored;
        EXPECT_TRUE(f.window->state().SkinsEnabled) << stored;
    }
    MainWindowFixture off;
    off.writeConfig("    <UsedSkin>-1</UsedSkin>\r\n");
    off.create();
    EXPECT_EQ(off.config->ReadInteger(ConfigKeys::UsedSkin, 0), -1);
    EXPECT_FALSE(off.window->state().SkinsEnabled);
}

TEST(Startup, DisplayModes) {
    struct Case {
        const char *stored;
        const char *checked; // the mode entry checked, if any
        QSize minimum;
        bool barVisible;
    } cases[] = {
        {"0", "FullMode1", QSize(305, 275), true}, {"1", "CompactMode1", QSize(310, 275), true},
        {"2", "VFrame1", QSize(240, 180), false},  {"3", nullptr, QSize(305, 275), true},
        {"frame", nullptr, QSize(305, 275), true}, // text reads as -1: no mode
    };
    for (const Case &c : cases) {
        MainWindowFixture f;
        f.writeConfig(QByteArray("    <DisplayMode>") + c.stored + "</DisplayMode>\r\n");
        TVexo_Main &w = f.create();
        for (QAction *a : {control<QAction>(w, "FullMode1"), control<QAction>(w, "CompactMode1"),
                           control<QAction>(w, "VFrame1")})
            EXPECT_EQ(a->isChecked(), c.checked && a == control<QAction>(w, c.checked)) << c.stored;
        EXPECT_EQ(w.minimumSize(), c.minimum) << c.stored;
        EXPECT_EQ(!control<QFrame>(w, "Panel2")->isHidden(), c.barVisible) << c.stored;
        // Showing the window (a new native window) keeps the mode's frame.
        const bool titled = w.windowFlags() & Qt::WindowTitleHint;
        const Qt::WindowFlags before = w.windowFlags();
        w.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.windowFlags(), before) << c.stored;
        EXPECT_EQ(bool(w.windowFlags() & Qt::WindowTitleHint), titled) << c.stored;
        if (QByteArray(c.stored) == "1") {
            EXPECT_FALSE(titled);
        }
    }
}

TEST(Startup, ShowChatBooleanWords) {
    struct Case {
        const char *stored;
        bool shown;
    } cases[] = {{"yes", true}, {"Y", true},   {"1", true},        {"TRUE", true},
                 {"0", false},  {"no", false}, {"whatever", false}};
    for (const Case &c : cases) {
        MainWindowFixture f;
        f.writeConfig(QByteArray("    <ShowChat>") + c.stored +
                      "</ShowChat>\r\n"
                      "    <ChatWidth>260</ChatWidth>\r\n");
        TVexo_Main &w = f.createAndShow();
        EXPECT_EQ(!control<QFrame>(w, "Chat_panel")->isHidden(), c.shown) << c.stored;
        EXPECT_EQ(!control<EdgeSplitter>(w, "JvxSplitter2")->isHidden(), c.shown) << c.stored;
        EXPECT_EQ(control<QPushButton>(w, "Button4")->text(), c.shown ? "Hide Chat" : "Show Chat")
            << c.stored;
        EXPECT_EQ(control<QFrame>(w, "Chat_panel")->width(), 260);
    }
}

TEST(Startup, SavedLayoutIsRestoredAndWrittenBack) {
    MainWindowFixture f;
    f.writeConfig("    <Size>FALSE</Size>\r\n"
                  "    <ShowChannelList>FALSE</ShowChannelList>\r\n"
                  "    <AlignChannelList>1</AlignChannelList>\r\n"
                  "    <ChannelListWidth>250</ChannelListWidth>\r\n"
                  "    <CategoryIndex>30</CategoryIndex>\r\n"
                  "    <LanguageIndex>19</LanguageIndex>\r\n"
                  "    <AlwaysOnTop>TRUE</AlwaysOnTop>\r\n");
    TVexo_Main &w = f.createAndShow();
    EXPECT_NE(w.size(), QSize(735, 550)); // no first-run sizing
    EXPECT_TRUE(control<QFrame>(w, "Panel3")->isHidden());
    EXPECT_TRUE(control<EdgeSplitter>(w, "JvxSplitter1")->isHidden());
    EXPECT_EQ(control<QPushButton>(w, "hidelist")->text(), "Show List");
    EXPECT_EQ(control<QAction>(w, "ShowHide1")->text(), "Show Channels List");
    EXPECT_EQ(control<QFrame>(w, "Panel3")->width(), 250);
    EXPECT_EQ(control<QComboBox>(w, "ComboBox1")->currentIndex(), -1);
    EXPECT_EQ(w.state().JustinLanguage, "none");
    EXPECT_TRUE(control<QAction>(w, "AlwaysonTop1")->isChecked());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    f.closeAndRelease();
    ConfigStore saved(f.home.file("VexoPlayer.xml"));
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::AlignChannelList, 0), 1);
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::ChannelListWidth, 0), 250);
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::LanguageIndex, 0), 19);
}

TEST(Startup, ClosingAWindowNeverShownKeepsTheStoredLayout) {
    // A /SILENT start ended before the window was ever shown.
    MainWindowFixture f;
    f.writeConfig("    <ChannelListWidth>250</ChannelListWidth>\r\n"
                  "    <ChatWidth>260</ChatWidth>\r\n"
                  "    <FavoritesMode>TRUE</FavoritesMode>\r\n");
    f.create();
    f.closeAndRelease();
    ConfigStore saved(f.home.file("VexoPlayer.xml"));
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::ChannelListWidth, 0), 250);
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::ChatWidth, 0), 260);
    EXPECT_TRUE(saved.ReadBoolean(ConfigKeys::FavoritesMode, false));
}

TEST(Startup, AStoredFavoritesViewIsEnteredAtStartAndWrittenBackAtClose) {
    for (const char *stored : {"yes", "TRUE", "1"}) {
        SCOPED_TRACE(stored);
        MainWindowFixture f;
        f.writeConfig(QByteArray("    <FavoritesMode>") + stored + "</FavoritesMode>\r\n");
        TVexo_Main &w = f.createAndShow();
        EXPECT_TRUE(w.state().FavoritesMode);
        EXPECT_FALSE(control<QComboBox>(w, "ComboBox1")->isEnabled());
        EXPECT_TRUE(control<QFrame>(w, "Panel8")->isHidden());
        // In sight as they were left: their page in front, its tab shown.
        EXPECT_EQ(control<QTabWidget>(w, "PageControl1")->currentWidget(),
                  control<QWidget>(w, "TabSheet1"));
        EXPECT_TRUE(control<QTabWidget>(w, "PageControl1")
                        ->isTabVisible(control<QTabWidget>(w, "PageControl1")
                                           ->indexOf(control<QWidget>(w, "TabSheet1"))));
        // "Favorite Channels" keeps showing them.
        control<QAction>(w, "ListadePrograme1")->trigger();
        EXPECT_TRUE(w.state().FavoritesMode);
        EXPECT_TRUE(control<QAction>(w, "ListadePrograme1")->isChecked());
        EXPECT_EQ(control<QTabWidget>(w, "PageControl1")->currentWidget(),
                  control<QWidget>(w, "TabSheet1"));
        f.closeAndRelease();
        ConfigStore saved(f.home.file("VexoPlayer.xml"));
        EXPECT_EQ(saved.ReadString(ConfigKeys::FavoritesMode, "missing"), "TRUE");
    }
}

TEST(Startup, ShowingAgainRereadsNothing) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    // A change made behind the window's back must not be picked up by a
    // later showing (restoring from minimised).
    f.config->WriteBoolean(ConfigKeys::ShowChat, true);
    control<QTimer>(w, "Timer_play")->stop();
    w.hide();
    w.show();
    EXPECT_TRUE(control<QFrame>(w, "Chat_panel")->isHidden());
    EXPECT_FALSE(control<QTimer>(w, "Timer_play")->isActive());
}

TEST(Startup, TimerPlayFiresOnceAfterShowing) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    ASSERT_TRUE(control<QTimer>(w, "Timer_play")->isActive());
    ASSERT_TRUE(
        testenv::waitUntil([&] { return !control<QTimer>(w, "Timer_play")->isActive(); }, 3000));
    // The first load chose the category outside start-up: the category
    // position is stored.
    EXPECT_EQ(f.config->ReadInteger(ConfigKeys::CategoryIndex, -5), 0);
}

// Hiding the list gives its width back, but not what the button bar needs
// for its captions; showing the list again returns the window to its width.
TEST(Startup, HidingTheListLeavesTheBarItsCaptions) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    const int bar = control<QFrame>(w, "Panel2")->layout()->sizeHint().width();
    const int width = bar + control<QFrame>(w, "Panel3")->width() / 2;
    w.resize(width, 600);
    ASSERT_EQ(w.width(), width);
    w.layoutRoom().toggleList();
    ASSERT_TRUE(control<QFrame>(w, "Panel3")->isHidden());
    EXPECT_EQ(w.width(), bar);
    w.layoutRoom().toggleList();
    ASSERT_FALSE(control<QFrame>(w, "Panel3")->isHidden());
    EXPECT_EQ(w.width(), width);
}

TEST(Startup, ListAndChatTogglesKeepThePlayerSize) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    w.resize(900, 600);
    const int width = w.width();
    w.layoutRoom().toggleList();
    EXPECT_TRUE(control<QFrame>(w, "Panel3")->isHidden());
    EXPECT_EQ(w.width(), width - control<QFrame>(w, "Panel3")->width());
    EXPECT_FALSE(f.config->ReadBoolean(ConfigKeys::ShowChannelList, true));
    w.layoutRoom().toggleList();
    EXPECT_EQ(w.width(), width);
    w.chat().toggle();
    EXPECT_FALSE(control<QFrame>(w, "Chat_panel")->isHidden());
    EXPECT_EQ(w.width(), width + control<QFrame>(w, "Chat_panel")->width());
    EXPECT_TRUE(f.config->ReadBoolean(ConfigKeys::ShowChat, false));
    w.chat().toggle();
    EXPECT_EQ(control<QWebEngineView>(w, "WebBrowser2")->url().toString(),
              f.addresses.ServiceBase() + "/blank2.html");
}

namespace {

// The page a view has made so far, without making one.
VexoWebPage *madePage(QWebEngineView *view) {
    return view->findChild<VexoWebPage *>(QString(), Qt::FindDirectChildrenOnly);
}

// Any page at all: the view's own page() would have made one of the engine's
// class, which starts the engine as surely.
bool hasAnyPage(QWebEngineView *view) {
    return view->findChild<QWebEnginePage *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

// Calls `onPaint` at each paint of `widget`, while that paint happens.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget *widget, std::function<void()> onPaint) : onPaint_(std::move(onPaint)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            onPaint_();
        return false;
    }

private:
    std::function<void()> onPaint_;
};

} // namespace

// The player's own start: the window shows before the web engine starts, and
// its views get their pages, wired as the rooms asked, once it has painted.
TEST(Startup, TheWindowPaintsBeforeItsPagesAreMadeAndTheyComeWiredAfter) {
    MainWindowFixture f;
    f.pagesAfterFirstPaint = true;
    TVexo_Main &w = f.create();
    const QList<QWebEngineView *> views{control<QWebEngineView>(w, "WebBrowser1"),
                                        control<QWebEngineView>(w, "WebBrowser2"),
                                        control<QWebEngineView>(w, "AdBrowser")};
    for (QWebEngineView *view : views) {
        EXPECT_FALSE(hasAnyPage(view)) << view->objectName().toStdString();
        EXPECT_TRUE(view->isHidden()) << view->objectName().toStdString();
    }
    bool painted = false;
    bool pagesBeforePaint = false;
    PaintWatch watch(&w, [&] {
        // The first paint: the first list load, which starts after it, lets
        // the window paint again meanwhile.
        if (painted)
            return;
        painted = true;
        for (QWebEngineView *view : views)
            pagesBeforePaint = pagesBeforePaint || hasAnyPage(view);
    });
    w.show();
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return painted && madePage(control<QWebEngineView>(w, "WebBrowser1")); }));
    EXPECT_FALSE(pagesBeforePaint);
    for (QWebEngineView *view : views) {
        VexoWebPage *page = madePage(view);
        ASSERT_NE(page, nullptr) << view->objectName().toStdString();
        EXPECT_EQ(view->page(), page);
        EXPECT_EQ(page->profile(), VexoWebPage::sharedProfile());
        EXPECT_FALSE(view->isHidden()) << view->objectName().toStdString();
        // Only the player view goes full screen.
        EXPECT_EQ(page->settings()->testAttribute(QWebEngineSettings::FullScreenSupportEnabled),
                  view == control<QWebEngineView>(w, "WebBrowser1"))
            << view->objectName().toStdString();
    }
    EXPECT_TRUE(control<QWebEngineView>(w, "WebBrowser1")->isVisible());
    // What the rooms set before the pages existed: the picture's black
    // ground (from the first show) and the ad strip's load.
    EXPECT_EQ(madePage(control<QWebEngineView>(w, "WebBrowser1"))->backgroundColor(),
              QColor(Qt::black));
    EXPECT_TRUE(testenv::waitUntil(
        [&] { return !control<QWebEngineView>(w, "AdBrowser")->url().isEmpty(); }));
    // Views made later get their page at once.
    std::unique_ptr<QWebEngineView> later(VexoWebPage::createView("later", nullptr));
    EXPECT_NE(madePage(later.get()), nullptr);
}

// A window nobody has seen yet (a silent start) makes its pages the moment
// something needs one, with what was asked of them before.
TEST(Startup, DeferredPagesAreMadeWhenFirstNeeded) {
    MainWindowFixture f;
    f.pagesAfterFirstPaint = true;
    TVexo_Main &w = f.create();
    w.stage().blackenArea();
    EXPECT_FALSE(hasAnyPage(control<QWebEngineView>(w, "WebBrowser1")));
    QWebEnginePage *page = VexoWebPage::pageOf(control<QWebEngineView>(w, "WebBrowser1"));
    EXPECT_EQ(page, madePage(control<QWebEngineView>(w, "WebBrowser1")));
    ASSERT_NE(madePage(control<QWebEngineView>(w, "WebBrowser1")), nullptr);
    EXPECT_EQ(madePage(control<QWebEngineView>(w, "WebBrowser1"))->backgroundColor(),
              QColor(Qt::black));
    EXPECT_NE(madePage(control<QWebEngineView>(w, "WebBrowser2")), nullptr);
    EXPECT_NE(madePage(control<QWebEngineView>(w, "AdBrowser")), nullptr);
    // The rooms' wiring reached the page: the player's navigation filter
    // sees the load, and the stage reports how it ended.
    const QUrl address(f.addresses.ProductHomeUrl());
    QStringList filtered;
    bool ended = false;
    QObject::connect(madePage(control<QWebEngineView>(w, "WebBrowser1")),
                     &VexoWebPage::navigationFiltered, &w,
                     [&](const QString &url, bool) { filtered << url; });
    QObject::connect(&w.stage(), &PlayerStage::loadingChanged, &w,
                     [&](const QWebEngineLoadingInfo &info) {
                         ended = ended || info.status() != QWebEngineLoadingInfo::LoadStartedStatus;
                     });
    w.stage().load(address);
    EXPECT_TRUE(testenv::waitUntil([&] { return ended; }));
    EXPECT_TRUE(filtered.contains(address.toString(QUrl::FullyEncoded)))
        << filtered.join(' ').toStdString();
}

// The first list loads wait for nothing but the window's first paint: their
// timers are only the latest moment.
TEST(Startup, TheFirstListLoadsStartAtTheFirstPaint) {
    MainWindowFixture f;
    f.pagesAfterFirstPaint = true;
    TVexo_Main &w = f.create();
    control<QTimer>(w, "Timer_play")->setInterval(60000);
    control<QTimer>(w, "timer_veetle_load")->setInterval(60000);
    bool painted = false;
    bool loadBeforePaint = false;
    PaintWatch watch(&w, [&] {
        if (painted)
            return;
        painted = true;
        loadBeforePaint = !control<QTimer>(w, "Timer_play")->isActive() ||
                          !control<QTimer>(w, "timer_veetle_load")->isActive();
    });
    w.show();
    ASSERT_TRUE(control<QTimer>(w, "Timer_play")->isActive());
    ASSERT_TRUE(control<QTimer>(w, "timer_veetle_load")->isActive());
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            return !control<QTimer>(w, "Timer_play")->isActive() &&
                   !control<QTimer>(w, "timer_veetle_load")->isActive();
        },
        10000));
    EXPECT_TRUE(painted);
    EXPECT_FALSE(loadBeforePaint);
    // The Justin.tv load ran outside start-up: its category is stored.
    EXPECT_EQ(f.config->ReadInteger(ConfigKeys::CategoryIndex, -5), 0);
}
