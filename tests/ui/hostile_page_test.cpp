// What a hostile page gets from the three web views (player, chat,
// advertisement): no further than an ordinary browser tab would.
#include "hostile_fixture.h"
#include "player/player_stage.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

TEST(HostilePage, AnAddressThatOnlyMentionsAnAllowedSiteGetsNowhere) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    const QString other = QStringLiteral("http://127.0.0.1:%1").arg(h.elsewhere.port());
    const QString host = AddressTable::hostOf(h.service.url(""));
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
    ASSERT_TRUE(h.open(control<QWebEngineView>(w, "WebBrowser1"), h.service.url("/links.html")));
    w.stage().uncover(); // the cover of the links page itself goes
    for (const auto &[id, href] : links) {
        SCOPED_TRACE(id.toStdString());
        h.click(control<QWebEngineView>(w, "WebBrowser1"), id);
        // Cancelled and logged like any foreign address, and nothing of the
        // product's own page happens: no cover, no channel.
        EXPECT_TRUE(h.logHas("true " + href));
        EXPECT_FALSE(control<QFrame>(w, "Panel6")->isVisible());
        EXPECT_TRUE(w.state().CurrentChannel.isEmpty());
    }
    EXPECT_TRUE(
        control<QWebEngineView>(w, "WebBrowser1")->url().toString().endsWith("/links.html"));

    // The chat view keeps to its chat pages the same way.
    h.pages["/justin/chat/embed"] =
        linkPage({{"out", other + "/?u=" + h.service.url("/blank2.html")}});
    ASSERT_TRUE(h.open(control<QWebEngineView>(w, "WebBrowser2"),
                       h.service.url("/justin/chat/embed?channel=x")));
    bool filtered = false;
    QObject::connect(static_cast<VexoWebPage *>(control<QWebEngineView>(w, "WebBrowser2")->page()),
                     &VexoWebPage::navigationFiltered, &w, [&](const QString &url, bool allowed) {
                         filtered = url.startsWith(other);
                         EXPECT_FALSE(allowed);
                     });
    h.click(control<QWebEngineView>(w, "WebBrowser2"), "out");
    EXPECT_TRUE(testenv::waitUntil([&] { return filtered; }));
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
        h.refusedWindows.clear();
        const QString opened = other + QStringLiteral("/opened%1").arg(i);
        EXPECT_EQ(testenv::evaluate(view->page(), "window.open('" + opened + "') === null"),
                  QVariant(true));
        h.click(view, "blank");
        h.click(view, "named");
        ASSERT_TRUE(testenv::waitUntil([&] { return h.refusedWindows.size() == 3; }))
            << h.refusedWindows.join(' ');
        EXPECT_EQ(h.refusedWindows, (QStringList{opened, other + "/blank", other + "/named"}));
        for (const QString &url : h.refusedWindows)
            EXPECT_TRUE(h.logHas("true " + url)) << url;
    }

    // A click of the user's gets no window either.
    ASSERT_TRUE(h.open(control<QWebEngineView>(w, "WebBrowser1"), urls[0]));
    // The renderer takes clicks once it has shown the page.
    EXPECT_TRUE(testenv::waitUntil([&] {
        h.mouseClick(control<QWebEngineView>(w, "WebBrowser1"), QPoint(50, 50));
        return testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                                 "'byClick' in window")
            .toBool();
    }));
    EXPECT_TRUE(h.logHas("true " + other + "/clicked"));
    EXPECT_EQ(testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                                "window.byClick === null"),
              QVariant(true));

    // Addresses the engine drops reach the player view's filter and its log.
    for (const char *id : {"js", "file", "data", "source"})
        h.click(control<QWebEngineView>(w, "WebBrowser1"), id);
    for (const QString &line :
         {QStringLiteral("true javascript:document.title=\"ran\""),
          QStringLiteral("true file:///etc/passwd"), QStringLiteral("true data:text/html,hi"),
          "true view-source:" + other + "/"})
        EXPECT_TRUE(h.logHas(line)) << line;
    EXPECT_NE(control<QWebEngineView>(w, "WebBrowser1")->title(), "ran");
    EXPECT_TRUE(
        control<QWebEngineView>(w, "WebBrowser1")->url().toString().endsWith("/windows.html"));
    EXPECT_TRUE(h.elsewhere.requests().isEmpty())
        << h.elsewhere.requests().first().requestLine.toStdString();
}

