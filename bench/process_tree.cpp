#include "process_tree.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

qint64 treePssKb(pid_t root, int *processes, QStringList *detail, bool ownOnly) {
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
            for (const char *field : {"Pss:", "Pss_Anon:", "Pss_Shmem:"})
                if (l.startsWith(field) && (std::string_view(field) == "Pss:") != ownOnly)
                    own +=
                        l.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toLongLong();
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

qint64 settledPssKb(int *processes, pid_t root, qint64 *ownKb, int restMs) {
    waitFor([] { return false; }, restMs);
    std::vector<double> readings, own;
    for (int i = 0; i < 7; ++i) {
        waitFor([] { return false; }, 400);
        readings.push_back(double(treePssKb(root, processes)));
        int n = 0;
        own.push_back(double(treePssKb(root, &n, nullptr, true)));
    }
    if (ownKb)
        *ownKb = qint64(median(own));
    return qint64(median(readings));
}

int RunsArgument(int argc, char **argv, int fallback) {
    int runs = fallback;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--runs")
            runs = std::max(1, atoi(argv[i + 1]));
    return runs;
}

bool waitFor(const std::function<bool()> &done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // What the program let go with deleteLater() goes when its main loop
        // next turns; a benchmark that waits in loops of its own, outside
        // any exec(), has to let it go itself, or every reply, menu entry and
        // page object the run let go stays to the end and counts as growth.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
