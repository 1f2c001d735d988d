#pragma once

// The window with its three web views (player, chat, advertisement) and the
// servers a hostile page comes from, shared by the hostile-page tests.
#include "main_window_fixture.h"
#include "player/chat_panel.h"

#include "player/player_stage.h"

#include "core/log.h"
#include "player/player_room.h"
#include "player/vexo_web_page.h"
#include "promo/promo_room.h"

#include "loopback_http_server.h"
#include "web_eval.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QMouseEvent>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include <gtest/gtest.h>

// The product's pages, the Justin.tv chat pages, the Veetle site and the ad
// host on one server of the test's own; every other site is `elsewhere`,
// which no view may ever reach, and the advertisements' clicks go to
// `clicks`.
struct HostileFixture {
    loopback::Server service;
    loopback::Server elsewhere;
    loopback::Server clicks;
    MainWindowFixture f;
    QMap<QByteArray, QByteArray> pages;        // path -> HTML
    QMap<QByteArray, loopback::Reply> replies; // path -> a reply of its own
    QStringList refusedWindows;
    QList<QUrl> opened; // what went to the user's browser

    HostileFixture() {
        service.setHandler([this](const loopback::Request &r) {
            const QByteArray target = r.requestLine.split(' ').value(1);
            const QByteArray path = target.split('?').first();
            if (replies.contains(target))
                return replies.value(target);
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
        elsewhere.reply(loopback::simple(200, "OK", "<html><body>elsewhere</body></html>",
                                         {{"Content-Type", "text/html"}}));
        clicks.reply(loopback::simple(200, "OK", "<html><body>the sponsor</body></html>",
                                      {{"Content-Type", "text/html"}}));
        const QString base = service.url("");
        const QString host = AddressTable::hostOf(base);
        for (const auto &[name, value] : std::initializer_list<std::pair<const char *, QString>>{
                 {"ServiceBase", base},
                 {"ServiceDomain", host},
                 {"JustinSiteBase", base + "/justin"},
                 {"VeetleSiteBase", base + "/veetle"},
                 {"FlashPlayerDomain", host},
                 {"AdPageUrl", base + "/ads.vexo.com/vexo_ad.html"},
                 {"AdClickHost", AddressTable::hostOf(clicks.url(""))},
             })
            f.addresses.set(name, value);
        f.writeConfig("    <LogFile>TRUE</LogFile>\r\n    <FacebookClick>TRUE</FacebookClick>\r\n");
        ResetLogForNewRun();
        TVexo_Main &w = f.createAndShow();
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
        w.stage().setCoin([] { return false; });
        w.promo().setOpener([this](const QUrl &url) { opened << url; });
        for (QWebEngineView *view : views())
            QObject::connect(static_cast<VexoWebPage *>(view->page()), &VexoWebPage::windowRefused,
                             &w, [this](const QString &url) { refusedWindows << url; });
    }
    ~HostileFixture() {
        SetLogEnabled(false);
        VexoWebPage::setSaveChooser({});
    }
    TVexo_Main &w() { return *f.window; }
    QList<QWebEngineView *> views() {
        return {control<QWebEngineView>(w(), "WebBrowser1"),
                control<QWebEngineView>(w(), "WebBrowser2"),
                control<QWebEngineView>(w(), "AdBrowser")};
    }
    QByteArray log() const { return f.home.read("VexoPlayer.log"); }
    bool logHas(const QString &line) {
        return testenv::waitUntil([&] { return log().contains(line.toUtf8() + "\r\n"); }, 10000);
    }
    int logCount(const QString &line) const { return int(log().count(line.toUtf8())); }
    // All three views where the user can click them: the chat beside the
    // player, the strip on the cover.
    void showEveryView() {
        if (!control<QWebEngineView>(w(), "WebBrowser2")->isVisible())
            w().chat().toggle();
        w().stage().cover();
        w().stage().showAdStrip();
    }
    // Loads `url` into `view` and waits until it has arrived.
    bool open(QWebEngineView *view, const QString &url) {
        bool done = false;
        const auto c =
            QObject::connect(view->page(), &QWebEnginePage::loadingChanged, view,
                             [&](const QWebEngineLoadingInfo &info) {
                                 if (info.url() == QUrl(url) &&
                                     info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
                                     done = true;
                             });
        view->setUrl(QUrl(url));
        const bool ok = testenv::waitUntil([&] { return done; }, 20000);
        QObject::disconnect(c);
        return ok;
    }
    // Clicks the element `id` through the page's own script.
    void click(QWebEngineView *view, const QString &id) {
        view->page()->runJavaScript(
            QStringLiteral("document.getElementById('%1').click();").arg(id));
    }
    // A click of the user's: real mouse events on the view's renderer.
    static void mouseClick(QWebEngineView *view, QPoint at) {
        QWidget *renderer = view->focusProxy();
        QMouseEvent press(QEvent::MouseButtonPress, at, renderer->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, renderer->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(renderer, &press);
        QCoreApplication::sendEvent(renderer, &release);
    }
    // The user clicks the element `id`, again every 300 ms until `done`
    // holds: the renderer takes clicks once it has shown the page. Counts
    // the clicks in `clicksMade`.
    static bool userClick(QWebEngineView *view, const QString &id,
                          const std::function<bool()> &done, int *clicksMade = nullptr) {
        const QVariantList box =
            testenv::evaluate(view->page(),
                              QStringLiteral("(function () { var b = document.getElementById('%1')"
                                             ".getBoundingClientRect();"
                                             " return [b.left + b.width / 2, b.top + b.height / "
                                             "2]; })()")
                                  .arg(id))
                .toList();
        if (box.size() != 2)
            return false;
        const QPoint at(box[0].toInt(), box[1].toInt());
        QElapsedTimer since;
        return testenv::waitUntil([&] {
            if (done())
                return true;
            if (!since.isValid() || since.hasExpired(300)) {
                mouseClick(view, at);
                since.start();
                if (clicksMade)
                    ++*clicksMade;
            }
            return done();
        });
    }
};

inline QByteArray linkPage(const QList<QPair<QString, QString>> &links) {
    QByteArray html = "<html><body style='margin:0'>";
    for (const auto &[id, href] : links)
        html += "<a id='" + id.toUtf8() + "' href='" + href.toHtmlEscaped().toUtf8() +
                "' style='display:inline-block;padding:4px'>" + id.toUtf8() + "</a> ";
    return html + "</body></html>";
}