TEST(HostilePage, ARequestForCredentialsIsCancelledAtTheFirstAnswer) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    bool finished = false;
    QObject::connect(control<QWebEngineView>(w, "WebBrowser1")->page(),
                     &QWebEnginePage::loadingChanged, &w, [&](const QWebEngineLoadingInfo &info) {
                         if (info.url().path() == "/auth" &&
                             info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                             finished = true;
                     });
    control<QWebEngineView>(w, "WebBrowser1")->setUrl(QUrl(h.service.url("/auth")));
    ASSERT_TRUE(testenv::waitUntil([&] { return finished; }, 20000));
    int asked = 0;
    for (const loopback::Request &r : h.service.requests())
        asked += r.requestLine.startsWith("GET /auth ");
    EXPECT_EQ(asked, 1);
}

TEST(HostilePage, PermissionRequestsAreRefusedAtOnce) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    ASSERT_TRUE(
        h.open(control<QWebEngineView>(w, "WebBrowser1"), h.service.url("/permissions.html")));
    control<QWebEngineView>(w, "WebBrowser1")
        ->page()
        ->runJavaScript(
            "window.answers = [];"
            "navigator.geolocation.getCurrentPosition("
            "  function () { answers.push('position'); }, function () { answers.push('no "
            "position'); "
            "});"
            "Notification.requestPermission().then(function (r) { answers.push('notification ' + "
            "r); "
            "});"
            "navigator.mediaDevices.getUserMedia({audio: true, video: true}).then("
            "  function () { answers.push('devices'); }, function () { answers.push('no devices'); "
            "});");
    QVariant answers;
    EXPECT_TRUE(testenv::waitUntil(
        [&] {
            answers = testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                                        "answers.slice().sort().join()");
            return answers.toString().count(',') == 2;
        },
        10000));
    EXPECT_EQ(answers.toString(), "no devices,no position,notification denied");
}

TEST(HostilePage, AnApplicationLinkInTheAdStripLeavesTheStripAsItWas) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    h.pages["/ads.vexo.com/vexo_ad.html"] = "<html><body><p id='ad'>the advertisement</p>"
                                            "<a id='play' href='vexo://evil'>play</a><a id='page' "
                                            "href='pagev://2'>page</a></body></html>";
    const QString ad = h.service.url("/ads.vexo.com/vexo_ad.html");
    ASSERT_TRUE(h.open(control<QWebEngineView>(w, "AdBrowser"), ad));
    h.click(control<QWebEngineView>(w, "AdBrowser"), "play");
    EXPECT_TRUE(h.logHas("true vexo://evil"));
    // Sent by a script, the engine rewrites the address before anyone sees it.
    control<QWebEngineView>(w, "AdBrowser")->page()->runJavaScript("location.href = 'pagev://2';");
    EXPECT_TRUE(testenv::waitUntil([&] { return h.log().contains("true pagev://"); }));
    EXPECT_EQ(control<QWebEngineView>(w, "AdBrowser")->url().toString(), ad);
    EXPECT_EQ(testenv::evaluate(control<QWebEngineView>(w, "AdBrowser")->page(),
                                "document.getElementById('ad').textContent"),
              QVariant("the advertisement"));
    EXPECT_TRUE(w.state().CurrentChannel.isEmpty());
}

namespace {

// Stands in for the desktop's handlers of the schemes no page of ours uses.
class DesktopHandlers : public QObject {
    Q_OBJECT
public:
    explicit DesktopHandlers(const QStringList &schemes) : schemes_(schemes) {
        for (const QString &scheme : schemes_)
            QDesktopServices::setUrlHandler(scheme, this, "handle");
    }
    ~DesktopHandlers() override {
        for (const QString &scheme : schemes_)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> handed;

public slots:
    void handle(const QUrl &url) { handed << url; }

private:
    QStringList schemes_;
};

// Closes every modal box that shows, and keeps its class.
struct ModalWatch {
    QStringList boxes;
    QTimer timer;
    ModalWatch() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                boxes << box->metaObject()->className();
                box->close();
            }
        });
        timer.start(10);
    }
};

} // namespace

