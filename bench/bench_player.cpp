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
//   play        chlistDblClick -> the embed page's load finished
//   idle_kb     proportional set size of the whole process tree (player and
//               every QtWebEngineProcess) with the list loaded, nothing played
//   pss_kb      the same while a channel plays with chat
//   cycled_kb   the same after 20 more stop/play cycles of that channel
//
// The reference, started alternately with the player in the same run: a bare
// Qt WebEngine window (one QWebEngineView) loading vexo-service's home page.
//   shown       process start -> window shown
//   loaded      process start -> page loaded
//   pss_kb      its process tree, page loaded and settled
#include "core/addresses.h"
#include "core/app_paths.h"
#include "core/config_store.h"
#include "main/vexo_application.h"
#include "main/vexo_main.h"
#include "player/player_room.h"
#include "player/vexo_web_page.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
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

// Pss of `pid` and all its descendants, in kB; with `detail`, also one
// "type:pid=kB" entry per process (the web engine's --type, or "browser").
qint64 treePssKb(pid_t root, int *processes, QStringList *detail = nullptr) {
    *processes = 0;
    std::map<pid_t, pid_t> parent;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = entry.toInt(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        parent[pid] = line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toInt();
    }
    qint64 total = 0;
    for (const auto &entry : parent) {
        const pid_t pid = entry.first;
        pid_t p = pid;
        while (p != root && p > 1 && parent.count(p))
            p = parent[p];
        if (p != root)
            continue;
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        ++*processes;
        qint64 own = 0;
        for (const QByteArray &l : rollup.readAll().split('\n'))
            if (l.startsWith("Pss:"))
                own += l.mid(4).trimmed().split(' ').value(0).toLongLong();
        total += own;
        if (detail) {
            QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
            cmd.open(QIODevice::ReadOnly);
            QString type = QStringLiteral("browser");
            for (const QByteArray &arg : cmd.readAll().split('\0'))
                if (arg.startsWith("--type="))
                    type = QString::fromLatin1(arg.mid(7));
            *detail << QStringLiteral("%1:%2=%3").arg(type).arg(pid).arg(own);
        }
    }
    return total;
}

