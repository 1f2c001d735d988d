// The player view: playback, Stop, the cover, the link schemes reaching the
// filter as written, and errors escaping a handler.
#include "main_window_fixture.h"
#include "promo/promo_room.h"

#include "player/player_stage.h"

#include "core/config_keys.h"
#include "core/errors.h"
#include "core/log.h"
#include "player/player_room.h"
#include "player/vexo_web_page.h"
#include "ui/error_box.h"

#include "loopback_http_server.h"
#include "web_eval.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <csignal>

#include <signal.h>

namespace {

// A window whose service pages come from an in-process server.
struct PlayerFixture {
    loopback::Server service;
    MainWindowFixture f;
    QStringList filtered; // every address the player view's filter saw

    explicit PlayerFixture(const QByteArray &linksPage = {}) {
        service.setHandler([linksPage](const loopback::Request &r) {
            if (r.requestLine.startsWith("GET /links.html"))
                return loopback::simple(200, "OK", linksPage,
                                        {{"Content-Type", "text/html; charset=utf-8"}});
            return loopback::simple(200, "OK", "<html><body>page</body></html>",
                                    {{"Content-Type", "text/html"}});
        });
        const QString base = service.url("");
        f.addresses.set("ServiceBase", base);
        f.addresses.set("ServiceDomain", AddressTable::hostOf(base));
        f.writeConfig("    <LogFile>TRUE</LogFile>\r\n    <FacebookClick>TRUE</FacebookClick>\r\n");
        ResetLogForNewRun();
        TVexo_Main &w = f.createAndShow();
        // No start-up list loads: the tests fill the list themselves.
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
        w.stage().setCoin([] { return false; });
        auto *page = static_cast<VexoWebPage *>(control<QWebEngineView>(w, "WebBrowser1")->page());
        QObject::connect(page, &VexoWebPage::navigationFiltered, &w,
                         [this](const QString &url, bool) { filtered << url; });
        QObject::connect(page, &QWebEnginePage::loadingChanged, &w,
                         [this](const QWebEngineLoadingInfo &info) {
                             if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus ||
                                 info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
                                 loads << info.url().toString();
                         });
    }
    ~PlayerFixture() { SetLogEnabled(false); }
    TVexo_Main &w() { return *f.window; }
    QByteArray log() const { return f.home.read("VexoPlayer.log"); }
    void fillList(const QStringList &names) {
        for (const QString &n : names) {
            JustinChannel c;
            c.setName(n);
            c.setTitle("Title of " + n);
            w().state().JustinChannels.append(c);
            control<QListWidget>(w(), "chlist")->addItem(c.Title());
        }
    }
    // Waits for a finished load of an address containing `urlPart`, among
    // the loads since `mark` (taken before the action that starts it).
    bool loadedSince(qsizetype mark, const QString &urlPart) {
        return testenv::waitUntil(
            [&] {
                for (qsizetype i = mark; i < loads.size(); ++i)
                    if (loads[i].contains(urlPart))
                        return true;
                return false;
            },
            20000);
    }
    QStringList loads; // every finished load of the player view, in order
};

} // namespace

TEST(PlayerView, AnErrorEscapingAHandlerIsLoggedAndShownAndTheProgramGoesOn) {
    testenv::TempHome home;
    ResetLogForNewRun();
    SetLogEnabled(true);
    QStringList shown;
    const auto previous = SetErrorPresenter([&](const QString &m) { shown << m; });
    QTimer::singleShot(0, [] { throw VexoError(QStringLiteral("Unable to write to /x.vexo")); });
    EXPECT_TRUE(testenv::waitUntil([&] { return !shown.isEmpty(); }, 5000));
    SetErrorPresenter(previous);
    SetLogEnabled(false);
    EXPECT_EQ(shown, QStringList{"Unable to write to /x.vexo"});
    EXPECT_TRUE(home.read("VexoPlayer.log").contains(": Err - Unable to write to /x.vexo\r\n"));
    // The event loop still runs.
    bool later = false;
    QTimer::singleShot(0, [&] { later = true; });
    EXPECT_TRUE(testenv::waitUntil([&] { return later; }, 5000));
}