TEST(HostilePage, TheAdStripHandsNoLinkOfAnotherSchemeToTheDesktop) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    h.showEveryView();
    const QStringList links = {
        "smb://server/share",     "mailto:someone@example.com", "tel:+40123",
        "irc://irc.example/chan", "ssh://host.example",         "sftp://host.example/f",
        "ftp://host.example/f",   "news:comp.lang.c",           "magnet:?xt=urn:btih:abc",
        "made-up-scheme:x"};
    QStringList schemes;
    QList<QPair<QString, QString>> ids;
    for (const QString &link : links) {
        schemes << QUrl(link).scheme();
        ids.append({QStringLiteral("l%1").arg(ids.size()), link});
    }
    DesktopHandlers desktop(schemes);
    h.pages["/ads.vexo.com/vexo_ad.html"] =
        "<p id='ad' style='margin:0'>the advertisement</p>" + linkPage(ids);
    const QString ad = h.service.url("/ads.vexo.com/vexo_ad.html");
    ASSERT_TRUE(h.open(control<QWebEngineView>(w, "AdBrowser"), ad));
    for (const auto &[id, link] : ids) {
        SCOPED_TRACE(link.toStdString());
        // One click of the user's on the link: refused and logged, and the
        // desktop hears nothing.
        EXPECT_TRUE(h.userClick(control<QWebEngineView>(w, "AdBrowser"), id, [&, link = link] {
            return h.log().contains(("true " + link).toUtf8()) || !desktop.handed.isEmpty();
        }));
        EXPECT_TRUE(desktop.handed.isEmpty()) << desktop.handed.first().toString().toStdString();
        desktop.handed.clear();
    }
    EXPECT_EQ(control<QWebEngineView>(w, "AdBrowser")->url().toString(), ad);
}

TEST(HostilePage, NoPagePutsABoxOverThePlayer) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    h.showEveryView();
    ModalWatch modal;
    const QByteArray dialogs = "<html><body><script>window.answers = [];"
                               "for (var i = 0; i < 20; ++i) { alert('a' + i);"
                               " answers.push(confirm('c')); answers.push(prompt('p', 'd')); }"
                               "window.done = true;</script></body></html>";
    h.pages["/dialogs.html"] = dialogs;
    h.pages["/justin/chat/embed"] = dialogs;
    h.pages["/ads.vexo.com/vexo_ad2.html"] = dialogs;
    h.pages["/vexo_trouble.html"] = dialogs;
    const QString urls[] = {h.service.url("/dialogs.html"),
                            h.service.url("/justin/chat/embed?channel=x"),
                            h.service.url("/ads.vexo.com/vexo_ad2.html")};
    const auto finished = [&](QWebEngineView *view) {
        return testenv::waitUntil(
            [&] { return testenv::evaluate(view->page(), "window.done === true").toBool(); });
    };
    const auto answeredNo = [&](QWebEngineView *view) {
        return testenv::evaluate(view->page(),
                                 "answers.length === 40 && answers.every("
                                 "function (a) { return a === false || a === null; })");
    };
    for (int v = 0; v < 3; ++v) {
        QWebEngineView *view = h.views()[v];
        SCOPED_TRACE(view->objectName().toStdString());
        ASSERT_TRUE(h.open(view, urls[v]));
        EXPECT_TRUE(finished(view));
        EXPECT_EQ(answeredNo(view), QVariant(true));
        EXPECT_EQ(h.logCount("Inf - Script dialogs refused: " + urls[v] + "\r\n"), 1);
    }
    // The troubleshooting page too, once it is the page shown: the one before
    // had finished its dialogs already.
    control<QPushButton>(w, "Button6")->click();
    ASSERT_TRUE(testenv::waitUntil([&] {
        return control<QWebEngineView>(w, "WebBrowser1")->url().path() == "/vexo_trouble.html" &&
               h.logCount("Inf - Script dialogs refused: " + h.service.url("/vexo_trouble.html")) ==
                   1;
    }));
    EXPECT_TRUE(finished(control<QWebEngineView>(w, "WebBrowser1")));
    EXPECT_EQ(answeredNo(control<QWebEngineView>(w, "WebBrowser1")), QVariant(true));
    EXPECT_TRUE(modal.boxes.isEmpty()) << modal.boxes.join(' ').toStdString();

    // A page that wants to be asked before it is left, after a click of the
    // user's (without one the engine asks nothing): left, unasked.
    h.pages["/stay.html"] = "<html><body style='margin:0'><div id='pad' style='width:300px;"
                            "height:40px'>pad</div><script>"
                            "document.addEventListener('mousedown', function () {"
                            " window.clicked = true; });"
                            "window.onbeforeunload = function (e) { e.preventDefault();"
                            " e.returnValue = 'stay'; return 'stay'; };</script></body></html>";
    h.pages["/justin/chat/embed"] = h.pages["/stay.html"];
    const QString stays[] = {h.service.url("/stay.html"),
                             h.service.url("/justin/chat/embed?channel=stay")};
    for (int v = 0; v < 2; ++v) {
        QWebEngineView *view = h.views()[v];
        SCOPED_TRACE(view->objectName().toStdString());
        ASSERT_TRUE(h.open(view, stays[v]));
        ASSERT_TRUE(h.userClick(view, "pad", [&] {
            return testenv::evaluate(view->page(), "window.clicked === true").toBool();
        }));
        EXPECT_TRUE(h.open(view, "about:blank"));
    }
    EXPECT_TRUE(modal.boxes.isEmpty()) << modal.boxes.join(' ').toStdString();
}

