// What a hostile page gets from the three web views (player, chat,
// advertisement): no further than an ordinary browser tab would.
#include "main_window_fixture.h"

#include "player/player_stage.h"

#include "core/log.h"
#include "player/player_room.h"
#include "player/vexo_web_page.h"

#include "loopback_http_server.h"
#include "web_eval.h"

#include <QFile>
#include <QMap>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// The product's pages, the Justin.tv chat pages, the Veetle site and the ad
// host on one server of the test's own; every other site is `elsewhere`,
// which no view may ever reach.
struct HostileFixture {
    // Both servers are declared before the window's fixture, so they are destroyed after it and
    // stay up as long as the views exist.
    loopback::Server service;
    loopback::Server elsewhere;
    MainWindowFixture f;
    QMap<QByteArray, QByteArray> pages; // path -> HTML
    QStringList refusedWindows;

    HostileFixture() {
        // The handler looks into pages at each request, so a test can add its HTML after the
        // window is up. A path that is not listed gets a plain page with status 200, not an error.
        service.setHandler([this](const loopback::Request &r) {
            // Takes the second word of the request line and drops the query: "GET
            // /justin/chat/embed?channel=x HTTP/1.1" becomes "/justin/chat/embed".
            const QByteArray path = r.requestLine.split(' ').value(1).split('?').first();
            if (path == "/auth")
                return loopback::simple(401, "Unauthorized", "",
                                        {{"WWW-Authenticate", "Basic realm=\"vexo\""}});
            if (path.startsWith("/veetle/download.php/"))
                return loopback::simple(
                    200, "OK", "payload of the download",
                    {{"Content-Type", "application/octet-stream"},
                     {"Content-Disposition", "attachment; filename=setup.bin"}});
            return loopback::simple(200, "OK", pages.value(path, "<html><body>page</body></html>"),
                                    {{"Content-Type", "text/html; charset=utf-8"}});
        });
        // This server answers normally, so a navigation that got through would succeed and show up
        // in its list of requests.
        elsewhere.reply(loopback::simple(200, "OK", "<html><body>elsewhere</body></html>",
                                         {{"Content-Type", "text/html"}}));
        const QString base = service.url("");
        const QString host = AddressTable::hostOf(base);
        // The values all derive from the one server's address, with the sites kept apart by path.
        // They have to be set before createAndShow builds the window.
        for (const auto &[name, value] : std::initializer_list<std::pair<const char *, QString>>{
                 {"ServiceBase", base},
                 {"ServiceDomain", host},
                 {"JustinSiteBase", base + "/justin"},
                 {"VeetleSiteBase", base + "/veetle"},
                 {"FlashPlayerDomain", host},
                 {"AdPageUrl", base + "/ads.vexo.com/vexo_ad.html"},
             })
            f.addresses.set(name, value);
        f.writeConfig("    <LogFile>TRUE</LogFile>\r\n    <FacebookClick>TRUE</FacebookClick>\r\n");
        ResetLogForNewRun();
        TVexo_Main &w = f.createAndShow();
        w.Timer_play->stop();
        w.timer_veetle_load->stop();
        w.stage().setCoin([] { return false; });
        // The cast is unchecked: each of the three views must carry a VexoWebPage. Refusals from
        // all of them land in the one list, in the order they come.
        for (QWebEngineView *view : views())
            QObject::connect(static_cast<VexoWebPage *>(view->page()), &VexoWebPage::windowRefused,
                             &w, [this](const QString &url) { refusedWindows << url; });
    }
    ~HostileFixture() {
        SetLogEnabled(false);
        // The chooser is static and would outlast the fixture, while a test's chooser refers to
        // that test's local variables.
        VexoWebPage::setSaveChooser({});
    }
    TVexo_Main &w() { return *f.window; }
    // The order matters: the test for new windows pairs this list with its addresses by index.
    QList<QWebEngineView *> views() { return {w().WebBrowser1, w().WebBrowser2, w().AdBrowser}; }
    QByteArray log() const { return f.home.read("VexoPlayer.log"); }
    // Waits up to 10 seconds. The line end is part of the search, so a longer address with the
    // same beginning does not match, while whatever stands before the text is ignored. An equal
    // line logged earlier also satisfies it.
    bool logHas(const QString &line) {
        return testenv::waitUntil([&] { return log().contains(line.toUtf8() + "\r\n"); }, 10000);
    }
    // Loads `url` into `view` and waits until it has arrived.
    bool open(QWebEngineView *view, const QString &url) {
        bool done = false;
        const auto c =
            QObject::connect(view->page(), &QWebEnginePage::loadingChanged, view,
                             [&](const QWebEngineLoadingInfo &info) {
                                 // The whole address is compared, so the end of another load still
                                 // under way in this view does not count.
                                 if (info.url() == QUrl(url) &&
                                     info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
                                     done = true;
                             });
        view->setUrl(QUrl(url));
        const bool ok = testenv::waitUntil([&] { return done; }, 20000);
        // The slot refers to the local variable done, so it has to be disconnected before the
        // function returns.
        QObject::disconnect(c);
        return ok;
    }
    // Clicks the element `id` through the page's own script.
    void click(QWebEngineView *view, const QString &id) {
        // The script runs asynchronously and this returns at once, so callers must wait for an
        // effect of the click before checking anything.
        view->page()->runJavaScript(
            QStringLiteral("document.getElementById('%1').click();").arg(id));
    }
    // A click of the user's: real mouse events on the view's renderer.
    static void mouseClick(QWebEngineView *view, QPoint at) {
        // The view hands its input to a child widget, its focus proxy; the events go straight to
        // that one.
        QWidget *renderer = view->focusProxy();
        // The press names the left button as held and the release below names none, as Qt reports
        // a real click.
        QMouseEvent press(QEvent::MouseButtonPress, at, renderer->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, renderer->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(renderer, &press);
        QCoreApplication::sendEvent(renderer, &release);
    }
};

// Builds one anchor per pair. The href is escaped for &, <, > and double quotes, but it stands in
// single quotes, so it must not contain one; the id goes in unescaped.
QByteArray linkPage(const QList<QPair<QString, QString>> &links) {
    QByteArray html = "<html><body>";
    for (const auto &[id, href] : links)
        html += "<a id='" + id.toUtf8() + "' href='" + href.toHtmlEscaped().toUtf8() + "'>" +
                id.toUtf8() + "</a> ";
    return html + "</body></html>";
}

} // namespace

TEST(HostilePage, AnAddressThatOnlyMentionsAnAllowedSiteGetsNowhere) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    const QString other = QStringLiteral("http://127.0.0.1:%1").arg(h.elsewhere.port());
    const QString host = AddressTable::hostOf(h.service.url(""));
    // Each address leads to the other server and only carries, in its query, a text that belongs
    // to an allowed page or a command. A filter that searched the whole address for such a text
    // would let it pass.
    const QList<QPair<QString, QString>> links = {
        {"blank", other + "/evil?x=about:blank"},
        {"service", other + "/evil?u=" + host},
        {"flash", other + "/evil?f=" + host + "/flashplayer/"},
        {"command", other + "/evil?j=javascript:VEETLE.Bootstrap.x"},
        {"trouble", other + "/evil?t=" + host + "/vexo_trouble.html"},
        {"veetle", other + "/evil?v=" + host + "/veetle/index.php/channel/view#x"},
        {"scheme", other + "/?u=vexo://evil"},
    };
    h.pages["/links.html"] = linkPage(links);
    ASSERT_TRUE(h.open(w.WebBrowser1, h.service.url("/links.html")));
    w.load_panelTimer(); // the cover of the links page itself goes
    for (const auto &[id, href] : links) {
        SCOPED_TRACE(id.toStdString());
        h.click(w.WebBrowser1, id);
        // Cancelled and logged like any foreign address, and nothing of the
        // product's own page happens: no cover, no channel.
        EXPECT_TRUE(h.logHas("true " + href));
        // These two checks expect that nothing happened, so they mean something only after the log
        // line has shown that the click was handled.
        EXPECT_FALSE(w.Panel6->isVisible());
        EXPECT_TRUE(w.state().CurrentChannel.isEmpty());
    }
    // After all the clicks the view must still be on the page it started from.
    EXPECT_TRUE(w.WebBrowser1->url().toString().endsWith("/links.html"));