TEST(PlayerView, LinksOfOurSchemesReachTheFilterExactlyAsThePageWroteThem) {
    PlayerFixture p;
    const QByteArray page =
        "<html><body>"
        "<a id='a' href='vexo://Mixed_Case_Chan/'>a</a>"
        "<a id='b' href='pagev://3'>b</a>"
        "<a id='c' href=' page://abc '>c</a>"
        "<a id='d' href='vexo://a%20b'>d</a>"
        "<a id='e' href='vexo://\xce\xa4\xce\xb1\xce\xb9\xce\xbd\xce\xaf\xce\xb5\xcf\x82'>"
        "<span id='e2'>nested</span></a>"
        "<a id='f' href='vexo://%CE%A4%CE%B1'>f</a>"
        "<a id='g' href='vexo://bad&#10;forged line'>g</a>"
        "</body></html>";
    p.service.setHandler([page](const loopback::Request &r) {
        if (r.requestLine.startsWith("GET /links.html"))
            return loopback::simple(200, "OK", page,
                                    {{"Content-Type", "text/html; charset=utf-8"}});
        return loopback::simple(200, "OK", "<html><body>page</body></html>",
                                {{"Content-Type", "text/html"}});
    });
    TVexo_Main &w = p.w();
    p.fillList({"other", "Mixed_Case_Chan"});
    QList<int> justinPages, veetlePages;
    QObject::connect(&w.player(), &PlayerRoom::justinTopPageRequested, &w,
                     [&](int n) { justinPages << n; });
    QObject::connect(&w.player(), &PlayerRoom::veetleTopPageRequested, &w,
                     [&](int n) { veetlePages << n; });
    auto openLinks = [&] {
        const qsizetype mark = p.loads.size();
        control<QWebEngineView>(w, "WebBrowser1")->setUrl(QUrl(p.service.url("/links.html")));
        return p.loadedSince(mark, "/links.html");
    };
    ASSERT_TRUE(openLinks());

    const struct {
        const char *id;
        QString href;    // what the filter must see
        QString channel; // what then plays ("" for page links)
    } cases[] = {
        {"a", "vexo://Mixed_Case_Chan/", "Mixed_Case_Chan"},
        {"b", "pagev://3", ""},
        {"c", "page://abc", ""},
        {"d", "vexo://a%20b", "a b"},
        {"e2", QString::fromUtf8("vexo://Ταινίες"), QString::fromUtf8("Ταινίες")},
        {"f", "vexo://%CE%A4%CE%B1", QString::fromUtf8("Τα")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        p.filtered.clear();
        const qsizetype mark = p.loads.size();
        control<QWebEngineView>(w, "WebBrowser1")
            ->page()
            ->runJavaScript(QStringLiteral("document.getElementById('%1').click();").arg(c.id));
        ASSERT_TRUE(testenv::waitUntil([&] { return p.filtered.contains(c.href); }, 10000))
            << p.filtered.join(" | ").toStdString();
        EXPECT_TRUE(p.log().contains(("true " + c.href).toUtf8()));
        if (c.channel.isEmpty()) {
            // The link's own navigation never happened: the page stays.
            EXPECT_TRUE(control<QWebEngineView>(w, "WebBrowser1")
                            ->url()
                            .toString()
                            .endsWith("/links.html"));
            continue;
        }
        ASSERT_TRUE(
            testenv::waitUntil([&] { return w.state().CurrentChannel == c.channel; }, 10000));
        ASSERT_TRUE(p.loadedSince(mark, "/tv_vexo.php"));
        ASSERT_TRUE(openLinks());
    }
    EXPECT_EQ(veetlePages, QList<int>{3});
    EXPECT_EQ(justinPages, QList<int>{1});

    // A link whose text holds a line break gets nowhere: no command, and no
    // line of its own making in the log.
    p.filtered.clear();
    control<QWebEngineView>(w, "WebBrowser1")
        ->page()
        ->runJavaScript("document.getElementById('g').click();"
                        "document.getElementById('b').click();");
    ASSERT_TRUE(testenv::waitUntil([&] { return p.filtered.contains("pagev://3"); }, 10000));
    EXPECT_EQ(p.filtered, QStringList{"pagev://3"});
    EXPECT_FALSE(p.log().contains("forged line"));
}

TEST(PlayerView, PlayingFromTheListRequestsTheEmbedPageAtTheViewsSize) {
    PlayerFixture p;
    TVexo_Main &w = p.w();
    p.fillList({"first", "second"});
    control<QListWidget>(w, "chlist")->setCurrentRow(1);
    const QSize view = control<QWebEngineView>(w, "WebBrowser1")->size();
    control<QLabel>(w, "JvLabel5")->setText("something else");
    qsizetype mark = p.loads.size();
    w.player().playSelectedLine();
    EXPECT_EQ(control<QLabel>(w, "JvLabel5")->text(), "Loading channel");
    ASSERT_TRUE(p.loadedSince(mark, "/tv_vexo.php"));
    const QString expected =
        QStringLiteral("/tv_vexo.php?h=%1&w=%2&name=second").arg(view.height()).arg(view.width());
    // The engine may ask for the site's icon after the page: the page's own
    // request is the one that counts.
    QByteArray pageRequest;
    for (const auto &r : p.service.requests())
        if (r.requestLine.startsWith("GET /tv_vexo.php"))
            pageRequest = r.requestLine;
    EXPECT_EQ(pageRequest, ("GET " + expected + " HTTP/1.1").toLatin1());
    EXPECT_EQ(w.state().CurrentChannel, "second");
    EXPECT_EQ(w.windowTitle(),
              "Tamsel Vexo Player - Watching \"Title of second\" broadcasted by second");
    EXPECT_EQ(w.state().ShareText,
              "Watching Title of second with Vexo Player, " + w.addresses().ProductHomeUrl());
    EXPECT_EQ(control<QLabel>(w, "Label4")->text(), "second Chat");
    EXPECT_TRUE(control<QPushButton>(w, "Button4")->isEnabled());
    // The chat panel is hidden: no chat was loaded.
    EXPECT_FALSE(
        control<QWebEngineView>(w, "WebBrowser2")->url().toString().contains("/chat/embed"));
    // The page loaded: the cover is up and goes 6 s later.
    EXPECT_FALSE(control<QFrame>(w, "Panel6")->isHidden());
    EXPECT_TRUE(control<QTimer>(w, "load_panel")->isActive());
    EXPECT_EQ(control<QTimer>(w, "load_panel")->interval(), 6000);
    EXPECT_TRUE(p.log().contains(("false " + p.service.url(expected)).toUtf8()));
    // The page was styled: no scroll bars, black.
    QString style;
    EXPECT_TRUE(testenv::waitUntil(
        [&] {
            style = testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                                      "document.body.style.overflow + ' ' + "
                                      "document.body.getAttribute('scroll') + ' ' + "
                                      "document.bgColor")
                        .toString();
            return style == "hidden no #000000";
        },
        5000))
        << style.toStdString();

    // A link to a channel that is not in the list names that channel.
    w.player().allowNavigation("vexo://elsewhere/");
    ASSERT_TRUE(testenv::waitUntil([&] { return w.state().CurrentChannel == "elsewhere"; }));
    EXPECT_EQ(w.windowTitle(),
              "Tamsel Vexo Player - Watching \"elsewhere\" broadcasted by elsewhere");
    EXPECT_EQ(control<QListWidget>(w, "chlist")->currentRow(), 1);

    // Stop: the blank page, the plain caption, the cover gone 0.5 s after.
    // (Qt does not always report the blank page's load when it cuts another
    // one short, so the test watches the page itself.)
    w.player().stop();
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player");
    ASSERT_TRUE(testenv::waitUntil([&] {
        return control<QWebEngineView>(w, "WebBrowser1")
                   ->url()
                   .toString()
                   .endsWith("/blank.html") &&
               !control<QWebEngineView>(w, "WebBrowser1")->page()->isLoading();
    }));
    EXPECT_EQ(control<QTimer>(w, "load_panel")->interval(), 500);
    EXPECT_TRUE(control<QFrame>(w, "Wait_Panel2")->isHidden());
    EXPECT_TRUE(testenv::waitUntil([&] { return control<QFrame>(w, "Panel6")->isHidden(); }, 3000));
    EXPECT_EQ(w.state().CurrentChannel, "elsewhere");
}

