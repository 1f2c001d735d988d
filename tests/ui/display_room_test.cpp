// The window as a whole: display modes, fixed sizes, always on top, the
// window's own keys, moving it by its background and the settings button.
#include "main_window_fixture.h"
#include "player/chat_panel.h"
#include "player/player_stage.h"

#include "core/config_keys.h"
#include "favorites/favorites_room.h"
#include "ui/channel_list_view.h"
#include "window/display_room.h"
#include "window/layout_room.h"

#include "loopback_http_server.h"
#include "web_eval.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWebEngineView>

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct DisplayFixture {
    MainWindowFixture f;
    int searches = 0;
    DisplayFixture() {
        TVexo_Main &w = f.createAndShow();
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
        // A search window that opens is counted and closed at once.
        w.favorites().setDialogObserver([this](QDialog *d) {
            ++searches;
            QTimer::singleShot(0, d, [d] { d->close(); });
        });
    }
    TVexo_Main &w() { return *f.window; }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, QWidget *to = nullptr) {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QCoreApplication::sendEvent(
            to ? to : static_cast<QWidget *>(control<ChannelListView>(w(), "chlist_veetle")), &e);
    }
    int storedMode() { return w().config().ReadInteger(ConfigKeys::DisplayMode, -9); }
};

} // namespace