    // The chat view keeps to its chat pages the same way.
    h.pages["/justin/chat/embed"] =
        linkPage({{"out", other + "/?u=" + h.service.url("/blank2.html")}});
    ASSERT_TRUE(h.open(w.WebBrowser2, h.service.url("/justin/chat/embed?channel=x")));
    bool filtered = false;
    // Connected once the chat page has loaded, so the slot sees the click's navigation and not the
    // allowed one before it.
    QObject::connect(static_cast<VexoWebPage *>(w.WebBrowser2->page()),
                     &VexoWebPage::navigationFiltered, &w, [&](const QString &url, bool allowed) {
                         filtered = url.startsWith(other);
                         EXPECT_FALSE(allowed);
                     });
    h.click(w.WebBrowser2, "out");
    EXPECT_TRUE(testenv::waitUntil([&] { return filtered; }));
    // Covers both views at once. The message is put together only when the check fails, so first()
    // is not called on an empty list.
    EXPECT_TRUE(h.elsewhere.requests().isEmpty())
        << h.elsewhere.requests().first().requestLine.toStdString();
}

TEST(HostilePage, NewWindowsAndDroppedAddressesAreLoggedAndOpenNothing) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    const QString other = QStringLiteral("http://127.0.0.1:%1").arg(h.elsewhere.port());
    const QByteArray page = "<html><body style='margin:0'>"
                            "<button id='opener' style='width:300px;height:100px'"
                            " onclick=\"window.byClick = window.open('" +
                            other.toUtf8() +
                            "/clicked');\">open</button><br>"
                            "<a id='blank' target='_blank' href='" +
                            other.toUtf8() +
                            "/blank'>blank</a>"
                            "<a id='named' target='somewhere' href='" +
                            other.toUtf8() +
                            "/named'>named</a>"
                            "<a id='js' href='javascript:document.title=\"ran\"'>js</a>"
                            "<a id='file' href='file:///etc/passwd'>file</a>"
                            "<a id='data' href='data:text/html,hi'>data</a>"
                            "<a id='source' href='view-source:" +
                            other.toUtf8() + "/'>source</a></body></html>";
    // The same HTML is served under three paths, so each view gets it from an address of its own
    // kind.
    h.pages["/windows.html"] = page;
    h.pages["/justin/chat/embed"] = page;
    h.pages["/ads.vexo.com/vexo_ad.html"] = page;
    const QString urls[] = {h.service.url("/windows.html"),
                            h.service.url("/justin/chat/embed?channel=x"),
                            h.service.url("/ads.vexo.com/vexo_ad.html")};
    for (int i = 0; i < 3; ++i) {
        QWebEngineView *view = h.views()[i];
        SCOPED_TRACE(view->objectName().toStdString());
        ASSERT_TRUE(h.open(view, urls[i]));
        // Drops what the view before has left, since the count of 3 below is meant for this view
        // alone.
        h.refusedWindows.clear();
        const QString opened = other + QStringLiteral("/opened%1").arg(i);
        // The script itself must see the refusal: window.open returns null to it.
        EXPECT_EQ(testenv::evaluate(view->page(), "window.open('" + opened + "') === null"),
                  QVariant(true));
        h.click(view, "blank");
        h.click(view, "named");
        // Three refusals are due: the window.open call and the two links with a target. The
        // comparison that follows also fixes their order.
        ASSERT_TRUE(testenv::waitUntil([&] { return h.refusedWindows.size() == 3; }))
            << h.refusedWindows.join(' ');
        EXPECT_EQ(h.refusedWindows, (QStringList{opened, other + "/blank", other + "/named"}));
        for (const QString &url : h.refusedWindows)
            EXPECT_TRUE(h.logHas("true " + url)) << url;
    }

    // A click of the user's gets no window either.
    ASSERT_TRUE(h.open(w.WebBrowser1, urls[0]));
    // The renderer takes clicks once it has shown the page.
    EXPECT_TRUE(testenv::waitUntil([&] {
        // The click is repeated on each round until the page reacts. With no margin on the body,
        // the point 50, 50 lies inside the 300 by 100 button.
        h.mouseClick(w.WebBrowser1, QPoint(50, 50));
        // Asks whether the variable exists, not for its value: a refused window leaves it null,
        // which would look the same as no click yet.
        return testenv::evaluate(w.WebBrowser1->page(), "'byClick' in window").toBool();
    }));
    EXPECT_TRUE(h.logHas("true " + other + "/clicked"));
    EXPECT_EQ(testenv::evaluate(w.WebBrowser1->page(), "window.byClick === null"), QVariant(true));

    // Addresses the engine drops reach the player view's filter and its log.
    for (const char *id : {"js", "file", "data", "source"})
        h.click(w.WebBrowser1, id);
    // These addresses must appear in the log in full, with the same "true" in front as the refused
    // links.
    for (const QString &line :
         {QStringLiteral("true javascript:document.title=\"ran\""),
          QStringLiteral("true file:///etc/passwd"), QStringLiteral("true data:text/html,hi"),
          "true view-source:" + other + "/"})
        EXPECT_TRUE(h.logHas(line)) << line;
    // The javascript link would have set this title had it run.
    EXPECT_NE(w.WebBrowser1->title(), "ran");
    EXPECT_TRUE(w.WebBrowser1->url().toString().endsWith("/windows.html"));
    EXPECT_TRUE(h.elsewhere.requests().isEmpty())
        << h.elsewhere.requests().first().requestLine.toStdString();
}