TEST(PlayerView, AFailedPlaybackNamesNoChannelAndShowsAPageOfOurOwn) {
    MainWindowFixture f; // every address on a closed port
    f.writeConfig("    <LogFile>TRUE</LogFile>\r\n    <FacebookClick>TRUE</FacebookClick>\r\n");
    ResetLogForNewRun();
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    JustinChannel c;
    c.setName("down");
    c.setTitle("Service down");
    w.state().JustinChannels.append(c);
    control<QListWidget>(w, "chlist")->addItem(c.Title());
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    // A Veetle channel plays; a preview link asks for a Justin.tv channel
    // whose page cannot be had.
    w.setWindowTitle("Tamsel Vexo Player - Watching \"Zeta 02\" from Veetle");
    const QString share = w.state().ShareText;
    w.player().allowNavigation("vexo://down/");
    // The filter put the cover up for the service page.
    ASSERT_TRUE(
        testenv::waitUntil([&] { return !control<QFrame>(w, "Panel6")->isHidden(); }, 10000));
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            return f.home.read("VexoPlayer.log")
                .contains("Err - Failed to load channel:Service down");
        },
        20000));
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player");
    EXPECT_EQ(w.state().ShareText, share);
    EXPECT_EQ(w.state().CurrentChannel, "down");
    // In the player area: what failed and what to do, in our words, at
    // once; not the engine's error page with its Reload button.
    EXPECT_TRUE(control<QFrame>(w, "Panel6")->isHidden());
    QString text;
    EXPECT_TRUE(testenv::waitUntil([&] {
        text = testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                                 "document.body.innerText")
                   .toString();
        return text.contains("This channel could not be loaded.");
    })) << text;
    EXPECT_TRUE(text.contains("Service down")) << text;
    EXPECT_TRUE(text.contains("Press Play or choose another channel to try again.")) << text;
    EXPECT_EQ(testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                                "document.querySelectorAll('button').length"),
              QVariant(0));
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player");
    SetLogEnabled(false);
}

