// A page that floods the log: the file stays small however much it says.
#include "main_window_fixture.h"

#include "player/player_stage.h"

#include "core/log.h"
#include "player/vexo_web_page.h"

#include "loopback_http_server.h"
#include "web_eval.h"

#include <QFileInfo>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>

TEST(LogFlood, APageOpeningWindowsWithHugeAddressesLeavesASmallLog) {
    loopback::Server service;
    service.reply(loopback::simple(200, "OK", "<html><body>flood</body></html>",
                                   {{"Content-Type", "text/html"}}));
    MainWindowFixture f;
    const QString base = service.url("");
    f.addresses.set("ServiceBase", base);
    f.addresses.set("ServiceDomain", AddressTable::hostOf(base));
    f.writeConfig("    <LogFile>TRUE</LogFile>\r\n");
    ResetLogForNewRun();
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    w.stage().setCoin([] { return false; });
    int refused = 0;
    QObject::connect(static_cast<VexoWebPage *>(control<QWebEngineView>(w, "WebBrowser1")->page()),
                     &VexoWebPage::windowRefused, &w, [&](const QString &) { ++refused; });
    bool loaded = false;
    QObject::connect(control<QWebEngineView>(w, "WebBrowser1")->page(),
                     &QWebEnginePage::loadingChanged, &w, [&](const QWebEngineLoadingInfo &info) {
                         loaded = loaded ||
                                  (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus &&
                                   info.url().path() == "/flood.html");
                     });
    control<QWebEngineView>(w, "WebBrowser1")->setUrl(QUrl(service.url("/flood.html")));
    ASSERT_TRUE(testenv::waitUntil([&] { return loaded; }, 20000));

    // Forty windows with 1 MB addresses: half of them one address again and
    // again, half each its own.
    const int windows = 40;
    testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                      QStringLiteral("(() => { const big = 'a'.repeat(1 << 20);"
                                     " for (let i = 0; i < %1; ++i)"
                                     "   window.open('%2/p' + (i % 2 ? 'same' : i) + '?' + big);"
                                     " return true; })()")
                          .arg(windows)
                          .arg(base));
    ASSERT_TRUE(testenv::waitUntil([&] { return refused == windows; }, 60000)) << refused;
    FlushLog();
    SetLogEnabled(false);
    // Without the log's own limits this is 40 MB.
    const QByteArray log = f.home.read("VexoPlayer.log");
    EXPECT_LT(log.size(), 256 * 1024);
    qsizetype longest = 0;
    for (const QByteArray &line : log.split('\n'))
        longest = std::max(longest, line.size());
    EXPECT_LE(longest, 6 * LogMostCharacters + 100);
}
