// Start-up, playback and memory of the real main window against vexo-service
// on loopback. Each run is a fresh process (this program started again with
// "--run"), so every figure includes the web engine's own start; the parent
// prints the medians.
//
//   build/bin/bench_player [--runs N]
//
// Figures per run:
//   shown       process start -> main window shown
//   first_line  process start -> first line in the Justin.tv list (includes
//               the 500 ms start-up timer)
//   play        a list line played -> the embed page and the chat loaded
//   idle_kb     proportional set size of the whole process tree (player and
//               every QtWebEngineProcess) with the list loaded, nothing played
//   pss_kb      the same while a channel plays with chat
//   warm_kb     the same after 10 stop/play cycles (the engine's warm-up),
//               Justin.tv and Veetle channels by turns, the chat shown
//   zapped_kb   the same after 100 such cycles (VEXO_BENCH_CYCLES changes it;
//               VEXO_BENCH_STARTUP_ONLY=1 stops each run once its window shows)
//   play_justin, play_veetle
//               the median cycle's double-click -> page loaded (and the chat,
//               or the Veetle ad strip)
//
// The reference, started alternately with the player in the same run: a bare
// Qt WebEngine window (one QWebEngineView) loading vexo-service's home page.
//   shown       process start -> window shown
//   loaded      process start -> page loaded
//   pss_kb      its process tree, page loaded and settled
#include "core/addresses.h"
#include "core/app_paths.h"
#include "core/config_store.h"
#include "justin/justin_list_room.h"
#include "main/graphics_probe.h"
#include "main/vexo_application.h"
#include "main/vexo_main.h"
#include "player/chat_panel.h"
#include "player/player_addresses.h"
#include "player/player_room.h"
#include "player/vexo_web_page.h"
#include "ui/channel_list_view.h"
#include "veetle/veetle_player_room.h"
#include "window_controls.h"

#include "process_tree.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include <unistd.h>

namespace {

qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Process start time in ms since the epoch, from /proc.
qint64 processStartMs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    stat.open(QIODevice::ReadOnly);
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(19).toDouble(); // field 22: starttime
    QFile uptime(QStringLiteral("/proc/uptime"));
    uptime.open(QIODevice::ReadOnly);
    const double up = uptime.readAll().split(' ').value(0).toDouble();
    const double startAgo = up - ticks / double(sysconf(_SC_CLK_TCK));
    return nowMs() - qint64(startAgo * 1000.0);
}

// What both kinds of child need before their application object exists.
void prepareWebProcess() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// A session of zapping: this many stop/play cycles, the first of them the
// engine's warm-up.
constexpr int kCycles = 100;
// The warm-up: a tenth of the session, at least 10 cycles (zap 100 of 1,000).
int warmCyclesOf(int cycles) {
    return std::max(10, cycles / 10);
}

// Says why a run ends early: the table leaves the run out, and the log shows why.
int failed(const char *why) {
    std::fprintf(stderr, "run failed: %s\n", why);
    return 1;
}