TEST(PlayerView, ATitleThatFailsToLoadWritesOneLogLineAndACaptionOfOneLine) {
    MainWindowFixture f; // every address on a closed port
    f.writeConfig("    <LogFile>TRUE</LogFile>\r\n");
    ResetLogForNewRun();
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    JustinChannel c;
    c.setName("forger");
    c.setTitle(QString::fromUtf16(u"News\r\n10:00:00.000: Inf - FORGED LOG LINE \u202Egnp.exe"));
    w.state().JustinChannels.append(c);
    control<QListWidget>(w, "chlist")->addItem(c.Title());
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    w.player().playSelectedLine();
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player - Watching \"News 10:00:00.000: Inf - FORGED "
                               "LOG LINE gnp.exe\" broadcasted by forger");
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return f.home.read("VexoPlayer.log").contains("Err - Failed to load channel:"); },
        20000));
    SetLogEnabled(false);
    for (const QByteArray &line : f.home.read("VexoPlayer.log").split('\n'))
        EXPECT_FALSE(line.contains(": Inf - FORGED") && !line.contains("Failed to load"))
            << line.constData();
    EXPECT_TRUE(f.home.read("VexoPlayer.log")
                    .contains("Err - Failed to load channel:News\\r\\n10:00:00.000: Inf - FORGED "
                              "LOG LINE \\u202egnp.exe\r\n"));
}

TEST(PlayerView, CoverTimerAndTheVeetleCleanUp) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    const AddressTable &a = w.addresses();
    const struct {
        QString url;
        int interval;
        bool veetleCleanUp;
    } cases[] = {
        {a.ServiceBase() + "/tv_vexo.php?h=1&w=1&name=x", 6000, false},
        {a.ServiceBase() + "/blank.html", 500, false},
        {a.ServiceBase() + "/vexo_preview2.php?type=3", 500, false},
        {a.VeetleSiteBase() + "/index.php/channel/view#0A1B", 6000, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        control<QTimer>(w, "timer_veetle")->stop();
        w.player().pageLoaded(c.url, true);
        EXPECT_TRUE(control<QTimer>(w, "load_panel")->isActive());
        EXPECT_EQ(control<QTimer>(w, "load_panel")->interval(), c.interval);
        EXPECT_EQ(control<QTimer>(w, "timer_veetle")->isActive(), c.veetleCleanUp);
    }
    control<QFrame>(w, "Panel6")->show();
    control<QFrame>(w, "AdPanel")->show();
    w.stage().uncover();
    EXPECT_TRUE(control<QFrame>(w, "Panel6")->isHidden());
    EXPECT_TRUE(control<QFrame>(w, "AdPanel")->isHidden());
    EXPECT_FALSE(control<QTimer>(w, "load_panel")->isActive());
}

TEST(PlayerView, PagesShowNoContextMenuAndDraggingMovesOnlyANormalWindow) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    // No page shows a menu of its own: in the player area the player's menu
    // opens (see reachable_test.cpp), the chat opens nothing.
    for (QWebEngineView *v :
         {control<QWebEngineView>(w, "WebBrowser1"), control<QWebEngineView>(w, "AdBrowser")})
        EXPECT_EQ(v->contextMenuPolicy(), Qt::CustomContextMenu) << v->objectName().toStdString();
    EXPECT_EQ(control<QWebEngineView>(w, "WebBrowser2")->contextMenuPolicy(),
              Qt::PreventContextMenu);
    QWidget *target = control<QWebEngineView>(w, "WebBrowser2")->focusProxy()
                          ? control<QWebEngineView>(w, "WebBrowser2")->focusProxy()
                          : control<QWebEngineView>(w, "WebBrowser2");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            control<QWebEngineView>(w, "WebBrowser2")->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(target, &event);
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QMenu *>(top) && top->isVisible());
    EXPECT_TRUE(w.player().moveWindowByDrag());
    w.showMaximized();
    EXPECT_FALSE(w.player().moveWindowByDrag());
}

