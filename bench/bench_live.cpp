// The favorites' live check in the real window (offscreen) against
// vexo-service: the longest the event loop is held while a refresh of 300
// favorites runs (its three requests, the replies read, the marks and the new
// order shown), beside the same span of the idle loop.
#include "core/addresses.h"
#include "core/app_paths.h"
#include "core/config_store.h"
#include "core/http_fetch.h"
#include "favorites/live_watch.h"
#include "main/vexo_application.h"
#include "main/vexo_main.h"
#include "player/vexo_web_page.h"
#include "window_controls.h"

#include "process_tree.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kFavorites = 300;

// Every other channel live: the even ones, or the odd ones.
QByteArray catalogue(int liveParity) {
    QByteArray json = "{\"justin\": [";
    for (int i = 0; i < kFavorites; ++i) {
        if (i)
            json += ',';
        json += "{\"login\": \"fav" + QByteArray::number(i) + "\", \"status\": \"Favorite " +
                QByteArray::number(i) + " on the air\", \"category\": \"other\", \"viewers\": " +
                QByteArray::number(10 + i) +
                ", \"live\": " + (i % 2 == liveParity ? "true" : "false") + "}";
    }
    return json + "]}";
}

bool write(const QString &path, const QByteArray &bytes) {
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// The longest gap between the turns of a 2 ms timer while `busy` holds.
double longestGapMs(const std::function<bool()> &busy, int timeoutMs) {
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTurn.nsecsElapsed());
        sinceTurn.restart();
    });
    tick.start();
    waitFor([&] { return !busy(); }, timeoutMs);
    longest = std::max(longest, sinceTurn.nsecsElapsed());
    return double(longest) / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    const int runs = RunsArgument(argc, argv, 5);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    PrepareWebEngine();
    VexoApplication app(argc, argv);

    QTemporaryDir dir;
    const QString catalogueFile = dir.filePath(QStringLiteral("catalogue.json"));
    const QString addressesFile = dir.filePath(QStringLiteral("Addresses.ini"));
    write(catalogueFile, catalogue(0));
    QProcess service;
    service.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vexo-service"),
                  {QStringLiteral("--port"), QStringLiteral("0"),
                   QStringLiteral("--write-addresses"), addressesFile,
                   QStringLiteral("--catalogue"), catalogueFile});
    if (!waitFor([&] { return QFile::exists(addressesFile); }, 20000)) {
        std::fprintf(stderr, "vexo-service did not start\n");
        return 1;
    }
    AddressTable addresses;
    addresses.loadFile(addressesFile, nullptr);

    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    AppPaths::setProgramDir(home.path());
    QByteArray favorites;
    for (int i = 0; i < kFavorites; ++i)
        favorites += "[fav" + QByteArray::number(i) + "]\r\nDescription=Favorite channel " +
                     QByteArray::number(1000 + i) + "\r\nCategory=Other\r\n";
    write(home.filePath(QStringLiteral("Favorites.vexo")), favorites);
    write(home.filePath(QStringLiteral("VexoPlayer.xml")),
          "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
          "  <Settings>\r\n    <FavoritesMode>TRUE</FavoritesMode>\r\n"
          "  </Settings>\r\n</Configuration>\r\n");
    ConfigStore config(home.filePath(QStringLiteral("VexoPlayer.xml")));
    TVexo_Main window(config, addresses);
    window.show();
    LiveWatch &watch = window.liveWatch();
    auto *list = control<QListWidget>(window, "chlist");
    if (!waitFor([&] { return watch.announcer().marked() && list->count() == kFavorites; },
                 20000)) {
        std::fprintf(stderr, "the first live check did not answer\n");
        return 1;
    }
    // Everything the start began (the Veetle list, the preview) settles first.
    waitFor([] { return false; }, 3000);

    VexoHttpClient probe = VexoHttpClient::mainIdHTTP1();
    std::vector<double> refresh;
    std::vector<double> idle;
    int checks = 0;
    QObject::connect(&watch, &LiveWatch::checked, [&] { ++checks; });
    for (int r = 0; r < runs; ++r) {
        // The other half goes live: every mark and the whole order change.
        const int parity = (r + 1) % 2;
        write(catalogueFile, catalogue(parity));
        const QString firstLive = QStringLiteral("fav%1").arg(parity);
        waitFor(
            [&] {
                QByteArray body;
                FetchUrl(probe,
                         addresses.JustinApiBase() +
                             QStringLiteral("/api/stream/list.xml?limit=100&channel=") + firstLive,
                         body);
                return body.contains("<login>" + firstLive.toLatin1() + "</login>");
            },
            10000);
        waitFor([] { return false; }, 300);
        QElapsedTimer span;
        span.start();
        const int before = checks;
        refresh.push_back(longestGapMs(
            [&] {
                if (checks == before && !watch.checking())
                    watch.checkNow();
                return checks == before;
            },
            20000));
        const qint64 spanMs = span.elapsed();
        if (!window.state().JustinChannels.isEmpty() &&
            window.state().JustinChannels.first().Name() != firstLive)
            std::printf("MISMATCH: the first line is %s, not %s\n",
                        qPrintable(window.state().JustinChannels.first().Name()),
                        qPrintable(firstLive));
        QElapsedTimer still;
        still.start();
        idle.push_back(longestGapMs([&] { return still.elapsed() < spanMs; }, 20000));
    }
    const double ours = median(refresh);
    const double reference = median(idle);
    std::printf("live check of %d favorites: longest stall per refresh (ms):", kFavorites);
    for (double v : refresh)
        std::printf(" %.1f", v);
    std::printf("\n");
    std::printf("ROW\tfavorites' live check: longest event-loop stall during a refresh, %d "
                "favorites (3 requests, half of them live, every mark and the order changing)"
                "\t%.1f ms\t%.1f ms (the idle loop, same span)\t%.2fx\tno stall beyond one "
                "frame (16.7 ms)\n",
                kFavorites, ours, reference, reference > 0 ? ours / reference : 0.0);
    service.terminate();
    service.waitForFinished(5000);
    return 0;
}
