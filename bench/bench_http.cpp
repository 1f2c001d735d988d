// vexo-service under load: the Veetle listing (its heaviest answer) fetched
// over and over by wrk at 100 connections, then at 1,000, nearly twice what
// the service takes at once (512 served, 64 refused with a 503); the rest wait
// in the kernel's queue. Only 200 answers count. The figure at 100 connections
// is the reference: past its limits the service must keep at least half of it.
//
//   build/bin/bench_http [--runs N] [--seconds S]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Load {
    double okPerSecond = 0;
    qint64 refused = 0; // answers other than 2xx/3xx (the 503s)
    qint64 errors = 0;  // connections that broke or timed out
};

bool readLoad(const QString &out, Load *load) {
    const QRegularExpressionMatch total =
        QRegularExpression(QStringLiteral("(\\d+) requests in ([\\d.]+)(m?s)")).match(out);
    if (!total.hasMatch())
        return false;
    const QRegularExpressionMatch non2xx =
        QRegularExpression(QStringLiteral("Non-2xx or 3xx responses: (\\d+)")).match(out);
    const QRegularExpressionMatch errors =
        QRegularExpression(
            QStringLiteral("connect (\\d+), read (\\d+), write (\\d+), timeout (\\d+)"))
            .match(out);
    double seconds = total.captured(2).toDouble();
    if (total.captured(3) == QLatin1String("ms"))
        seconds /= 1000;
    load->refused = non2xx.hasMatch() ? non2xx.captured(1).toLongLong() : 0;
    for (int i = 1; errors.hasMatch() && i <= 4; ++i)
        load->errors += errors.captured(i).toLongLong();
    load->okPerSecond =
        seconds > 0 ? double(total.captured(1).toLongLong() - load->refused) / seconds : 0;
    return true;
}

Load runWrk(const QString &url, int connections, int seconds) {
    QProcess wrk;
    wrk.setProcessChannelMode(QProcess::MergedChannels);
    wrk.start(QStringLiteral("wrk"),
              {QStringLiteral("-t2"), QStringLiteral("-c%1").arg(connections),
               QStringLiteral("-d%1s").arg(seconds), url});
    Load load;
    if (!wrk.waitForFinished((seconds + 60) * 1000) ||
        !readLoad(QString::fromLocal8Bit(wrk.readAll()), &load))
        std::fprintf(stderr, "wrk at %d connections gave no figures\n", connections);
    return load;
}

} // namespace

int main(int argc, char **argv) {
    int runs = 5, seconds = 5;
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--runs")
            runs = std::max(1, atoi(argv[i + 1]));
        if (QByteArray(argv[i]) == "--seconds")
            seconds = std::max(1, atoi(argv[i + 1]));
    }
    QCoreApplication app(argc, argv);
    const char *rowName = "vexo-service: Veetle listing at 1,000 connections (512 served, 64 "
                          "refused, the rest queued), 200 answers per second";
    if (QStandardPaths::findExecutable(QStringLiteral("wrk")).isEmpty()) {
        std::printf("ROW\t%s\t-\t-\t-\twrk is missing (apt-get install wrk)\n", rowName);
        return 0;
    }
    // wrk inherits the limit, and each of its 1,000 connections takes a descriptor.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY &&
        files.rlim_cur < 4096) {
        files.rlim_cur =
            files.rlim_max == RLIM_INFINITY ? 4096 : std::min<rlim_t>(4096, files.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    QProcess service;
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vexo-service"),
                  {QStringLiteral("--port"), QStringLiteral("0")});
    QString veetle;
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    while (clock.elapsed() < 20000 && !out.contains("vexo-service: ready")) {
        service.waitForReadyRead(500);
        out += service.readAllStandardOutput();
    }
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("vexo-service: veetle (\\S+)"))
            .match(QString::fromLatin1(out));
    if (!m.hasMatch()) {
        std::fprintf(stderr, "vexo-service did not start\n");
        return 1;
    }
    const QString url = m.captured(1) + QStringLiteral("/channel-listing-cross-site.js");

    runWrk(url, 100, 1); // what is built once for every client is there before the runs
    std::vector<double> at100, at1000;
    std::printf("%-6s %12s %12s %10s %10s\n", "run", "conns", "200/s", "503s", "errors");
    for (int r = 0; r < runs; ++r) {
        // By turns, so that both meet the same load from the rest of the machine.
        for (const int connections : {100, 1000}) {
            const Load load = runWrk(url, connections, seconds);
            (connections == 100 ? at100 : at1000).push_back(load.okPerSecond);
            std::printf("%-6d %12d %12.0f %10lld %10lld\n", r + 1, connections, load.okPerSecond,
                        static_cast<long long>(load.refused), static_cast<long long>(load.errors));
            std::fflush(stdout);
            QThread::msleep(500); // lets the connections of the run before close
        }
    }
    service.terminate();
    service.waitForFinished(10000);

    const double ours = median(at1000), reference = median(at100);
    const auto range = [](const std::vector<double> &v) {
        return QStringLiteral("%1-%2")
            .arg(*std::min_element(v.begin(), v.end()), 0, 'f', 0)
            .arg(*std::max_element(v.begin(), v.end()), 0, 'f', 0);
    };
    std::printf("\nmedians over %d runs of %d s: %.0f/s at 100 connections (%s), %.0f/s at 1,000 "
                "(%s)\n",
                runs, seconds, reference, qPrintable(range(at100)), ours,
                qPrintable(range(at1000)));
    const double ratio = reference > 0 ? ours / reference : 0.0;
    std::printf("ROW\t%s\t%.0f/s (%s)\t%.0f/s at 100 connections (%s)\t%.2fx\t>= 0.5x: %s\n",
                rowName, ours, qPrintable(range(at1000)), reference, qPrintable(range(at100)),
                ratio, ratio >= 0.5 ? "met" : "NOT met");
    return 0;
}
