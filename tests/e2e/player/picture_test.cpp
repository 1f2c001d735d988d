// The picture, in the real main window against the real vexo-service: it
// fills the player area at every size, for both kinds of channel, and goes
// full screen and back.
#include "core/config_store.h"
#include "main/vexo_main.h"
#include "player/chat_panel.h"
#include "player/player_room.h"
#include "player/player_stage.h"
#include "ui/channel_list_view.h"
#include "ui/edge_splitter.h"
#include "ui/focus_ring.h"
#include "veetle/veetle_player_room.h"
#include "window/full_screen.h"
#include "window/layout_room.h"
#include "window/skin_engine.h"
#include "window_controls.h"

#include "service_process.h"
#include "test_env.h"
#include "web_eval.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What the page shows, as the page sees it: its viewport and the box of its
// largest picture (video, canvas or plugin) that shows.
const char kPicture[] = R"JS((function () {
  var best = null, area = -1;
  var all = document.querySelectorAll('video, canvas, object, embed');
  for (var i = 0; i < all.length; ++i) {
    var r = all[i].getBoundingClientRect();
    if (getComputedStyle(all[i]).display === 'none' || r.width * r.height <= area) continue;
    area = r.width * r.height;
    best = r;
  }
  return [innerWidth, innerHeight, best ? best.left : -1, best ? best.top : -1,
          best ? best.right : -1, best ? best.bottom : -1];
})())JS";

// The two sizes a check compares, in the page's own pixels with the viewport's top left corner as
// origin.
struct Picture {
    QSize viewport;
    QRectF box;
};

// Runs the script in the page and unpacks its six numbers. An answer of another length gives an
// empty Picture, whose invalid viewport size matches no view, so a caller that polls just tries
// again.
Picture pictureOf(QWebEngineView *view) {
    const QVariantList v = testenv::evaluate(view->page(), QLatin1String(kPicture)).toList();
    if (v.size() != 6)
        return {};
    // With no picture showing, the script gives -1 for each edge; the right edge then falls short
    // of the view and the check in fills fails.
    return {QSize(v[0].toInt(), v[1].toInt()), QRectF(QPointF(v[2].toDouble(), v[3].toDouble()),
                                                      QPointF(v[4].toDouble(), v[5].toDouble()))};
}

// The page has followed the view's size, and its picture covers the view, no
// more than `slack` pixels short on any side and never beyond it.
bool fills(QWebEngineView *view, int slack, QString *seen) {
    // One snapshot serves both the verdict and the text in seen, so a failure message shows the
    // very numbers that were judged.
    const Picture p = pictureOf(view);
    *seen = QStringLiteral("view %1x%2, page %3x%4, picture %5,%6 - %7,%8")
                .arg(view->width())
                .arg(view->height())
                .arg(p.viewport.width())
                .arg(p.viewport.height())
                .arg(p.box.left())
                .arg(p.box.top())
                .arg(p.box.right())
                .arg(p.box.bottom());
    // With a slack of 2 and a view 640 wide, the left edge may be at most 2 and the right edge
    // must lie from 638 to 641. The viewport has no slack: until the page has taken over the
    // view's new size, the picture's box says nothing.
    return p.viewport == view->size() && p.box.left() <= slack && p.box.top() <= slack &&
           p.box.right() >= view->width() - slack && p.box.bottom() >= view->height() - slack &&
           p.box.right() <= view->width() + 1 && p.box.bottom() <= view->height() + 1;
}

struct PictureFixture {
    svctest::ServiceProcess service;
    testenv::TempHome home;
    AddressTable addresses;
    std::unique_ptr<ConfigStore> config;
    std::unique_ptr<TVexo_Main> w;
    int loads = 0; // loads the player view started