TEST(PlayerView, APageLeftLetsGoOfWhatItHeldAndNoPageCanCallTheCollection) {
    loopback::Server service;
    // Each page: whether the engine's collection is within its reach, the
    // size its canvas had when the page was left, and the freezes it saw.
    service.setHandler([](const loopback::Request &) {
        return loopback::simple(
            200, "OK",
            "<html><body><canvas id='c' width='640' height='480'></canvas><script>"
            "var canvas = document.getElementById('c');"
            "window.reach = typeof gc;"
            "window.before = localStorage.getItem('left');"
            "window.freezes = 0;"
            "document.addEventListener('freeze', function () { ++freezes; });"
            "window.addEventListener('pagehide', function () {"
            "  localStorage.setItem('left', canvas.width + 'x' + canvas.height); });"
            "</script></body></html>",
            {{"Content-Type", "text/html"}});
    });
    std::unique_ptr<QWebEngineView> view(VexoWebPage::createView("probe", nullptr));
    view->resize(320, 240);
    view->show();
    auto *page = static_cast<VexoWebPage *>(view->page());
    QStringList finished;
    QObject::connect(page, &QWebEnginePage::loadFinished,
                     [&](bool ok) { finished << (ok ? page->url().path() : "failed"); });
    for (const char *path : {"/one.html", "/two.html"}) {
        SCOPED_TRACE(path);
        finished.clear();
        page->loadAfresh(QUrl(service.url(path)));
        ASSERT_TRUE(testenv::waitUntil([&] { return !finished.isEmpty(); }, 20000));
        EXPECT_EQ(finished, QStringList{path});
        EXPECT_EQ(testenv::evaluate(page, "reach").toString(), "undefined");
        // The renderer was put away for a moment after the load.
        EXPECT_TRUE(testenv::waitUntil(
            [&] { return testenv::evaluate(page, "freezes").toInt() >= 1; }, 10000));
    }
    // The page before had its picture let go as it was left.
    EXPECT_EQ(testenv::evaluate(page, "before").toString(), "0x0");
}

TEST(PlayerView, PlayOnTheVeetleTabAsksTheVeetleListAndStopKeepsTheChannel) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    int veetle = 0;
    QObject::connect(&w.player(), &PlayerRoom::veetlePlayRequested, [&] { ++veetle; });
    ASSERT_EQ(control<QTabWidget>(w, "PageControl1")->currentWidget(),
              control<QWidget>(w, "TabSheet2"));
    control<QPushButton>(w, "Play")->click();
    EXPECT_EQ(veetle, 1);
    EXPECT_TRUE(w.state().CurrentChannel.isEmpty());
}

TEST(PlayerView, TwoPlaybacksInQuickSuccessionBlameNothingOnTheSecond) {
    PlayerFixture p;
    TVexo_Main &w = p.w();
    p.fillList({"first", "second"});
    const qsizetype mark = p.loads.size();
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    w.player().playSelectedLine();
    control<QListWidget>(w, "chlist")->setCurrentRow(1);
    w.player().playSelectedLine();
    ASSERT_TRUE(p.loadedSince(mark, "name=second"));
    EXPECT_FALSE(p.log().contains("Err - Failed to load channel"));
    EXPECT_EQ(w.windowTitle(),
              "Tamsel Vexo Player - Watching \"Title of second\" broadcasted by second");
    EXPECT_EQ(w.state().CurrentChannel, "second");
}

TEST(PlayerView, TheLikePromptShowsOnlyWhileTheLikeImageWasNeverClicked) {
    PlayerFixture p;
    TVexo_Main &w = p.w();
    p.fillList({"one"});
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    QList<QWidget *> hinted;
    w.stage().setLikeHint([&](QWidget *control) { hinted << control; });
    w.stage().setCoin([] { return true; });
    w.config().WriteBoolean(ConfigKeys::FacebookClick, false);
    w.player().playSelectedLine();
    EXPECT_EQ(hinted, QList<QWidget *>{control<QLabel>(w, "JvImage5")});
    w.config().WriteBoolean(ConfigKeys::FacebookClick, true);
    w.player().playSelectedLine();
    w.stage().setCoin([] { return false; });
    w.config().WriteBoolean(ConfigKeys::FacebookClick, false);
    w.player().playSelectedLine();
    EXPECT_EQ(hinted.size(), 1);
}