TEST(HostilePage, ARequestForCredentialsIsCancelledAtTheFirstAnswer) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    bool finished = false;
    QObject::connect(w.WebBrowser1->page(), &QWebEnginePage::loadingChanged, &w,
                     [&](const QWebEngineLoadingInfo &info) {
                         // Any status but the start ends the wait, because the test does not
                         // depend on how the engine reports a cancelled request.
                         if (info.url().path() == "/auth" &&
                             info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                             finished = true;
                     });
    w.WebBrowser1->setUrl(QUrl(h.service.url("/auth")));
    ASSERT_TRUE(testenv::waitUntil([&] { return finished; }, 20000));
    int asked = 0;
    for (const loopback::Request &r : h.service.requests())
        asked += r.requestLine.startsWith("GET /auth ");
    EXPECT_EQ(asked, 1);
}

TEST(HostilePage, PermissionRequestsAreRefusedAtOnce) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    ASSERT_TRUE(h.open(w.WebBrowser1, h.service.url("/permissions.html")));
    // Each of the three requests adds one entry to answers whether it is granted or refused, so a
    // request left hanging shows up as a missing entry.
    w.WebBrowser1->page()->runJavaScript(
        "window.answers = [];"
        "navigator.geolocation.getCurrentPosition("
        "  function () { answers.push('position'); }, function () { answers.push('no position'); "
        "});"
        "Notification.requestPermission().then(function (r) { answers.push('notification ' + r); "
        "});"
        "navigator.mediaDevices.getUserMedia({audio: true, video: true}).then("
        "  function () { answers.push('devices'); }, function () { answers.push('no devices'); "
        "});");
    QVariant answers;
    EXPECT_TRUE(testenv::waitUntil(
        [&] {
            // The answers can come in any order, so they are sorted before joining. Two commas
            // mean that all three are there.
            answers = testenv::evaluate(w.WebBrowser1->page(), "answers.slice().sort().join()");
            return answers.toString().count(',') == 2;
        },
        10000));
    EXPECT_EQ(answers.toString(), "no devices,no position,notification denied");
}