    PictureFixture() {
        QString error;
        EXPECT_TRUE(service.start({}, &error)) << error.toStdString();
        QFile::copy(service.addressesFile(), home.file("Addresses.ini"));
        home.write("VexoPlayer.xml",
                   "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
                   "  <Settings>\r\n    <FacebookClick>TRUE</FacebookClick>\r\n"
                   "  </Settings>\r\n</Configuration>\r\n");
        QStringList problems;
        addresses.loadFile(home.file("Addresses.ini"), &problems);
        config = std::make_unique<ConfigStore>(home.file("VexoPlayer.xml"));
        w = std::make_unique<TVexo_Main>(*config, addresses);
        w->show();
        QObject::connect(control<QWebEngineView>(*w, "WebBrowser1"), &QWebEngineView::loadStarted,
                         w.get(), [this] { ++loads; });
    }
    ~PictureFixture() {
        w.reset();
        SkinEngine::instance().SetActive(false);
    }
    // Every kind of change of the player area's size, each checked once the
    // layout has settled: the picture fills the view, and no page reloads.
    void everySizeChange(int slack) {
        const int loadsBefore = loads;
        const struct {
            const char *what;
            std::function<void()> change;
            bool resizes; // the list's side moves the area, its size stays
        } changes[] = {
            {"a bigger window", [&] { w->resize(900, 660); }, true},
            {"a window size entry", [&] { control<QAction>(*w, "N640x4801")->trigger(); }, true},
            {"frame mode", [&] { control<QAction>(*w, "VFrame1")->trigger(); }, true},
            {"full mode", [&] { control<QAction>(*w, "FullMode1")->trigger(); }, true},
            {"the list hidden", [&] { w->layoutRoom().toggleList(); }, true},
            {"the list shown", [&] { w->layoutRoom().toggleList(); }, true},
            {"the list on the left", [&] { w->layoutRoom().putListLeft(); }, false},
            {"the chat shown", [&] { w->chat().toggle(); }, true},
            {"the chat hidden", [&] { w->chat().toggle(); }, true},
            {"a smaller window", [&] { w->resize(520, 420); }, true},
        };
        for (const auto &c : changes) {
            SCOPED_TRACE(c.what);
            const QRect before = control<QFrame>(*w, "display_panel")->geometry();
            c.change();
            EXPECT_TRUE(testenv::waitUntil([&] {
                const QRect now = control<QFrame>(*w, "display_panel")->geometry();
                return c.resizes ? now.size() != before.size() : now != before;
            })) << "the player area stayed as it was";
            QString seen;
            EXPECT_TRUE(testenv::waitUntil([&] {
                return fills(control<QWebEngineView>(*w, "WebBrowser1"), slack, &seen);
            })) << seen.toStdString();
        }
        EXPECT_EQ(loads, loadsBefore) << "a size change reloaded the page";
    }
};

// Sends the mouse events straight to the view's focus proxy, the child widget that takes the input
// for the page; the view itself would not pass them on. The point is in that widget's coordinates.
// With twice set, the order is press, release, double-click, release, as Qt delivers a real
// double-click.
void clickAt(QWebEngineView *view, QPoint at, bool twice = false) {
    QWidget *renderer = view->focusProxy();
    const QPointF global = renderer->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers before it returns and does not take the event over, so events on the
    // stack will do and the release can be sent a second time below.
    QCoreApplication::sendEvent(renderer, &press);
    QCoreApplication::sendEvent(renderer, &release);
    if (twice) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(renderer, &dbl);
        QCoreApplication::sendEvent(renderer, &release);
    }
}

// Sends the press alone, directly to the given widget, so the test decides where the key arrives
// whatever has the real focus.
void key(QWidget *to, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &press);
}

} // namespace

TEST(Picture, AJustinChannelFillsThePlayerAreaAtEverySize) {
    PictureFixture f;
    TVexo_Main &w = *f.w;
    JustinChannel c;
    c.setName("somechannel");
    c.setTitle("Some channel");
    w.state().JustinChannels = {c};
    control<QListWidget>(w, "chlist")->clear();
    control<QListWidget>(w, "chlist")->addItem(c.Title());
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    w.player().playSelectedLine();
    QString seen;
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            return control<QWebEngineView>(w, "WebBrowser1")->url().path() == "/tv_vexo.php" &&
                   !control<QWebEngineView>(w, "WebBrowser1")->page()->isLoading() &&
                   fills(control<QWebEngineView>(w, "WebBrowser1"), 2, &seen);
        },
        30000))
        << seen.toStdString();
    f.everySizeChange(2);
}

TEST(Picture, AVeetleChannelFillsThePlayerAreaAtEverySize) {
    PictureFixture f;
    TVexo_Main &w = *f.w;
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return control<ChannelListView>(w, "chlist_veetle")->count() > 0; }, 30000));
    int cleanUps = 0;
    QObject::connect(&w.veetlePlayer(), &VeetlePlayerRoom::viewPageCleaned, &w,
                     [&] { ++cleanUps; });
    w.veetlePlayer().playSelectedLine();
    // The clean-up comes with the page's player; its splash command starts
    // the picture.
    ASSERT_TRUE(testenv::waitUntil([&] { return cleanUps == 1; }, 20000));
    QString seen;
    // Edge to edge: no strip beside or under the picture.
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return fills(control<QWebEngineView>(w, "WebBrowser1"), 1, &seen); }, 20000))
        << seen.toStdString();
    f.everySizeChange(1);
}