// The like prompt says its hint by the like image and leaves the pointer
// where the user has it; the user's next click does not take the hint away; with the window
// minimised (a media key while the user works elsewhere) it says nothing.
TEST(PlayerView, TheLikeHintShowsAtTheImageAndLeavesThePointerAlone) {
    PlayerFixture p;
    TVexo_Main &w = p.w();
    p.fillList({"one"});
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    w.config().WriteBoolean(ConfigKeys::FacebookClick, false);
    w.stage().setCoin([] { return true; });
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const QPoint userPointer(3, 3);
    QCursor::setPos(userPointer);
    const auto hint = [&]() -> QWidget * {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible())
                return top;
        auto *own = w.findChild<QLabel *>(QStringLiteral("controlHint"));
        return own && own->isVisible() ? own : nullptr;
    };
    const auto text = [&] {
        if (auto *label = qobject_cast<QLabel *>(hint()))
            return label->text();
        return QToolTip::text();
    };

    w.player().playSelectedLine();
    // The user goes on: a click in the list.
    QTest::mouseClick(control<QListWidget>(w, "chlist")->viewport(), Qt::LeftButton, {},
                      QPoint(5, 5));
    QTest::qWait(400);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(text(), "Like us on Facebook");
    EXPECT_EQ(QCursor::pos(), userPointer);
    const QRect image(control<QLabel>(w, "JvImage5")->mapToGlobal(QPoint(0, 0)),
                      control<QLabel>(w, "JvImage5")->size());
    const QRect shown(hint()->mapToGlobal(QPoint(0, 0)), hint()->size());
    EXPECT_TRUE(image.adjusted(-4, -4, 60, 40).contains(shown.topLeft()))
        << shown.x() << "," << shown.y() << " by the image at " << image.x() << "," << image.y();
    EXPECT_FALSE(shown.intersects(image)) << "the hint covers the image";

    control<QFrame>(w, "Panel6")->hide(); // the cover goes: the hint with it
    EXPECT_TRUE(testenv::waitUntil([&] { return hint() == nullptr; }));
    w.showMinimized();
    w.player().playSelectedLine();
    control<QFrame>(w, "Panel6")->show();
    QTest::qWait(200);
    EXPECT_EQ(hint(), nullptr);
    EXPECT_EQ(QCursor::pos(), userPointer);
}

namespace {

// The text of the page in the player view.
QString shownText(TVexo_Main &w) {
    return testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                             "document.body ? document.body.innerText : ''")
        .toString();
}

} // namespace

TEST(PlayerView, ADeadRendererEndsOnTheFailurePageAndPlayTriesTheChannelAgain) {
    PlayerFixture p;
    TVexo_Main &w = p.w();
    p.fillList({"one", "two"});
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    qsizetype mark = p.loads.size();
    w.player().playSelectedLine();
    ASSERT_TRUE(p.loadedSince(mark, "name=one"));
    const qint64 pid = control<QWebEngineView>(w, "WebBrowser1")->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);

    // Noticed, logged, the caption put back, and our own page in place of a
    // black picture.
    QString text;
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            text = shownText(w);
            return text.contains("This channel could not be loaded.");
        },
        20000))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Title of one")) << text.toStdString();
    EXPECT_TRUE(text.contains("Press Play or choose another channel to try again."));
    EXPECT_TRUE(p.log().contains("Err - The player view's renderer was killed (exit code"))
        << p.log().constData();
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player");
    EXPECT_TRUE(control<QFrame>(w, "Panel6")->isHidden());

    // Play, with the Veetle page in front, tries the channel that failed.
    ASSERT_EQ(control<QTabWidget>(w, "PageControl1")->currentWidget(),
              control<QWidget>(w, "TabSheet2"));
    int veetle = 0;
    QObject::connect(&w.player(), &PlayerRoom::veetlePlayRequested, &w, [&] { ++veetle; });
    mark = p.loads.size();
    control<QPushButton>(w, "Play")->click();
    ASSERT_TRUE(p.loadedSince(mark, "name=one"));
    EXPECT_EQ(veetle, 0);
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player - Watching \"Title of one\" broadcasted by one");
    EXPECT_TRUE(shownText(w).contains("page"));
    // Once a page plays again, Play is the list's again.
    control<QPushButton>(w, "Play")->click();
    EXPECT_EQ(veetle, 1);

    // And any other channel plays.
    control<QListWidget>(w, "chlist")->setCurrentRow(1);
    mark = p.loads.size();
    w.player().playSelectedLine();
    ASSERT_TRUE(p.loadedSince(mark, "name=two"));
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player - Watching \"Title of two\" broadcasted by two");
}

