// The Veetle listing pipeline (parse, filter, sort, and the previous result
// let go) at 1k, 10k and 100k entries from vexo-service's own generator, side
// by side with a Python reference doing the same work on the same bytes
// (json's raw_decode for the first value, the same filter, sorted() by
// popularity then views, its previous result freed as its names are bound
// again), the time to put 100k lines into the list view, and the filter over
// those lines for a query of 1 to 10 characters against that fill.
//
//   build/bin/bench_veetle [--runs N]
#include "catalogue.h"
#include "service_addresses.h"
#include "ui/channel_lines.h"
#include "ui/channel_list_view.h"
#include "veetle/veetle_lines.h"
#include "veetle/veetle_listing.h"
#include "veetle/veetle_order.h"
#include "veetle/veetle_tables.h"

#include "core/line_filter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The pipeline the list room runs for "All Channels" with HD on, ordered by
// popularity, its result taking the place of the one shown before, which is
// let go (as a reload does, and as the reference's loop does when it binds
// its names again). Returns milliseconds.
double pipelineMs(const QByteArray &listing, VeetleChannels &shown, int *count) {
    QElapsedTimer clock;
    clock.start();
    VeetleChannels channels;
    ParseVeetleListing(listing, {QString(), true}, channels);
    SortVeetleChannels(channels, 0);
    *count = int(channels.size());
    shown = std::move(channels);
    return double(clock.nsecsElapsed()) / 1e6;
}

// Each round: one load that finds nothing to let go, then the timed one,
// which lets go of the first's result.
const char kPython[] = R"PY(
import json, sys, time
data = open(sys.argv[1], 'rb').read().decode('utf-8')
ordered = None
for _ in range(2):
    t = time.perf_counter()
    entries, _ = json.JSONDecoder().raw_decode(data)
    kept = [e for e in entries if isinstance(e, dict)]
    ordered = sorted(kept, key=lambda e: (-int(e.get('popularityIndex', 0)),
                                          -int(e.get('numberOfViews', 0))))
    ms = (time.perf_counter() - t) * 1000.0
print(ms, len(ordered))
)PY";

// The filter over the list's lines (title and category): the folded texts
// made once per fill, then each query of 1 to 10 characters from scratch (a
// prefix of a title from the middle of the list), and the same ten keys
// typed one after another, where each key looks among the last one's lines.
void filterRows(const VeetleChannels &channels, double fillMs, int runs) {
    std::vector<double> builds, fromScratch, typedKeys;
    std::vector<double> byLength[11];
    const QString query = FoldForFilter(channels[channels.size() / 2].title).left(10);
    std::size_t shownAtTen = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        TypedLineFilter filter;
        LineFilter &lines = filter.editLines();
        lines.reserve(channels.size(), channels.size() * 40);
        // Each category's name once, as a list with translated names would.
        QHash<QString, QString> categories;
        for (const VeetleChannel &c : channels) {
            auto category = categories.constFind(c.categoryId);
            if (category == categories.constEnd())
                category =
                    categories.insert(c.categoryId, VeetleTables::categoryItemOfCode(c.categoryId));
            lines.addLine({c.title, QString(), *category});
        }
        builds.push_back(double(clock.nsecsElapsed()) / 1e6);
        for (int n = 1; n <= 10; ++n) {
            clock.restart();
            const std::vector<int> shown = lines.shownLines(query.left(n));
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            fromScratch.push_back(ms);
            byLength[n].push_back(ms);
            shownAtTen = shown.size();
        }
        for (int n = 1; n <= 10; ++n) {
            clock.restart();
            filter.shownLines(query.left(n));
            typedKeys.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    std::printf("\nfilter over %lld lines, query \"%s\" (%zu lines shown at 10 characters):\n",
                static_cast<long long>(channels.size()), query.toUtf8().constData(), shownAtTen);
    std::printf("  folding the lines once per fill: median %.1f ms\n", median(builds));
    for (int n = 1; n <= 10; ++n)
        std::printf("  %2d characters from scratch: median %.2f ms\n", n, median(byLength[n]));
    const auto [low, high] = std::minmax_element(fromScratch.begin(), fromScratch.end());
    const auto [keyLow, keyHigh] = std::minmax_element(typedKeys.begin(), typedKeys.end());
    std::printf("  typed key by key: median %.2f ms per key (%.2f to %.2f)\n", median(typedKeys),
                *keyLow, *keyHigh);
    const double ours = median(fromScratch);
    std::printf("ROW\tFilter over 100k Veetle lines, a query of 1 to 10 characters from scratch "
                "(median, range)\t%.1f ms (%.1f to %.1f)\t%.1f ms (filling the list)\t%.1fx\t"
                "below the fill\n",
                ours, *low, *high, fillMs, ours > 0 ? fillMs / ours : 0.0);
}

// Ten characters typed into the filter box above 100k lines, as the window
// has them (box, count caption, list through ChannelLines): each key is
// delivered, filtered, laid out and painted before the next; the row is the
// longest of those stalls, the median over the runs.
void typingRow(const VeetleChannels &channels, double fillMs, int runs) {
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *box = new QLineEdit(&page);
    auto *count = new QLabel(&page);
    auto *view = new ChannelListView(&page);
    layout->addWidget(count);
    layout->addWidget(box);
    layout->addWidget(view, 1);
    page.resize(220, 600);
    ChannelLines lines(view);
    lines.setFilter(box, count);
    QElapsedTimer clock;
    clock.start();
    lines.setLines(VeetleLines(channels));
    lines.selectFirstShown();
    page.show();
    QCoreApplication::processEvents();
    const double fill = double(clock.nsecsElapsed()) / 1e6;
    const QString typed = channels[channels.size() / 2].title.left(10);
    std::vector<double> longest, perKey;
    for (int r = 0; r < runs; ++r) {
        box->clear();
        QCoreApplication::processEvents();
        double worst = 0;
        for (const QChar ch : typed) {
            clock.restart();
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(box, &press);
            QCoreApplication::processEvents(); // lays out and paints what shows
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            perKey.push_back(ms);
            worst = std::max(worst, ms);
        }
        longest.push_back(worst);
    }
    std::printf("\ntyping \"%s\" into the filter over %d lines: %d shown at the end; first "
                "fill through the lines (records to lines, folding, set, paint) %.1f ms; per key "
                "median %.2f ms\n",
                typed.toUtf8().constData(), int(channels.size()), lines.shownCount(), fill,
                median(perKey));
    std::printf("ROW\tFilter box over 100k Veetle lines: longest event-loop stall while ten "
                "characters are typed (median of the runs)\t%.1f ms\t%.1f ms (filling the "
                "list)\t%.1fx\tno stall beyond one frame (16.7 ms)\n",
                median(longest), fillMs, median(longest) > 0 ? fillMs / median(longest) : 0.0);
}

} // namespace