// However the full screen is reached (the page's own control, a double-click
// on the picture, F11), the Veetle picture fills the screen exactly, and no
// focus frame lies over it.
TEST(Picture, AVeetleChannelFillsTheScreenInEveryFullScreenWithNoFrame) {
    PictureFixture f;
    TVexo_Main &w = *f.w;
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return control<ChannelListView>(w, "chlist_veetle")->count() > 0; }, 30000));
    w.veetlePlayer().playSelectedLine();
    ASSERT_TRUE(
        testenv::waitUntil([&] { return control<QTimer>(w, "timer_veetle")->isActive(); }, 20000));
    w.veetlePlayer().cleanUpViewPage();
    QString seen;
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return fills(control<QWebEngineView>(w, "WebBrowser1"), 1, &seen); }, 20000))
        << seen.toStdString();
    w.stage().uncover(); // the cover goes
    w.activateWindow();
    control<QWebEngineView>(w, "WebBrowser1")->setFocus();
    FocusRing *ring = w.findChild<FocusRing *>();
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(testenv::waitUntil([&] { return ring->isVisible(); }));

    const struct {
        const char *way;
        std::function<bool()> enter;
    } ways[] = {
        {"the page's control",
         [&] {
             const QVariantList at =
                 testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                                   "(function(){var r=document.getElementById('fullscreen')"
                                   ".getBoundingClientRect();return [r.left+r.width/2,"
                                   "r.top+r.height/2];})()")
                     .toList();
             if (at.size() != 2)
                 return false;
             clickAt(control<QWebEngineView>(w, "WebBrowser1"),
                     QPoint(at[0].toInt(), at[1].toInt()));
             return testenv::waitUntil([&] { return w.isFullScreen(); }, 1000);
         }},
        {"a double-click",
         [&] {
             clickAt(control<QWebEngineView>(w, "WebBrowser1"), QPoint(40, 40), true);
             return testenv::waitUntil([&] { return w.isFullScreen(); }, 1000);
         }},
        {"F11",
         [&] {
             key(control<QWebEngineView>(w, "WebBrowser1")->focusProxy(), Qt::Key_F11);
             return testenv::waitUntil([&] { return w.isFullScreen(); }, 1000);
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        ASSERT_TRUE(testenv::waitUntil(way.enter));
        EXPECT_TRUE(testenv::waitUntil([&] {
            return control<QWebEngineView>(w, "WebBrowser1")->size() == w.size() &&
                   fills(control<QWebEngineView>(w, "WebBrowser1"), 1, &seen);
        })) << seen.toStdString();
        EXPECT_FALSE(ring->isVisible());
        key(control<QWebEngineView>(w, "WebBrowser1")->focusProxy(), Qt::Key_Escape);
        EXPECT_TRUE(testenv::waitUntil([&] { return !w.isFullScreen(); }));
        EXPECT_TRUE(testenv::waitUntil([&] {
            return fills(control<QWebEngineView>(w, "WebBrowser1"), 1, &seen);
        })) << seen.toStdString();
    }
}

TEST(Picture, TheChatShowsNoScrollBarAcrossAtItsNarrowest) {
    PictureFixture f;
    TVexo_Main &w = *f.w;
    w.state().CurrentChannel = "somechannel";
    w.chat().toggle();
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            return control<QWebEngineView>(w, "WebBrowser2")->url().path() == "/chat/embed" &&
                   !control<QWebEngineView>(w, "WebBrowser2")->page()->isLoading();
        },
        20000));
    EXPECT_LE(control<QFrame>(w, "Chat_panel")->width(), 215);
    QVariantList sizes;
    EXPECT_TRUE(testenv::waitUntil([&] {
        sizes = testenv::evaluate(control<QWebEngineView>(w, "WebBrowser2")->page(),
                                  "[innerWidth, document.documentElement.scrollWidth]")
                    .toList();
        return sizes.size() == 2 &&
               sizes[0].toInt() == control<QWebEngineView>(w, "WebBrowser2")->width();
    }));
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_LE(sizes[1].toInt(), sizes[0].toInt());
}