TEST(PlayerView, APageThatDoesNotLoadInTimeEndsOnTheFailurePage) {
    // The first embed page drips a byte a second; the ones after it answer.
    loopback::Server service;
    int embeds = 0;
    service.setHandler([&](const loopback::Request &r) {
        if (r.requestLine.startsWith("GET /tv_vexo.php") && embeds++ == 0) {
            loopback::Reply drip;
            drip.pieces << loopback::Piece{0, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                              "Content-Length: 200\r\nConnection: close\r\n\r\n"};
            for (int i = 0; i < 200; ++i)
                drip.pieces << loopback::Piece{1000, "<"};
            return drip;
        }
        return loopback::simple(200, "OK", "<html><body>page</body></html>",
                                {{"Content-Type", "text/html"}});
    });
    MainWindowFixture f;
    f.addresses.set("ServiceBase", service.url(""));
    f.addresses.set("ServiceDomain", AddressTable::hostOf(service.url("")));
    f.writeConfig("    <LogFile>TRUE</LogFile>\r\n    <FacebookClick>TRUE</FacebookClick>\r\n");
    ResetLogForNewRun();
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    w.player().setPageDeadline(2000);
    JustinChannel c;
    c.setName("slow");
    c.setTitle("A slow channel");
    w.state().JustinChannels.append(c);
    control<QListWidget>(w, "chlist")->addItem(c.Title());
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    w.player().playSelectedLine();
    ASSERT_TRUE(
        testenv::waitUntil([&] { return !control<QFrame>(w, "Panel6")->isHidden(); }, 5000));
    QString text;
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            text = shownText(w);
            return text.contains("This channel could not be loaded.");
        },
        15000))
        << text.toStdString();
    EXPECT_TRUE(text.contains("A slow channel"));
    const QByteArray log = f.home.read("VexoPlayer.log");
    EXPECT_TRUE(
        log.contains("Err - Page not loaded after 2 s: " + service.url("/tv_vexo.php").toLatin1()))
        << log.constData();
    EXPECT_TRUE(log.contains("Err - Failed to load channel:A slow channel"));
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player");
    EXPECT_TRUE(control<QFrame>(w, "Panel6")->isHidden());
    // Play tries it again, and this time it answers.
    control<QPushButton>(w, "Play")->click();
    ASSERT_TRUE(testenv::waitUntil([&] { return shownText(w) == "page"; }, 15000));
    EXPECT_EQ(embeds, 2);
    EXPECT_EQ(w.windowTitle(),
              "Tamsel Vexo Player - Watching \"A slow channel\" broadcasted by slow");
    SetLogEnabled(false);
}