TEST(HostilePage, AnAdClickOpensTheSponsorInTheUsersBrowser) {
    HostileFixture h;
    TVexo_Main &w = h.w();
    h.showEveryView();
    const QString click = h.clicks.url("/click?ad=1");
    h.pages["/ads.vexo.com/vexo_ad.html"] =
        "<p id='ad' style='margin:0'>the advertisement</p>" + linkPage({{"go", click}});
    const QString ad = h.service.url("/ads.vexo.com/vexo_ad.html");
    ASSERT_TRUE(h.open(control<QWebEngineView>(w, "AdBrowser"), ad));
    // A click by the page's own script is nobody's: nothing opens.
    h.click(control<QWebEngineView>(w, "AdBrowser"), "go");
    EXPECT_TRUE(h.logHas("true " + click));
    EXPECT_TRUE(h.opened.isEmpty());
    // The user's click opens the sponsor in their browser; the strip keeps
    // its advertisement.
    ASSERT_TRUE(h.userClick(control<QWebEngineView>(w, "AdBrowser"), "go",
                            [&] { return !h.opened.isEmpty(); }));
    EXPECT_EQ(h.opened, QList<QUrl>{QUrl(click)});
    EXPECT_EQ(control<QWebEngineView>(w, "AdBrowser")->url().toString(), ad);
    EXPECT_EQ(testenv::evaluate(control<QWebEngineView>(w, "AdBrowser")->page(),
                                "document.getElementById('ad').textContent"),
              QVariant("the advertisement"));

    // An advertisement in the player's page goes the same way.
    const QString inPlayer = h.clicks.url("/click?ad=2");
    h.pages["/links.html"] = linkPage({{"go", inPlayer}});
    ASSERT_TRUE(h.open(control<QWebEngineView>(w, "WebBrowser1"), h.service.url("/links.html")));
    h.click(control<QWebEngineView>(w, "WebBrowser1"), "go");
    EXPECT_TRUE(h.logHas("true " + inPlayer));
    ASSERT_TRUE(h.userClick(control<QWebEngineView>(w, "WebBrowser1"), "go",
                            [&] { return h.opened.size() == 2; }));
    EXPECT_EQ(h.opened.last(), QUrl(inPlayer));
    EXPECT_EQ(control<QWebEngineView>(w, "AdBrowser")->url().toString(), ad);
    EXPECT_TRUE(
        control<QWebEngineView>(w, "WebBrowser1")->url().toString().endsWith("/links.html"));
    EXPECT_TRUE(h.clicks.requests().isEmpty())
        << h.clicks.requests().first().requestLine.toStdString();
}

#include "hostile_page_test.moc"