TEST(Picture, FullScreenByThePageADoubleClickOrF11AndBackAsItWas) {
    PictureFixture f;
    TVexo_Main &w = *f.w;
    JustinChannel c;
    c.setName("somechannel");
    c.setTitle("Some channel");
    w.state().JustinChannels = {c};
    control<QListWidget>(w, "chlist")->clear();
    control<QListWidget>(w, "chlist")->addItem(c.Title());
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    w.chat().toggle();
    w.layoutRoom().putListLeft();
    w.resize(700, 520);
    w.player().playSelectedLine();
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            return control<QWebEngineView>(w, "WebBrowser1")->url().path() == "/tv_vexo.php" &&
                   !control<QWebEngineView>(w, "WebBrowser1")->page()->isLoading();
        },
        30000));
    w.stage().uncover(); // the cover goes

    struct Layout {
        QRect geometry;
        Qt::WindowStates states;
        bool list, chat, bar;
        QRect list_, chat_;
        bool operator==(const Layout &o) const {
            return geometry == o.geometry && states == o.states && list == o.list &&
                   chat == o.chat && bar == o.bar && list_ == o.list_ && chat_ == o.chat_;
        }
    };
    auto layout = [&] {
        return Layout{w.geometry(),
                      w.windowState(),
                      control<QFrame>(w, "Panel3")->isVisible(),
                      control<QFrame>(w, "Chat_panel")->isVisible(),
                      control<QFrame>(w, "Panel2")->isVisible(),
                      control<QFrame>(w, "Panel3")->geometry(),
                      control<QFrame>(w, "Chat_panel")->geometry()};
    };
    ASSERT_TRUE(testenv::waitUntil([&] { return control<QFrame>(w, "Chat_panel")->isVisible(); }));
    const Layout before = layout();
    auto fullScreen = [&] {
        return testenv::waitUntil([&] {
            return w.isFullScreen() && !control<QFrame>(w, "Panel3")->isVisible() &&
                   !control<QFrame>(w, "Chat_panel")->isVisible() &&
                   !control<QFrame>(w, "Panel2")->isVisible();
        });
    };
    auto back = [&] { return testenv::waitUntil([&] { return layout() == before; }); };

    // The page's own control, clicked by the user.
    QVariantList at;
    ASSERT_TRUE(testenv::waitUntil([&] {
        at = testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                               "(function(){var r=document.getElementById('fullscreen')"
                               ".getBoundingClientRect();return [r.left+r.width/2,"
                               "r.top+r.height/2];})()")
                 .toList();
        if (at.size() != 2)
            return false;
        clickAt(control<QWebEngineView>(w, "WebBrowser1"), QPoint(at[0].toInt(), at[1].toInt()));
        return testenv::waitUntil([&] { return w.isFullScreen(); }, 1000);
    }));
    ASSERT_TRUE(fullScreen());
    EXPECT_TRUE(testenv::waitUntil([&] {
        return testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                                 "document.fullscreenElement !== null")
            .toBool();
    }));
    QString seen;
    EXPECT_TRUE(testenv::waitUntil([&] {
        return fills(control<QWebEngineView>(w, "WebBrowser1"), 2, &seen);
    })) << seen.toStdString();
    // Escape, pressed in the page, brings back the window as it was, and
    // the page hears that its full screen is over.
    key(control<QWebEngineView>(w, "WebBrowser1")->focusProxy(), Qt::Key_Escape);
    EXPECT_TRUE(back());
    EXPECT_TRUE(testenv::waitUntil([&] {
        return testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                                 "document.fullscreenElement === null")
            .toBool();
    }));

    // A double-click on the picture, there and back.
    clickAt(control<QWebEngineView>(w, "WebBrowser1"), QPoint(40, 40), true);
    EXPECT_TRUE(fullScreen());
    clickAt(control<QWebEngineView>(w, "WebBrowser1"), QPoint(40, 40), true);
    EXPECT_TRUE(back());
    // F11, wherever the focus is, there and back.
    key(control<QListWidget>(w, "chlist"), Qt::Key_F11);
    EXPECT_TRUE(fullScreen());
    key(control<QWebEngineView>(w, "WebBrowser1")->focusProxy(), Qt::Key_F11);
    EXPECT_TRUE(back());
    // Escape alone is nobody's business but the focused control's.
    key(control<QListWidget>(w, "chlist"), Qt::Key_Escape);
    EXPECT_FALSE(w.isFullScreen());

    // The chat and advertisement pages get no full screen.
    for (QWebEngineView *view :
         {control<QWebEngineView>(w, "WebBrowser2"), control<QWebEngineView>(w, "AdBrowser")}) {
        SCOPED_TRACE(view->objectName().toStdString());
        EXPECT_EQ(testenv::evaluate(view->page(), "document.fullscreenEnabled"), QVariant(false));
    }
}