TEST(HostilePage, ADownloadTheFilterLetsThroughIsOfferedAndSaved) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    QTemporaryDir downloads;
    QStringList suggested;
    QString answer = downloads.filePath("kept.bin");
    // Stands in for the file dialog. It reads answer at the time of the call, so the test can
    // change the reply between two downloads.
    VexoWebPage::setSaveChooser([&](QWidget *parent, const QString &path) {
        EXPECT_EQ(parent, &w);
        suggested << path;
        return answer;
    });
    // The address lies under the Veetle site's path, and the server answers it with an attachment
    // instead of a page.
    h.pages["/links.html"] = linkPage({{"get", h.service.url("/veetle/download.php/setup")}});
    ASSERT_TRUE(h.open(w.WebBrowser1, h.service.url("/links.html")));
    h.click(w.WebBrowser1, "get");
    // The file is read only after this line has appeared, when it has been written completely.
    ASSERT_TRUE(h.logHas("Inf - Download finished: " + downloads.filePath("kept.bin")));
    QFile kept(downloads.filePath("kept.bin"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "payload of the download");
    ASSERT_EQ(suggested.size(), 1);
    // The suggested name comes from the Content-Disposition header; the address itself ends in
    // just "setup".
    EXPECT_TRUE(suggested.first().endsWith("/setup.bin")) << suggested.first();
    EXPECT_TRUE(h.log().contains("Inf - Downloading " +
                                 h.service.url("/veetle/download.php/setup").toUtf8()));

    // Refused in the dialog: nothing is kept, and the log says so.
    answer.clear();
    // The second click needs the links page to be still in place: a download must not replace the
    // page it was started from.
    h.click(w.WebBrowser1, "get");
    EXPECT_TRUE(h.logHas("Inf - Download refused: " + h.service.url("/veetle/download.php/setup")));
    // The second attempt has left no file, not even a partial one, beside the first.
    EXPECT_EQ(QDir(downloads.path()).entryList(QDir::Files), QStringList{"kept.bin"});
}