int runOnce(int argc, char **argv, const QString &addressesFile) {
    const qint64 start = processStartMs();
    prepareWebProcess();
    PrepareWebEngine();
    VexoApplication app(argc, argv);
    // As the player's own start chooses it.
    ChooseSceneGraph();
    QTemporaryDir home;
    // The per-user files (the registry stand-in keeps the window's size)
    // must not carry over from one run, or from the user's own session.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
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
    // As the player's own start makes it.
    VexoWebPage::deferPages();
    TVexo_Main window(config, addresses);
    window.show();
    QCoreApplication::processEvents();
    const qint64 shown = nowMs();
    // VEXO_BENCH_STARTUP_ONLY=1 ends the run here: enough to weigh a change to
    // start-up in seconds instead of minutes.
    if (qEnvironmentVariableIntValue("VEXO_BENCH_STARTUP_ONLY") == 1) {
        std::printf("RESULT shown=%lld\n", static_cast<long long>(shown - start));
        return 0;
    }
    // The Veetle list is the one a user sees; the Justin.tv one loads beside
    // it.
    qint64 firstVeetleLine = 0, firstLine = 0;
    if (!waitFor(
            [&] {
                if (!firstVeetleLine &&
                    control<ChannelListView>(window, "chlist_veetle")->count() > 0)
                    firstVeetleLine = nowMs();
                if (!firstLine && control<QListWidget>(window, "chlist")->count() > 0)
                    firstLine = nowMs();
                return firstVeetleLine && firstLine;
            },
            30000))
        return failed("no line in the Veetle or the Justin.tv list");
    if (!waitFor([&] { return !window.justinList().loading(); }, 30000))
        return failed("the Justin.tv list never finished loading");
    int idleProcesses = 0;
    const qint64 idle = settledPssKb(&idleProcesses);

    window.chat().toggle();
    if (!waitFor([&] { return control<ChannelListView>(window, "chlist_veetle")->count() > 0; },
                 30000))
        return failed("no line in the Veetle list");

    // What each kind of playback has loaded once it shows: the player's page
    // and, for Justin.tv, the chat; for Veetle, the ad strip beside the view.
    struct Loads {
        bool player = false, chat = false, ad = false, blank = false, any = false;
    } loads;
    // The engine reports a load that started while another was still under
    // way under the first one's address: the Veetle playback's own blank
    // page is such a one, so its view page is whatever load ends after the
    // playback has sent the view there.
    QObject::connect(control<QWebEngineView>(window, "WebBrowser1")->page(),
                     &QWebEnginePage::loadingChanged, [&](const QWebEngineLoadingInfo &info) {
                         if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus)
                             return;
                         const QString url = info.url().toString();
                         loads.player =
                             loads.player || url.contains(QStringLiteral("/tv_vexo.php"));
                         loads.any = true;
                         loads.blank = loads.blank || url == PlayerAddresses::blankPage(addresses);
                     });
    QObject::connect(control<QWebEngineView>(window, "WebBrowser2"), &QWebEngineView::loadFinished,
                     [&](bool) { loads.chat = true; });
    QObject::connect(control<QWebEngineView>(window, "AdBrowser"), &QWebEngineView::loadFinished,
                     [&](bool) { loads.ad = true; });
    std::vector<double> playJustin, playVeetle;
    // Cycle k plays the next line of one list and then of the other, as a
    // user zapping through both would.
    const auto play = [&](int cycle) {
        loads = {};
        const bool justin = cycle % 2 == 0;
        const qint64 at = nowMs();
        if (justin) {
            QListWidget *list = control<QListWidget>(window, "chlist");
            list->setCurrentRow((cycle / 2) % list->count());
            window.player().playSelectedLine();
        } else {
            ChannelListView *list = control<ChannelListView>(window, "chlist_veetle");
            list->setCurrentRow((cycle / 2) % list->count());
            window.veetlePlayer().playSelectedLine();
            loads.any = false;
        }
        const auto done = [&] {
            loads.player = loads.player || (!justin && loads.any);
            return loads.player && (justin ? loads.chat : loads.ad);
        };
        if (!waitFor(done, 30000)) {
            std::fprintf(
                stderr, "cycle %d: no %s (player at %s)\n", cycle,
                !loads.player ? "player page"
                : justin      ? "chat"
                              : "ad strip",
                qPrintable(control<QWebEngineView>(window, "WebBrowser1")->url().toString()));
            return false;
        }
        (justin ? playJustin : playVeetle).push_back(double(nowMs() - at));
        return true;
    };
    // Stop, and wait for the blank page: a play started before it has loaded
    // would be reported under its address.
    const auto stop = [&] {
        loads = {};
        window.player().stop();
        // A load that started while another was still under way is reported
        // under the first one's address: a finished load while the view
        // shows the blank page counts as well.
        const QString blank = PlayerAddresses::blankPage(addresses);
        if (waitFor(
                [&] {
                    return loads.blank ||
                           (loads.any &&
                            control<QWebEngineView>(window, "WebBrowser1")->url().toString() ==
                                blank);
                },
                30000))
            return true;
        std::fprintf(stderr, "stop: no blank page (player at %s)\n",
                     qPrintable(control<QWebEngineView>(window, "WebBrowser1")->url().toString()));
        return false;
    };
    if (!play(0))
        return 1;
    const qint64 playMs = qint64(playJustin.front());
    int processes = 0;
    const qint64 pss = settledPssKb(&processes);
    // The two pages a user watches, for the browser the peer row opens.
    std::printf("PAGES %s %s\n",
                control<QWebEngineView>(window, "WebBrowser1")->url().toEncoded().constData(),
                control<QWebEngineView>(window, "WebBrowser2")->url().toEncoded().constData());
    std::fflush(stdout);

    // VEXO_BENCH_TRACE=1 shows every process of the tree as the cycles go,
    // to see where memory grows.
    const bool trace = qEnvironmentVariableIntValue("VEXO_BENCH_TRACE") == 1;
    const auto show = [&](const QString &label) {
        if (!trace)
            return;
        QStringList detail;
        int n = 0;
        const qint64 total = treePssKb(::getpid(), &n, &detail);
        QStringList ownDetail;
        const qint64 own = treePssKb(::getpid(), &n, &ownDetail, true);
        // Which renderer draws which view.
        for (const char *name : {"WebBrowser1", "WebBrowser2", "AdBrowser"})
            ownDetail << QStringLiteral("%1@%2")
                             .arg(QLatin1String(name))
                             .arg(
                                 control<QWebEngineView>(window, name)->page()->renderProcessPid());
        std::fprintf(stderr, "%s: %lld kB  %s  own %lld kB  %s\n", qPrintable(label),
                     static_cast<long long>(total), qPrintable(detail.join(QLatin1Char(' '))),
                     static_cast<long long>(own), qPrintable(ownDetail.join(QLatin1Char(' '))));
    };
    show(QStringLiteral("playing"));

    // Zapping: stop and play the next channel, Justin.tv and Veetle by turns,
    // the chat shown. The first cycles are the engine's warm-up (its caches
    // and pools fill); what a session of zapping leaves behind is what the
    // later ones add on top.
    const int cycles = qMax(11, qEnvironmentVariableIntValue("VEXO_BENCH_CYCLES") > 0
                                    ? qEnvironmentVariableIntValue("VEXO_BENCH_CYCLES")
                                    : kCycles);
    qint64 warm = 0, warmOwn = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        if (!stop() || !play(cycle))
            return 1;
        if (cycle == warmCyclesOf(cycles)) {
            int n = 0;
            warm = settledPssKb(&n, ::getpid(), &warmOwn, kReducedRestMs);
            show(QStringLiteral("settled after cycle %1").arg(cycle));
        }
        show(QStringLiteral("cycle %1").arg(cycle));
    }
    int zappedProcesses = 0;
    qint64 zappedOwn = 0;
    const qint64 zapped = settledPssKb(&zappedProcesses, ::getpid(), &zappedOwn, kReducedRestMs);
    show(QStringLiteral("settled after cycle %1").arg(cycles));
    std::printf("RESULT shown=%lld first_line=%lld first_veetle_line=%lld play=%lld idle_kb=%lld "
                "pss_kb=%lld "
                "warm_kb=%lld zapped_kb=%lld cycles=%d play_justin=%.0f play_veetle=%.0f "
                "processes=%d warm_own_kb=%lld zapped_own_kb=%lld\n",
                static_cast<long long>(shown - start), static_cast<long long>(firstLine - start),
                static_cast<long long>(firstVeetleLine - start), static_cast<long long>(playMs),
                static_cast<long long>(idle), static_cast<long long>(pss),
                static_cast<long long>(warm), static_cast<long long>(zapped), cycles,
                median(playJustin), median(playVeetle), processes, static_cast<long long>(warmOwn),
                static_cast<long long>(zappedOwn));
    std::fflush(stdout);
    window.close();
    return 0;
}