int main(int argc, char **argv) {
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--runs")
            runs = std::max(1, atoi(argv[i + 1]));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const auto addresses = vexosvc::ServiceAddresses::consecutive(QHostAddress::LocalHost, 18480);

    std::printf("%-8s %10s %12s %12s %10s %12s %8s\n", "entries", "MB", "ours ms", "ours MB/s",
                "python ms", "python MB/s", "ratio");
    QByteArray largest;
    for (const int n : {1000, 10000, 100000}) {
        const QByteArray listing = vexosvc::Catalogue::builtin({0, n}, addresses).listing();
        const double mb = double(listing.size()) / 1e6;
        const QString file = dir.filePath(QStringLiteral("listing-%1.js").arg(n));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(listing);
        out.close();
        // Ours and the reference by turns, so that both meet the same load
        // from whatever else runs on the machine.
        std::vector<double> ours, reference;
        int count = 0;
        for (int r = 0; r < runs; ++r) {
            VeetleChannels shown;
            pipelineMs(listing, shown, &count);
            ours.push_back(pipelineMs(listing, shown, &count));
            QProcess python;
            python.start(QStringLiteral("python3"),
                         {QStringLiteral("-c"), QString::fromLatin1(kPython), file});
            python.waitForFinished(600000);
            const QList<QByteArray> answer = python.readAllStandardOutput().trimmed().split(' ');
            reference.push_back(answer.value(0).toDouble());
            if (answer.value(1).toInt() != count)
                std::printf("MISMATCH: Python kept %d entries, we kept %d\n",
                            answer.value(1).toInt(), count);
        }
        const double py = median(reference);
        const double ourMs = median(ours);
        std::printf("%-8d %10.2f %12.2f %12.0f %10.1f %12.0f %7.1fx   (%d records)\n", n, mb, ourMs,
                    mb / (ourMs / 1000.0), py, py > 0 ? mb / (py / 1000.0) : 0.0,
                    py > 0 ? py / ourMs : 0.0, count);
        if (n == 100000)
            std::printf("ROW\tVeetle listing, 100k entries, %.1f MB: parse, filter, sort, the "
                        "previous result let go\t%.0f ms\t%.0f ms (json + sorted)\t%.1fx\t>= 5x\n",
                        mb, ourMs, py, py > 0 ? py / ourMs : 0.0);
        largest = listing;
    }

    // Filling the list with 100k lines: the longest the event loop is held.
    VeetleChannels channels;
    ParseVeetleListing(largest, {QString(), true}, channels);
    QStringList lines;
    for (const VeetleChannel &c : channels)
        lines << c.title;
    ChannelListView view;
    view.resize(200, 600);
    view.show();
    QCoreApplication::processEvents();
    std::vector<double> stalls;
    for (int r = 0; r < runs; ++r) {
        view.setLines(QStringList());
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        view.setLines(lines);
        view.setCurrentRow(0);
        QCoreApplication::processEvents(); // lays out and paints what shows
        stalls.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const double fill = median(stalls);
    std::printf("\nfilling the list with %lld lines (set, select, first paint): median %.1f ms "
                "(target < 50; no outside reference)\n",
                static_cast<long long>(lines.size()), fill);
    filterRows(channels, fill, runs);
    typingRow(channels, fill, runs);
    return 0;
}