TEST(HostilePage, AnApplicationLinkInTheAdStripLeavesTheStripAsItWas) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    h.pages["/ads.vexo.com/vexo_ad.html"] = "<html><body><p id='ad'>the advertisement</p>"
                                            "<a id='play' href='vexo://evil'>play</a><a id='page' "
                                            "href='pagev://2'>page</a></body></html>";
    const QString ad = h.service.url("/ads.vexo.com/vexo_ad.html");
    ASSERT_TRUE(h.open(w.AdBrowser, ad));
    h.click(w.AdBrowser, "play");
    EXPECT_TRUE(h.logHas("true vexo://evil"));
    // Sent by a script, the engine rewrites the address before anyone sees it.
    w.AdBrowser->page()->runJavaScript("location.href = 'pagev://2';");
    // Only the scheme is searched for, without a line end, since the rest of the address may
    // differ from what the script wrote.
    EXPECT_TRUE(testenv::waitUntil([&] { return h.log().contains("true pagev://"); }));
    EXPECT_EQ(w.AdBrowser->url().toString(), ad);
    // An unchanged address alone would not prove that the strip still shows its content, so the
    // text is read back too.
    EXPECT_EQ(testenv::evaluate(w.AdBrowser->page(), "document.getElementById('ad').textContent"),
              QVariant("the advertisement"));
    EXPECT_TRUE(w.state().CurrentChannel.isEmpty());
}