TEST(DisplayRoom, ModesFromTheMenusAndTheTildeKey) {
    DisplayFixture t;
    TVexo_Main &w = t.w();
    control<QAction>(w, "VFrame1")->trigger();
    EXPECT_EQ(t.storedMode(), 2);
    EXPECT_EQ(w.minimumSize(), QSize(240, 180));
    EXPECT_TRUE(control<QFrame>(w, "Panel2")->isHidden());
    EXPECT_TRUE(control<QAction>(w, "VFrame1")->isChecked());
    EXPECT_FALSE(control<QAction>(w, "FullMode1")->isChecked());

    // The tilde key flips between frame and full, wherever the focus is.
    t.key(Qt::Key_QuoteLeft);
    EXPECT_TRUE(control<QAction>(w, "FullMode1")->isChecked());
    EXPECT_EQ(t.storedMode(), 0);
    EXPECT_EQ(w.minimumSize(), QSize(310, 275));
    EXPECT_FALSE(control<QFrame>(w, "Panel2")->isHidden());
    t.key(Qt::Key_QuoteLeft, Qt::ControlModifier);
    EXPECT_TRUE(control<QAction>(w, "VFrame1")->isChecked());
    t.key(Qt::Key_QuoteLeft);
    t.key(Qt::Key_QuoteLeft);
    EXPECT_TRUE(control<QAction>(w, "VFrame1")->isChecked());

    // Compact (reached through the stored value): no caption; the tilde does
    // nothing; "Full Mode" from the tray menu gives the caption back.
    w.display().compactMode();
    w.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
    w.show();
    EXPECT_EQ(t.storedMode(), 1);
    t.key(Qt::Key_QuoteLeft);
    EXPECT_TRUE(control<QAction>(w, "CompactMode1")->isChecked());
    control<QAction>(w, "FullMode2")->trigger();
    EXPECT_TRUE(control<QAction>(w, "FullMode1")->isChecked());
    EXPECT_FALSE(w.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_TRUE(w.isVisible());
}

TEST(DisplayRoom, FixedSizesAndTheirKeys) {
    DisplayFixture t;
    TVexo_Main &w = t.w();
    w.layoutRoom().setListPanelWidth(200);
    w.chat().toggle(); // a shown chat changes nothing
    ASSERT_FALSE(control<QFrame>(w, "Panel3")->isHidden());
    const struct {
        const char *entry;
        int key;
        QSize size;
    } cases[] = {{"N768x5681", Qt::Key_4, QSize(800, 600)},
                 {"N640x4801", Qt::Key_3, QSize(640, 480)},
                 {"N384x1", Qt::Key_2, QSize(384, 288)},
                 {"N320x2401", Qt::Key_1, QSize(320, 240)}};
    // The window's minimum still holds (320 x 240 is lower than it).
    const QSize frame = w.frameGeometry().size() - w.size();
    for (const auto &c : cases) {
        const QSize want = (c.size + QSize(control<QFrame>(w, "Panel3")->width(), 0))
                               .expandedTo(w.minimumSize() + frame);
        w.resize(1000, 700);
        control<QAction>(w, c.entry)->trigger();
        EXPECT_EQ(w.frameGeometry().size(), want);
        w.resize(1000, 700);
        t.key(c.key, Qt::ControlModifier);
        EXPECT_EQ(w.frameGeometry().size(), want);
    }
    // As set, unless its captions need more.
    EXPECT_EQ(control<QFrame>(w, "Panel3")->width(),
              std::max(200, w.layoutRoom().listMinimumWidth()));
    w.layoutRoom().toggleList();
    ASSERT_TRUE(control<QFrame>(w, "Panel3")->isHidden());
    control<QAction>(w, "N640x4801")->trigger();
    EXPECT_EQ(w.frameGeometry().size(), QSize(640, 480));
    // Keypad digits are not the size keys.
    w.resize(1000, 700);
    t.key(Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(w.width(), 1000);
}

TEST(DisplayRoom, WindowKeysWhereverTheFocusIs) {
    DisplayFixture t;
    TVexo_Main &w = t.w();
    const bool list = !control<QFrame>(w, "Panel3")->isHidden();
    t.key(Qt::Key_A, Qt::ControlModifier, control<QListWidget>(w, "chlist"));
    EXPECT_EQ(!control<QFrame>(w, "Panel3")->isHidden(), !list);
    t.key(Qt::Key_A, Qt::NoModifier, control<QListWidget>(w, "chlist"));
    EXPECT_EQ(!control<QFrame>(w, "Panel3")->isHidden(), !list);
    t.key(Qt::Key_S, Qt::ShiftModifier, control<QComboBox>(w, "ComboBox1"));
    EXPECT_EQ(t.searches, 1);
    t.key(Qt::Key_S, Qt::ControlModifier);
    t.key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(t.searches, 1);
    t.key(Qt::Key_S);
    EXPECT_EQ(t.searches, 2);
    // "F": the favorites entry, from any control; it shows the favorites,
    // also when they show already.
    t.key(Qt::Key_F, Qt::NoModifier, control<QListWidget>(w, "chlist"));
    EXPECT_TRUE(w.state().FavoritesMode);
    t.key(Qt::Key_F, Qt::NoModifier, control<ChannelListView>(w, "chlist_veetle"));
    EXPECT_TRUE(w.state().FavoritesMode);
}

namespace {

// A chat page of the test's own in the chat view, shown with the focus in
// it (as Ctrl+Z leaves it), counting the key presses the page sees.
struct ChatPageFixture {
    loopback::Server site;
    MainWindowFixture f;
    int searches = 0;
    explicit ChatPageFixture(const QByteArray &body) {
        site.reply(loopback::simple(200, "OK",
                                    "<html><body>" + body +
                                        "<script>window.keys = 0; window.others = '';"
                                        "document.addEventListener('keydown', function (e) {"
                                        " ++keys; if (e.key !== 'Shift') others += e.key;"
                                        " }, true);</script></body></html>",
                                    {{"Content-Type", "text/html"}}));
        f.addresses.set("JustinSiteBase", site.url(""));
        TVexo_Main &w = f.createAndShow();
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
        w.favorites().setDialogObserver([this](QDialog *d) {
            ++searches;
            QTimer::singleShot(0, d, [d] { d->close(); });
        });
        w.state().CurrentChannel = "somechannel";
        w.chat().toggle();
    }
    TVexo_Main &w() { return *f.window; }
    bool pageReady() {
        return testenv::waitUntil([&] {
            return control<QWebEngineView>(w(), "WebBrowser2")->url().path() == "/chat/embed" &&
                   !control<QWebEngineView>(w(), "WebBrowser2")->page()->isLoading() &&
                   control<QWebEngineView>(w(), "WebBrowser2")->focusProxy();
        });
    }
    // The focus in the page, as a click into it leaves it. (The focus goes
    // out and back in: the page, put away for a moment after its load or
    // behind a dialog, takes the focus anew only from a focus change.)
    bool focusPage() {
        return testenv::waitUntil([&] {
            // A dialog that closed may have left no window active.
            w().activateWindow();
            control<QListWidget>(w(), "chlist")->setFocus();
            control<QWebEngineView>(w(), "WebBrowser2")->setFocus();
            return testenv::waitUntil([&] { return page("document.hasFocus()").toBool(); }, 500);
        });
    }
    // The focus on the element `script` finds. (Right after a load the
    // page is put away for a moment, and keeps no focus given then.)
    bool focusOn(const QString &script, const QString &document = "document") {
        return testenv::waitUntil([&] {
            return page("var e = " + script + "; e.focus(); " + document + ".activeElement === e")
                .toBool();
        });
    }
    // Until the page's `script` gives `value`. Asked at a slow pace: the
    // engine holds back the keys on their way to a page that is asked
    // question after question.
    bool pageGives(const QString &script, const QVariant &value) {
        return testenv::waitUntil([&] {
            testenv::waitUntil([] { return false; }, 50);
            return page(script) == value;
        });
    }
    // Until a key reaches the page: the first ones after the focus moved
    // may be lost on their way to the page's renderer. Shift types nothing.
    bool pageTakesKeys() {
        return testenv::waitUntil([&] {
            const int before = page("keys").toInt();
            press(Qt::Key_Shift);
            return testenv::waitUntil(
                [&] {
                    testenv::waitUntil([] { return false; }, 50);
                    return page("keys").toInt() > before;
                },
                500);
        });
    }
    QVariant page(const QString &script) {
        return testenv::evaluate(control<QWebEngineView>(w(), "WebBrowser2")->page(), script);
    }
    // A key as the keyboard sends it to the widget with the focus: the
    // view's input widget.
    void press(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget *input = control<QWebEngineView>(w(), "WebBrowser2")->focusProxy();
        const bool typed = k < Qt::Key_Escape && !(mods & Qt::ControlModifier);
        const QString text = typed ? QString(QChar(k).toLower()) : QString();
        QKeyEvent down(QEvent::KeyPress, k, mods, text);
        QKeyEvent up(QEvent::KeyRelease, k, mods, text);
        QCoreApplication::sendEvent(input, &down);
        QCoreApplication::sendEvent(input, &up);
    }
};

} // namespace

TEST(DisplayRoom, TheWindowsKeysActWhileAPageHasTheFocus) {
    ChatPageFixture t("<p id='p' tabindex='0'>chat text</p>");
    TVexo_Main &w = t.w();
    ASSERT_TRUE(t.pageReady());
    ASSERT_TRUE(t.focusPage());
    ASSERT_TRUE(t.focusOn("document.getElementById('p')"));
    ASSERT_TRUE(t.pageTakesKeys());
    const bool list = !control<QFrame>(w, "Panel3")->isHidden();
    t.press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(!control<QFrame>(w, "Panel3")->isHidden(), !list);
    t.press(Qt::Key_S);
    EXPECT_EQ(t.searches, 1);
    t.press(Qt::Key_F);
    EXPECT_TRUE(w.state().FavoritesMode);
    // The window's keys were used up before the page saw them, and none
    // came back from the page to act a second time. (Keys reach the page in
    // order: once a later one has, the earlier ones would have.)
    ASSERT_TRUE(t.focusPage());
    ASSERT_TRUE(t.pageTakesKeys());
    EXPECT_EQ(t.page("others").toString(), "");
    EXPECT_EQ(t.searches, 1);
    EXPECT_EQ(!control<QFrame>(w, "Panel3")->isHidden(), !list);
    EXPECT_TRUE(w.state().FavoritesMode);
}

TEST(DisplayRoom, TextTypedIntoAPagesFieldIsTheFields) {
    ChatPageFixture t("<input id='say'><iframe id='frame' srcdoc='<textarea id=t></textarea>'>"
                      "</iframe>");
    TVexo_Main &w = t.w();
    ASSERT_TRUE(t.pageReady());
    ASSERT_TRUE(t.focusPage());
    ASSERT_TRUE(t.focusOn("document.getElementById('say')"));
    QWidget *input = control<QWebEngineView>(w, "WebBrowser2")->focusProxy();
    // The engine reports the field a moment after it has the focus.
    ASSERT_TRUE(
        testenv::waitUntil([&] { return input->inputMethodQuery(Qt::ImEnabled).toBool(); }));
    ASSERT_TRUE(t.pageTakesKeys());
    t.press(Qt::Key_S);
    t.press(Qt::Key_F);
    t.press(Qt::Key_QuoteLeft);
    t.press(Qt::Key_M);
    t.press(Qt::Key_Plus);
    t.press(Qt::Key_Minus);
    EXPECT_TRUE(t.pageGives("document.getElementById('say').value", "sf`m+-"));
    EXPECT_EQ(t.searches, 0);
    EXPECT_EQ(w.config().ReadString(ConfigKeys::Volume, "untouched"), "untouched");
    EXPECT_EQ(w.config().ReadString(ConfigKeys::Muted, "untouched"), "untouched");
    EXPECT_FALSE(w.state().FavoritesMode);
    EXPECT_TRUE(control<QAction>(w, "FullMode1")->isChecked());
    // The window's chords still act in a field.
    const bool list = !control<QFrame>(w, "Panel3")->isHidden();
    t.press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(!control<QFrame>(w, "Panel3")->isHidden(), !list);

    // A field in a frame of the page counts the same; once the focus leaves
    // the fields, S is the search's again.
    ASSERT_TRUE(t.focusOn("document.getElementById('frame').contentDocument.getElementById('t')",
                          "document.getElementById('frame').contentDocument"));
    ASSERT_TRUE(
        testenv::waitUntil([&] { return input->inputMethodQuery(Qt::ImEnabled).toBool(); }));
    t.press(Qt::Key_S);
    EXPECT_EQ(t.searches, 0);
    t.page("document.activeElement.blur(); document.getElementById('frame').blur()");
    ASSERT_TRUE(
        testenv::waitUntil([&] { return !input->inputMethodQuery(Qt::ImEnabled).toBool(); }));
    t.press(Qt::Key_S);
    EXPECT_EQ(t.searches, 1);
}

TEST(DisplayRoom, AlwaysOnTopTheDragAndTheSettingsMenu) {
    DisplayFixture t;
    TVexo_Main &w = t.w();
    control<QAction>(w, "AlwaysonTop1")->trigger();
    EXPECT_TRUE(w.config().ReadBoolean(ConfigKeys::AlwaysOnTop, false));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.isVisible());
    control<QAction>(w, "AlwaysonTop1")->trigger();
    EXPECT_FALSE(w.config().ReadBoolean(ConfigKeys::AlwaysOnTop, true));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);

    // Moving the window by its background (here the bar, between its
    // buttons): a click is not a drag, and nothing follows the pointer
    // without a held button.
    int moves = 0;
    bool systemMoves = true;
    w.display().setMover([&] {
        ++moves;
        return systemMoves;
    });
    QWindow *window = w.windowHandle();
    QPoint on(-1, -1);
    for (int x = 0; x < control<QFrame>(w, "Panel2")->width() && on.x() < 0; ++x)
        if (w.childAt(control<QFrame>(w, "Panel2")->mapTo(&w, QPoint(x, 5))) ==
            control<QFrame>(w, "Panel2"))
            on = control<QFrame>(w, "Panel2")->mapTo(&w, QPoint(x, 5));
    ASSERT_GE(on.x(), 0);
    QPoint start = w.pos();
    QTest::mouseClick(window, Qt::LeftButton, {}, on, 0);
    QTest::mouseMove(window, on + QPoint(80, 40));
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(w.pos(), start);
    // Pressed and moved: the window system moves it, asked once.
    QTest::mousePress(window, Qt::LeftButton, {}, on);
    QTest::mouseMove(window, on + QPoint(1, 0));
    EXPECT_EQ(moves, 0); // not yet a drag
    QTest::mouseMove(window, on + QPoint(30, 0));
    QTest::mouseMove(window, on + QPoint(40, 0));
    EXPECT_EQ(moves, 1);
    QTest::mouseRelease(window, Qt::LeftButton, {}, on + QPoint(40, 0));
    // Where the window system cannot move it, the window follows the held
    // button by itself and stays where the release left it.
    systemMoves = false;
    moves = 0;
    start = w.pos();
    QTest::mousePress(window, Qt::LeftButton, {}, on);
    QTest::mouseMove(window, on + QPoint(30, 20));
    EXPECT_EQ(w.pos(), start + QPoint(30, 20));
    QTest::mouseRelease(window, Qt::LeftButton, {}, on);
    QTest::mouseMove(window, on + QPoint(90, 60));
    EXPECT_EQ(w.pos(), start + QPoint(30, 20));
    // Maximised, the window stays.
    systemMoves = true;
    moves = 0;
    w.showMaximized();
    ASSERT_TRUE(testenv::waitUntil([&] { return w.isMaximized(); }));
    QTest::mousePress(window, Qt::LeftButton, {}, on);
    QTest::mouseMove(window, on + QPoint(40, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, on + QPoint(40, 0));
    EXPECT_EQ(moves, 0);
    w.showNormal();

    // The settings button's menu hides "&Minimize" and "Close" while open.
    w.display().showSettingsMenu();
    EXPECT_TRUE(control<QMenu>(w, "PopupMenu1")->isVisible());
    EXPECT_FALSE(control<QAction>(w, "MenuItem21")->isVisible());
    EXPECT_FALSE(control<QAction>(w, "MenuItem22")->isVisible());
    control<QMenu>(w, "PopupMenu1")->close();
    EXPECT_TRUE(control<QAction>(w, "MenuItem21")->isVisible());
    EXPECT_TRUE(control<QAction>(w, "MenuItem22")->isVisible());
}

TEST(DisplayRoom, AlwaysOnTopOutlivesEveryChangeOfMode) {
    DisplayFixture t;
    TVexo_Main &w = t.w();
    auto entry = [&w](const char *name) {
        QAction *a = w.findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    };
    auto hasCaption = [&w] {
        const Qt::WindowFlags f = w.windowFlags();
        return !(f & Qt::CustomizeWindowHint) || (f & Qt::WindowTitleHint);
    };
    // Each way the window changes its mode or size, in an order that also
    // takes the caption away and gives it back.
    struct Change {
        const char *what;
        std::function<void()> make;
        bool caption; // the window's caption bar afterwards
    };
    const Change changes[] = {
        {"frame mode from the menu", [&] { entry("VFrame1")->trigger(); }, true},
        {"full mode from the menu", [&] { entry("FullMode1")->trigger(); }, true},
        {"compact mode from the menu", [&] { entry("CompactMode1")->trigger(); }, true},
        {"the stored compact mode", [&] { w.display().restoreMode(1); }, false},
        {"full mode from the tray", [&] { entry("FullMode2")->trigger(); }, true},
        {"the tilde key to the frame", [&] { t.key(Qt::Key_QuoteLeft); }, true},
        {"the tilde key back", [&] { t.key(Qt::Key_QuoteLeft); }, true},
        {"a fixed size", [&] { entry("N640x4801")->trigger(); }, true},
    };
    for (const bool onTop : {true, false}) {
        entry("AlwaysonTop1")->trigger();
        ASSERT_EQ(entry("AlwaysonTop1")->isChecked(), onTop);
        for (const Change &c : changes) {
            c.make();
            EXPECT_EQ(bool(w.windowFlags() & Qt::WindowStaysOnTopHint), onTop)
                << c.what << (onTop ? ", always on top" : ", not on top");
            EXPECT_EQ(hasCaption(), c.caption) << c.what;
            EXPECT_TRUE(w.isVisible()) << c.what;
        }
    }
}

TEST(DisplayRoom, ListToggleWhileMaximisedOrStartingUp) {
    DisplayFixture t;
    TVexo_Main &w = t.w();
    // Starting up: captions only, nothing toggled or written.
    w.config().WriteBoolean(ConfigKeys::ShowChannelList, true);
    const int width = w.width();
    w.state().StartingUp = true;
    w.layoutRoom().toggleList();
    w.state().StartingUp = false;
    EXPECT_FALSE(control<QFrame>(w, "Panel3")->isHidden());
    EXPECT_EQ(w.width(), width);
    EXPECT_TRUE(w.config().ReadBoolean(ConfigKeys::ShowChannelList, false));

    // Maximised: only the list changes.
    w.showMaximized();
    const QRect screen = w.screen()->availableGeometry();
    ASSERT_TRUE(testenv::waitUntil([&] { return w.frameGeometry() == screen; }))
        << w.frameGeometry().width() << "x" << w.frameGeometry().height();
    const QRect before = w.geometry();
    w.layoutRoom().toggleList();
    EXPECT_TRUE(control<QFrame>(w, "Panel3")->isHidden());
    EXPECT_EQ(w.geometry(), before);
    w.layoutRoom().toggleList();
    EXPECT_FALSE(control<QFrame>(w, "Panel3")->isHidden());
    EXPECT_EQ(w.geometry(), before);
}

TEST(DisplayRoom, TheCoverPlacesItsWaitingBoxAndTheAdvertisement) {
    DisplayFixture t;
    TVexo_Main &w = t.w();
    const struct {
        int width;
        QSize ad;
    } cases[] = {{740, QSize(470, 62)}, {741, QSize(730, 92)}, {500, QSize(470, 62)}};
    for (const auto &c : cases) {
        control<QFrame>(w, "Panel6")->resize(c.width, 400);
        w.stage().placeOnCover();
        EXPECT_EQ(control<QFrame>(w, "AdPanel")->size(), c.ad) << c.width;
        EXPECT_EQ(control<QFrame>(w, "Wait_Panel2")->x(),
                  c.width / 2 - control<QFrame>(w, "Wait_Panel2")->width() / 2);
        EXPECT_EQ(control<QFrame>(w, "Wait_Panel2")->y(),
                  200 - control<QFrame>(w, "Wait_Panel2")->height() / 2);
        EXPECT_EQ(control<QFrame>(w, "AdPanel")->x(), c.width / 2 - c.ad.width() / 2);
        EXPECT_EQ(control<QFrame>(w, "AdPanel")->y(),
                  control<QFrame>(w, "Wait_Panel2")->height() + 200 - c.ad.height() / 2 + 20);
    }
}