bool waitFor(const std::function<bool()> &done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// What both kinds of child need before their application object exists.
void prepareWebProcess() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

int runOnce(int argc, char **argv, const QString &addressesFile) {
    const qint64 start = processStartMs();
    prepareWebProcess();
    PrepareWebEngine();
    VexoApplication app(argc, argv);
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
    TVexo_Main window(config, addresses);
    window.show();
    QCoreApplication::processEvents();
    const qint64 shown = nowMs();
    if (!waitFor([&] { return window.chlist->count() > 0; }, 30000))
        return 1;
    const qint64 firstLine = nowMs();
    if (!waitFor([&] { return !window.justinLoadRunning(); }, 30000))
        return 1;
    waitFor([] { return false; }, 3000);
    int idleProcesses = 0;
    const qint64 idle = treePssKb(::getpid(), &idleProcesses);

    window.ShowChat1Click();
    window.chlist->setCurrentRow(0);
    bool played = false;
    QObject::connect(window.WebBrowser1, &QWebEngineView::loadFinished, [&](bool) {
        played =
            played || window.WebBrowser1->url().toString().contains(QStringLiteral("/tv_vexo.php"));
    });
    const qint64 clickAt = nowMs();
    window.chlistDblClick();
    if (!waitFor([&] { return played; }, 30000))
        return 1;
    const qint64 playDone = nowMs();
    // Let the chat and the test card settle before measuring memory.
    waitFor([] { return false; }, 3000);
    int processes = 0;
    const qint64 pss = treePssKb(::getpid(), &processes);

    // VEXO_BENCH_TRACE=1 shows every process of the tree as the cycles go,
    // to see where memory grows.
    const bool trace = qEnvironmentVariableIntValue("VEXO_BENCH_TRACE") == 1;
    const auto show = [&](const QString &label) {
        if (!trace)
            return;
        QStringList detail;
        int n = 0;
        const qint64 total = treePssKb(::getpid(), &n, &detail);
        std::fprintf(stderr, "%s: %lld kB  %s\n", qPrintable(label), static_cast<long long>(total),
                     qPrintable(detail.join(QLatin1Char(' '))));
    };
    show(QStringLiteral("playing"));

    // Stop and play the same channel again and again: what a session of
    // zapping leaves behind.
    for (int cycle = 0; cycle < 20; ++cycle) {
        window.StopClick();
        if (!waitFor(
                [&] {
                    return !window.WebBrowser1->url().toString().contains(
                        QStringLiteral("/tv_vexo.php"));
                },
                30000))
            return 1;
        played = false;
        window.chlistDblClick();
        if (!waitFor([&] { return played; }, 30000))
            return 1;
        show(QStringLiteral("cycle %1").arg(cycle + 1));
    }
    waitFor([] { return false; }, 3000);
    int cycledProcesses = 0;
    const qint64 cycled = treePssKb(::getpid(), &cycledProcesses);
    std::printf("RESULT shown=%lld first_line=%lld play=%lld idle_kb=%lld pss_kb=%lld "
                "cycled_kb=%lld processes=%d\n",
                static_cast<long long>(shown - start), static_cast<long long>(firstLine - start),
                static_cast<long long>(playDone - clickAt), static_cast<long long>(idle),
                static_cast<long long>(pss), static_cast<long long>(cycled), processes);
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
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    view.setUrl(QUrl(addresses.ProductHomeUrl()));
    if (!waitFor([&] { return loaded; }, 30000))
        return 1;
    const qint64 loadedAt = nowMs();
    waitFor([] { return false; }, 3000);
    int processes = 0;
    const qint64 pss = treePssKb(::getpid(), &processes);
    std::printf("RESULT shown=%lld loaded=%lld pss_kb=%lld processes=%d\n",
                static_cast<long long>(shown - start), static_cast<long long>(loadedAt - start),
                static_cast<long long>(pss), processes);
    std::fflush(stdout);
    return 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

} // namespace

int main(int argc, char **argv) {
    if (argc >= 3 && QByteArray(argv[1]) == "--run")
        return runOnce(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc >= 3 && QByteArray(argv[1]) == "--reference")
        return runReference(argc, argv, QString::fromLocal8Bit(argv[2]));

    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--runs")
            runs = std::max(1, atoi(argv[i + 1]));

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
    const auto runChild = [&](const char *mode, std::map<QByteArray, std::vector<double>> &into,
                              int r) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(mode), addressesFile});
        child.waitForFinished(300000);
        const QByteArray out = child.readAllStandardOutput();
        const qsizetype at = out.indexOf("RESULT ");
        if (child.exitCode() != 0 || at < 0) {
            std::fprintf(stderr, "%s run %d failed\n", mode, r + 1);
            return;
        }
        for (const QByteArray &pair : out.mid(at + 7).trimmed().split(' ')) {
            const QList<QByteArray> kv = pair.split('=');
            into[kv.value(0)].push_back(kv.value(1).toDouble());
        }
        std::printf("%s %d: %s\n", mode + 2, r + 1, out.mid(at + 7).trimmed().constData());
        std::fflush(stdout);
    };
    for (int r = 0; r < runs; ++r) {
        runChild("--run", figures, r);
        runChild("--reference", reference, r);
    }
    service.terminate();
    service.waitForFinished(5000);

    const double shown = median(figures["shown"]);
    const double firstLine = median(figures["first_line"]);
    const double refShown = median(reference["shown"]);
    const double refLoaded = median(reference["loaded"]);
    const double idle = median(figures["idle_kb"]) / 1024.0;
    const double playing = median(figures["pss_kb"]) / 1024.0;
    const double cycled = median(figures["cycled_kb"]) / 1024.0;
    const double refPss = median(reference["pss_kb"]) / 1024.0;
    // Growth per run, then the median of those: each run compares with itself.
    std::vector<double> growth;
    for (size_t i = 0; i < figures["pss_kb"].size() && i < figures["cycled_kb"].size(); ++i)
        growth.push_back(100.0 * (figures["cycled_kb"][i] / figures["pss_kb"][i] - 1.0));
    const auto row = [](const QString &name, const QString &ours, const QString &ref, double ratio,
                        const char *target) {
        std::printf("ROW\t%s\t%s\t%s\t%.2fx\t%s\n", qPrintable(name), qPrintable(ours),
                    qPrintable(ref), ratio, target);
    };
    const auto ms = [](double v) { return QString::number(v, 'f', 0) + QStringLiteral(" ms"); };
    const auto mb = [](double v) { return QString::number(v, 'f', 0) + QStringLiteral(" MB"); };
    std::printf("\nmedians over %d runs each (vexo-service on loopback):\n", runs);
    row(QStringLiteral("start-up: process start -> window shown"), ms(shown),
        ms(refShown) + QStringLiteral(" (bare web view window)"), shown / refShown, "");
    row(QStringLiteral("start-up: process start -> first list line"), ms(firstLine),
        ms(refLoaded) + QStringLiteral(" (bare web view, page loaded)"), firstLine / refLoaded,
        "includes the 500 ms start-up timer");
    row(QStringLiteral("memory (PSS, process tree): idle, list loaded"), mb(idle),
        mb(refPss) + QStringLiteral(" (bare web view)"), idle / refPss, "");
    row(QStringLiteral("memory: playing with chat"), mb(playing),
        mb(refPss) + QStringLiteral(" (bare web view)"), playing / refPss, "< 350 MB");
    row(QStringLiteral("memory: after 20 more stop/play cycles"), mb(cycled),
        mb(playing) + QStringLiteral(" (playing, same run)"), cycled / playing,
        qPrintable(
            QStringLiteral("growth %1% (median per run); <= 10%").arg(median(growth), 0, 'f', 1)));
    return 0;
}