// The cover hides a page while it loads: once the channel's picture is on
// show there is nothing to hide, and it goes; a page without one keeps it
// until its time. The classic setting keeps the full time.
TEST(PlayerView, TheCoverGoesWhenThePictureShowsAndAtTheLatestAtItsTime) {
    // Each channel's embed page, by its name.
    const auto painting = [](const char *style, const char *paint) {
        return QByteArray("<html><body style='margin:0'><canvas id='c' style='") + style +
               "'></canvas><script>var c = document.getElementById('c');"
               "c.width = 320; c.height = 240;"
               "(function draw() { var x = c.getContext('2d');" +
               paint + " requestAnimationFrame(draw); })();</script></body></html>";
    };
    const QByteArray full = "display:block;width:100vw;height:100vh";
    const std::map<QByteArray, QByteArray> pages = {
        {"painting", painting(full, "x.fillStyle = '#0a0'; x.fillRect(0, 0, 320, 240);")},
        {"blankcanvas", painting(full, "")},
        {"thumbnail",
         painting("display:block;width:60px;height:40px", "x.fillRect(0, 0, 320, 240);")},
        {"hidden", painting(full.constData() + QByteArray(";visibility:hidden"),
                            "x.fillRect(0, 0, 320, 240);")},
        {"nothing", "<html><body>text only</body></html>"},
    };
    const struct {
        const char *name;
        bool classic;
        bool goesEarly;
    } cases[] = {
        {"painting", false, true}, {"blankcanvas", false, false}, {"thumbnail", false, false},
        {"hidden", false, false},  {"nothing", false, false},     {"painting", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.classic ? " (classic)" : ""));
        loopback::Server service;
        service.setHandler([&pages](const loopback::Request &r) {
            for (const auto &[name, html] : pages)
                if (r.requestLine.contains("&name=" + name + " "))
                    return loopback::simple(200, "OK", html, {{"Content-Type", "text/html"}});
            return loopback::simple(200, "OK", "<html><body></body></html>",
                                    {{"Content-Type", "text/html"}});
        });
        MainWindowFixture f;
        f.addresses.set("ServiceBase", service.url(""));
        f.addresses.set("ServiceDomain", AddressTable::hostOf(service.url("")));
        f.writeConfig(QByteArray("    <FacebookClick>TRUE</FacebookClick>\r\n") +
                      (c.classic ? "    <ClassicCover>TRUE</ClassicCover>\r\n" : ""));
        TVexo_Main &w = f.createAndShow();
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
        int shown = 0;
        QObject::connect(&w.stage(), &PlayerStage::pictureShown, &w, [&] { ++shown; });
        bool loaded = false;
        QObject::connect(
            control<QWebEngineView>(w, "WebBrowser1")->page(), &QWebEnginePage::loadingChanged, &w,
            [&](const QWebEngineLoadingInfo &info) {
                loaded = loaded || (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus &&
                                    info.url().path() == "/tv_vexo.php");
            });
        control<QFrame>(w, "AdPanel")->show();
        w.player().playJustinChannel(QString::fromLatin1(c.name));
        ASSERT_TRUE(testenv::waitUntil([&] { return loaded; }, 20000));
        // Up to its time, the cover stays for whatever has nothing to show.
        EXPECT_EQ(control<QTimer>(w, "load_panel")->interval(), 6000);
        if (c.goesEarly) {
            EXPECT_TRUE(
                testenv::waitUntil([&] { return control<QFrame>(w, "Panel6")->isHidden(); }, 5000));
            EXPECT_EQ(shown, 1);
            EXPECT_TRUE(control<QFrame>(w, "AdPanel")->isHidden());
            EXPECT_FALSE(control<QTimer>(w, "load_panel")->isActive());
            continue;
        }
        // The page has drawn what it draws, a few frames of it.
        ASSERT_TRUE(testenv::waitUntil(
            [&] {
                return testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                                         "document.readyState") == QVariant("complete");
            },
            5000));
        testenv::waitUntil([] { return false; }, 300);
        EXPECT_FALSE(control<QFrame>(w, "Panel6")->isHidden());
        EXPECT_TRUE(control<QTimer>(w, "load_panel")->isActive());
        EXPECT_EQ(shown, 0);
        // Its time comes: the cover and the strip go (what the timer runs).
        w.stage().uncover();
        EXPECT_TRUE(control<QFrame>(w, "Panel6")->isHidden());
        EXPECT_TRUE(control<QFrame>(w, "AdPanel")->isHidden());
    }
}

// A blank page and a preview are themselves what shows: the cover goes once
// they have drawn, not half a second later.
TEST(PlayerView, TheBlankPageAndAPreviewUncoverOnceDrawn) {
    PlayerFixture p;
    TVexo_Main &w = p.w();
    for (const char *id : {"AA", "BB", "CC"}) {
        VeetleChannel c;
        c.channelId = id;
        c.title = QStringLiteral("Channel ") + id;
        w.state().VeetleChannels.append(c);
    }
    for (const QString &page : {QStringLiteral("stop"), QStringLiteral("preview")}) {
        SCOPED_TRACE(page.toStdString());
        // Up, as while a channel loads.
        w.stage().cover();
        int shown = 0;
        auto link = QObject::connect(&w.stage(), &PlayerStage::pictureShown, &w, [&] { ++shown; });
        if (page == "stop")
            w.player().stop();
        else
            w.promo().showVeetleTopChannels();
        EXPECT_TRUE(testenv::waitUntil([&] { return shown == 1; }, 5000));
        EXPECT_TRUE(control<QFrame>(w, "Panel6")->isHidden());
        EXPECT_FALSE(control<QTimer>(w, "load_panel")->isActive());
        QObject::disconnect(link);
    }
}

// Nothing in the player goes back a page: a view keeps no history of the
// pages it passed, which an evening of zapping would pile up.
TEST(PlayerView, TheViewsKeepNoHistoryOfThePagesTheyPassed) {
    PlayerFixture p;
    TVexo_Main &w = p.w();
    p.fillList({"one", "two", "three", "four", "five"});
    for (int row = 0; row < 5; ++row) {
        const qsizetype mark = p.loads.size();
        control<QListWidget>(w, "chlist")->setCurrentRow(row);
        w.player().playSelectedLine();
        ASSERT_TRUE(p.loadedSince(mark, "name=" + w.state().JustinChannels.at(row).Name()));
    }
    // The page shown and, at most, the one it was reached from.
    EXPECT_LE(control<QWebEngineView>(w, "WebBrowser1")->page()->history()->count(), 2);
}