// The reference: a bare web view window on the service's home page.
int runReference(int argc, char **argv, const QString &addressesFile) {
    const qint64 start = processStartMs();
    prepareWebProcess();
    QApplication app(argc, argv);
    AddressTable addresses;
    addresses.loadFile(addressesFile, nullptr);
    QWebEngineView view;
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    const qint64 shown = nowMs();
    if (qEnvironmentVariableIntValue("VEXO_BENCH_STARTUP_ONLY") == 1) {
        std::printf("RESULT shown=%lld\n", static_cast<long long>(shown - start));
        return 0;
    }
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    view.setUrl(QUrl(addresses.ProductHomeUrl()));
    if (!waitFor([&] { return loaded; }, 30000))
        return 1;
    const qint64 loadedAt = nowMs();
    int processes = 0;
    const qint64 pss = settledPssKb(&processes);
    std::printf("RESULT shown=%lld loaded=%lld pss_kb=%lld processes=%d\n",
                static_cast<long long>(shown - start), static_cast<long long>(loadedAt - start),
                static_cast<long long>(pss), processes);
    std::fflush(stdout);
    return 0;
}

// The peer a user could pick instead: Debian's Chromium showing the same two
// pages (the player's page and the chat) side by side in one window. Its
// process tree's PSS once both have loaded and settled, in kB; 0 when it
// could not be measured.
qint64 chromiumPeerKb(const QString &chromium, const QByteArray &playerPage,
                      const QByteArray &chatPage, int *processes) {
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("peer.html"));
    {
        QFile f(page);
        f.open(QIODevice::WriteOnly);
        // Each frame says when it has loaded; the browser's log carries it.
        f.write("<!DOCTYPE html><html><body style=\"margin:0;display:flex;height:100vh\">"
                "<iframe style=\"flex:1;border:0\" src=\"" +
                QString::fromUtf8(playerPage).toHtmlEscaped().toUtf8() +
                "\" onload=\"console.log('peer-frame-loaded')\"></iframe>"
                "<iframe style=\"width:210px;border:0\" src=\"" +
                QString::fromUtf8(chatPage).toHtmlEscaped().toUtf8() +
                "\" onload=\"console.log('peer-frame-loaded')\"></iframe></body></html>");
    }
    QProcess browser;
    QStringList args = {QStringLiteral("--headless=new"),
                        QStringLiteral("--disable-gpu"),
                        QStringLiteral("--no-first-run"),
                        QStringLiteral("--user-data-dir=") +
                            dir.filePath(QStringLiteral("profile")),
                        QStringLiteral("--window-size=735,550"),
                        QStringLiteral("--enable-logging=stderr"),
                        QStringLiteral("--v=0")};
    if (::geteuid() == 0)
        args << QStringLiteral("--no-sandbox");
    args << QUrl::fromLocalFile(page).toString();
    browser.setProcessChannelMode(QProcess::MergedChannels);
    browser.start(chromium, args);
    if (!browser.waitForStarted(10000))
        return 0;
    QByteArray log;
    const bool loaded = waitFor(
        [&] {
            log += browser.readAll();
            return log.count("peer-frame-loaded") >= 2 || browser.state() == QProcess::NotRunning;
        },
        30000);
    qint64 pss = 0;
    if (loaded && browser.state() == QProcess::Running)
        pss = settledPssKb(processes, pid_t(browser.processId()));
    browser.terminate();
    if (!browser.waitForFinished(5000))
        browser.kill();
    browser.waitForFinished(5000);
    return pss;
}

} // namespace

