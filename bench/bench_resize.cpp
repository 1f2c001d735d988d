// How smooth resizing stays while a channel plays: the window's edge dragged
// for two seconds (a resize every 16 ms, back and forth), and the longest
// time the event loop went without turning meanwhile. Each run is a fresh
// process of this program against vexo-service on loopback; the parent prints
// the medians.
//
//   build/bin/bench_resize [--runs N]
//
// Ours: the main window playing a Veetle channel, cleaned down to its player,
// whose picture is refitted at every resize (the heaviest refit there is).
// The reference, in turns with ours: a bare QWebEngineView window showing the
// same Veetle view page, resized the same way.
#include "core/addresses.h"
#include "core/app_paths.h"
#include "core/config_store.h"
#include "main/vexo_application.h"
#include "main/vexo_main.h"
#include "player/player_stage.h"
#include "player/vexo_web_page.h"
#include "process_tree.h"
#include "ui/channel_list_view.h"
#include "veetle/veetle_player_room.h"
#include "window_controls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

void prepareWebProcess() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// Drags `window`'s edge for two seconds and returns the longest gap, in ms,
// between two turns of the event loop (a 1 ms timer that fires whenever the
// loop gets to it).
double dragEdge(QWidget *window) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last > 0)
            longest = std::max(longest, now - last);
        last = now;
    });
    const QSize start = window->size();
    int step = 0;
    QTimer drag;
    drag.setInterval(16);
    QObject::connect(&drag, &QTimer::timeout, [&] {
        // Out 300 pixels and back, as a hand on the edge would.
        const int phase = step++ % 40;
        const int offset = (phase < 20 ? phase : 40 - phase) * 15;
        window->resize(start.width() + offset, start.height() + offset / 2);
    });
    tick.start();
    drag.start();
    waitFor([&] { return clock.elapsed() >= 2000; }, 5000);
    drag.stop();
    tick.stop();
    window->resize(start);
    return double(longest) / 1e6;
}

int runOurs(int argc, char **argv, const QString &addressesFile) {
    prepareWebProcess();
    PrepareWebEngine();
    VexoApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    AppPaths::setProgramDir(home.path());
    AddressTable addresses;
    addresses.loadFile(addressesFile, nullptr);
    {
        QFile cfg(home.filePath(QStringLiteral("VexoPlayer.xml")));
        cfg.open(QIODevice::WriteOnly);
        cfg.write("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
                  "  <Settings>\r\n    <FacebookClick>TRUE</FacebookClick>\r\n"
                  "  </Settings>\r\n</Configuration>\r\n");
    }
    ConfigStore config(home.filePath(QStringLiteral("VexoPlayer.xml")));
    TVexo_Main window(config, addresses);
    window.show();
    if (!waitFor([&] { return control<ChannelListView>(window, "chlist_veetle")->count() > 0; },
                 30000))
        return 1;
    window.veetlePlayer().playSelectedLine();
    if (!waitFor([&] { return control<QTimer>(window, "timer_veetle")->isActive(); }, 30000))
        return 1;
    window.veetlePlayer().cleanUpViewPage();
    window.stage().uncover();
    waitFor([] { return false; }, 1000);
    std::printf("RESULT stall_ms=%.2f\n", dragEdge(&window));
    std::fflush(stdout);
    return 0;
}

int runReference(int argc, char **argv, const QString &addressesFile) {
    prepareWebProcess();
    QApplication app(argc, argv);
    AddressTable addresses;
    addresses.loadFile(addressesFile, nullptr);
    QWebEngineView view;
    view.resize(766, 599);
    view.show();
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    view.setUrl(QUrl(addresses.VeetleSiteBase() + QStringLiteral("/index.php/channel/view#ref")));
    if (!waitFor([&] { return loaded; }, 30000))
        return 1;
    waitFor([] { return false; }, 1000);
    std::printf("RESULT stall_ms=%.2f\n", dragEdge(&view));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc >= 3 && QByteArray(argv[1]) == "--run")
        return runOurs(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 3 && QByteArray(argv[1]) == "--reference")
        return runReference(argc, argv, QString::fromLocal8Bit(argv[2]));
    const int runs = RunsArgument(argc, argv, 5);

    QCoreApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath();
    QTemporaryDir dir;
    const QString addressesFile = dir.filePath(QStringLiteral("Addresses.ini"));
    QProcess service;
    service.start(bin + QStringLiteral("/vexo-service"),
                  {QStringLiteral("--port"), QStringLiteral("0"),
                   QStringLiteral("--write-addresses"), addressesFile});
    if (!waitFor([&] { return QFile::exists(addressesFile); }, 20000)) {
        std::fprintf(stderr, "vexo-service did not start\n");
        return 1;
    }
    std::vector<double> ours, reference;
    const auto runChild = [&](const char *mode, std::vector<double> &into) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(mode), addressesFile});
        child.waitForFinished(120000);
        for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith("RESULT stall_ms="))
                into.push_back(line.mid(16).toDouble());
    };
    for (int r = 0; r < runs; ++r) {
        runChild("--run", ours);
        runChild("--reference", reference);
        std::fprintf(stderr, "run %d: ours %.1f ms, reference %.1f ms\n", r + 1,
                     ours.empty() ? -1.0 : ours.back(),
                     reference.empty() ? -1.0 : reference.back());
    }
    service.terminate();
    service.waitForFinished(5000);
    const double o = median(ours), ref = median(reference);
    std::printf("ROW\tresizing: longest event-loop stall while the edge is dragged 2 s (Veetle "
                "channel refitted at each step)\t%.1f ms\t%.1f ms (bare web view, same page)\t"
                "%.2fx\tno stall beyond one frame (16.7 ms)\n",
                o, ref, ref > 0 ? o / ref : 0.0);
    return 0;
}