// A bare window for the window benchmark (bench/window_bench.py): one
// QWebEngineView, as big as the player's area, showing `url` at once.
int runBareWindow(int argc, char **argv, const QString &url) {
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    view.setWindowTitle(QStringLiteral("vexo-bare-window"));
    view.resize(510, 530);
    view.setUrl(QUrl(url));
    view.show();
    return app.exec();
}

int main(int argc, char **argv) {
    if (argc >= 3 && QByteArray(argv[1]) == "--bare-window")
        return runBareWindow(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 3 && QByteArray(argv[1]) == "--run")
        return runOnce(argc, argv, QString::fromLocal8Bit(argv[2]));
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

    // Player and reference take turns, so both see the same machine.
    std::map<QByteArray, std::vector<double>> figures, reference;
    QList<QByteArray> pages; // the player's page and the chat, as the player showed them
    const auto runChild = [&](const char *mode, std::map<QByteArray, std::vector<double>> &into,
                              int r) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(mode), addressesFile});
        child.waitForFinished(300000);
        const QByteArray out = child.readAllStandardOutput();
        const qsizetype pagesAt = out.indexOf("PAGES ");
        if (pagesAt >= 0)
            pages = out.mid(pagesAt + 6, out.indexOf('\n', pagesAt) - pagesAt - 6).split(' ');
        const qsizetype at = out.indexOf("RESULT ");
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || at < 0) {
            std::fprintf(stderr, "%s run %d failed (%s, exit code %d)\n", mode, r + 1,
                         child.exitStatus() == QProcess::NormalExit ? "ended" : "crashed",
                         child.exitCode());
            return;
        }
        for (const QByteArray &pair : out.mid(at + 7).trimmed().split(' ')) {
            const QList<QByteArray> kv = pair.split('=');
            into[kv.value(0)].push_back(kv.value(1).toDouble());
        }
        std::printf("%s %d: %s\n", mode + 2, r + 1, out.mid(at + 7).trimmed().constData());
        std::fflush(stdout);
    };
    // The peer row needs Debian's Chromium; the benchmark script installs it.
    const bool startupOnly = qEnvironmentVariableIntValue("VEXO_BENCH_STARTUP_ONLY") == 1;
    const QString chromium =
        startupOnly ? QString() : QStandardPaths::findExecutable(QStringLiteral("chromium"));
    std::vector<double> peer;
    for (int r = 0; r < runs; ++r) {
        runChild("--run", figures, r);
        runChild("--reference", reference, r);
        if (!chromium.isEmpty() && pages.size() == 2) {
            int processes = 0;
            const qint64 kb = chromiumPeerKb(chromium, pages[0], pages[1], &processes);
            if (kb > 0) {
                peer.push_back(double(kb));
                std::printf("chromium %d: pss_kb=%lld processes=%d\n", r + 1,
                            static_cast<long long>(kb), processes);
            } else {
                std::printf("chromium %d: not measured\n", r + 1);
            }
            std::fflush(stdout);
        }
    }
    service.terminate();
    service.waitForFinished(5000);

    const double shown = median(figures["shown"]);
    const double firstLine = median(figures["first_line"]);
    const double refShown = median(reference["shown"]);
    const double refLoaded = median(reference["loaded"]);
    const double idle = median(figures["idle_kb"]) / 1024.0;
    const double playing = median(figures["pss_kb"]) / 1024.0;
    const double warm = median(figures["warm_kb"]) / 1024.0;
    const double zapped = median(figures["zapped_kb"]) / 1024.0;
    const double refPss = median(reference["pss_kb"]) / 1024.0;
    // Growth per run (each run compares with itself), and per cycle past the
    // warm-up: every run must stay within bounds, not only the median. It is
    // taken on the tree's own memory (anonymous and shared): the share of the
    // libraries' pages in the whole PSS moves with whatever else on the
    // machine maps the same files (one run's whole tree, the browser process
    // included, fell by 38% between two readings while its own memory did
    // not); the whole PSS's growth is printed beside it.
    std::vector<double> growth, perCycle, totalGrowth;
    for (size_t i = 0; i < figures["warm_own_kb"].size() && i < figures["zapped_own_kb"].size();
         ++i) {
        const double w = figures["warm_own_kb"][i], z = figures["zapped_own_kb"][i];
        growth.push_back(100.0 * (z / w - 1.0));
        const double n = figures["cycles"][i];
        perCycle.push_back((z - w) / std::max(1.0, n - warmCyclesOf(int(n))));
        totalGrowth.push_back(100.0 * (figures["zapped_kb"][i] / figures["warm_kb"][i] - 1.0));
    }
    const auto [minGrowth, maxGrowth] = std::minmax_element(growth.begin(), growth.end());
    QStringList perRun, perRunTotal;
    for (size_t i = 0; i < growth.size(); ++i) {
        std::printf("run %zu: growth %.1f%% (own memory), %.0f kB per cycle; whole PSS %.1f%%\n",
                    i + 1, growth[i], perCycle[i], totalGrowth[i]);
        perRun << QString::number(growth[i], 'f', 1) + QLatin1Char('%');
        perRunTotal << QString::number(totalGrowth[i], 'f', 1) + QLatin1Char('%');
    }
    const double warmOwn = median(figures["warm_own_kb"]) / 1024.0;
    const double zappedOwn = median(figures["zapped_own_kb"]) / 1024.0;
    const auto row = [](const QString &name, const QString &ours, const QString &ref, double ratio,
                        const char *target) {
        std::printf("ROW\t%s\t%s\t%s\t%.2fx\t%s\n", qPrintable(name), qPrintable(ours),
                    qPrintable(ref), ratio, target);
    };
    const auto ms = [](double v) { return QString::number(v, 'f', 0) + QStringLiteral(" ms"); };
    const auto mb = [](double v) { return QString::number(v, 'f', 0) + QStringLiteral(" MB"); };
    std::printf("\nmedians over %d runs each (vexo-service on loopback):\n", runs);
    const auto met = [](bool ok) { return ok ? "met" : "NOT MET"; };
    row(QStringLiteral("start-up: process start -> window shown"), ms(shown),
        ms(refShown) + QStringLiteral(" (bare web view window)"), shown / refShown,
        qPrintable(QStringLiteral("<= 1.2x: %1").arg(QLatin1String(met(shown <= 1.2 * refShown)))));
    if (startupOnly)
        return 0;
    // The lists ask for their first page at the window's first paint: the
    // bare view's page load is the reference as it is, no timer added.
    const double firstVeetleLine = median(figures["first_veetle_line"]);
    row(QStringLiteral("start-up (offscreen): process start -> first line of the Veetle list"),
        ms(firstVeetleLine), ms(refLoaded) + QStringLiteral(" (bare web view page loaded)"),
        firstVeetleLine / refLoaded,
        qPrintable(QStringLiteral("<= 1.2x: %1")
                       .arg(QLatin1String(met(firstVeetleLine <= 1.2 * refLoaded)))));
    row(QStringLiteral("start-up (offscreen): process start -> first Justin.tv list line"),
        ms(firstLine), ms(refLoaded) + QStringLiteral(" (bare web view page loaded)"),
        firstLine / refLoaded,
        qPrintable(
            QStringLiteral("<= 1.2x: %1").arg(QLatin1String(met(firstLine <= 1.2 * refLoaded)))));
    row(QStringLiteral("memory (PSS, process tree): idle, list loaded"), mb(idle),
        mb(refPss) + QStringLiteral(" (bare web view)"), idle / refPss, "");
    row(QStringLiteral("memory: playing with chat"), mb(playing),
        mb(refPss) + QStringLiteral(" (bare web view)"), playing / refPss, "< 350 MB");
    const int cycles = figures["cycles"].empty() ? kCycles : int(figures["cycles"].front());
    // A long evening (1,000 zaps) must stay flat; a short session may still
    // be filling the engine's pools.
    const double growthLimit = cycles >= 1000 ? 5.0 : 10.0;
    row(QStringLiteral("memory: after %1 stop/play cycles, Justin.tv and Veetle by turns, chat "
                       "shown")
            .arg(cycles),
        mb(zappedOwn) + QStringLiteral(" own (%1 whole PSS)").arg(mb(zapped)),
        mb(warmOwn) + QStringLiteral(" own, %1 whole (after the first %2, same run)")
                          .arg(mb(warm))
                          .arg(warmCyclesOf(cycles)),
        zappedOwn / warmOwn,
        qPrintable(
            QStringLiteral("own memory's growth per run %1 (whole PSS %2), min %3% / max "
                           "%4%, %5 kB per cycle; <= %7% in every run: %6")
                .arg(perRun.join(QStringLiteral(" / ")), perRunTotal.join(QStringLiteral(" / ")))
                .arg(growth.empty() ? 0 : *minGrowth, 0, 'f', 1)
                .arg(growth.empty() ? 0 : *maxGrowth, 0, 'f', 1)
                .arg(median(perCycle), 0, 'f', 0)
                .arg(QLatin1String(met(!growth.empty() && *maxGrowth <= growthLimit)))
                .arg(growthLimit, 0, 'f', 0)));
    if (peer.empty())
        row(QStringLiteral("peer: the same two pages in Chromium, one window"), QStringLiteral("-"),
            QStringLiteral("-"), 0.0,
            chromium.isEmpty() ? "chromium not installed" : "not measured");
    else
        row(QStringLiteral("peer: playing with chat, beside the same two pages in Chromium (one "
                           "headless window)"),
            mb(playing), mb(median(peer) / 1024.0) + QStringLiteral(" (Chromium, process tree)"),
            playing / (median(peer) / 1024.0), "for comparison");
    std::printf("play: double-click -> page and chat (Justin.tv) %.0f ms, page and ad strip "
                "(Veetle) %.0f ms (medians of every run's median cycle)\n",
                median(figures["play_justin"]), median(figures["play_veetle"]));
    return 0;
}
