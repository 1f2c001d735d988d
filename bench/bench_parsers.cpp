// The parsers of outside input and the two file engines, each side by side
// with a Python reference doing the same work on the same bytes in the same
// run. Prints one "ROW" line per figure for scripts/bench.sh and a readable
// table of its own.
//
//   build/bin/bench_parsers [--runs N]
#include "catalogue.h"
#include "service_addresses.h"
#include "service_context.h"

#include "components/ini_file.h"
#include "components/korvel_inictrl.h"
#include "core/config_keys.h"
#include "core/config_store.h"
#include "favorites/favorites_store.h"
#include "favorites/search_reply.h"
#include "justin/justin_stream_list.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Takes the vector by value, so sorting leaves the caller's order alone. An even count averages
// the two middle values: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives 2.5. An empty vector gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// Median milliseconds of one call of `work`, each sample long enough (at
// least ~20 ms of repeated calls) for the clock to be meaningful.
double medianMs(int runs, const std::function<void()> &work) {
    // Doubles the batch until one takes more than 20 ms: for a 3 ms call the batches last 3, 6, 12
    // and 24 ms, so repeat ends at 8. The cap of 2^20 calls ends the search when the work takes
    // next to no time. These trial batches also warm the caches and are not counted as samples.
    int repeat = 1;
    for (;;) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < repeat; ++i)
            work();
        if (clock.nsecsElapsed() > 20'000'000 || repeat >= (1 << 20))
            break;
        repeat *= 2;
    }
    std::vector<double> samples;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < repeat; ++i)
            work();
        // Nanoseconds to milliseconds, then per call: a batch of 8 that took 24,000,000 ns is a
        // sample of 3 ms.
        samples.push_back(double(clock.nsecsElapsed()) / 1e6 / repeat);
    }
    return median(samples);
}

// Runs a Python reference; it prints "<median ms> <count>".
std::pair<double, int> python(const char *script, const QStringList &args) {
    QProcess p;
    // Python's error output goes straight to the terminal, so a traceback stays visible and
    // standard output carries nothing but the answer to be parsed.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -c, Python puts "-c" itself in sys.argv[0], so the first entry of args is the script's
    // sys.argv[1].
    p.start(QStringLiteral("python3"),
            QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + args);
    p.waitForFinished(600000);
    // An answer of "0.84 100" becomes {0.84, 100}. If the script printed nothing, value() returns
    // empty arrays and both numbers come out as 0.
    const QList<QByteArray> answer = p.readAllStandardOutput().trimmed().split(' ');
    return {answer.value(0).toDouble(), answer.value(1).toInt()};
}

// The counterpart of medianMs, with the same doubling, 20 ms threshold and cap, so both sides are
// sampled alike; a change to one belongs in the other. It goes in front of each script below,
// which relies on its imports and on timed() returning the median and the last result.
const char kPythonTiming[] = R"PY(
import sys, time, statistics
def timed(work, runs):
    repeat = 1
    while True:
        t = time.perf_counter()
        for _ in range(repeat): out = work()
        if time.perf_counter() - t > 0.02 or repeat >= 1 << 20: break
        repeat *= 2
    samples = []
    for _ in range(runs):
        t = time.perf_counter()
        for _ in range(repeat): out = work()
        samples.append((time.perf_counter() - t) * 1000.0 / repeat)
    return statistics.median(samples), out
)PY";

// The stream list as the player reads it: the status, login and
// embed_enabled elements anywhere in document order, stream i taking the
// (2i)-th embed flag, kept when that reads TRUE and the status has text.
const char kPythonStreamList[] = R"PY(
import xml.etree.ElementTree as ET
data = open(sys.argv[1], 'rb').read()
def work():
    root = ET.fromstring(data)
    status, login, embed = [], [], []
    for e in root.iter():
        if e.tag == 'status': status.append(''.join(e.itertext()))
        elif e.tag == 'login': login.append(''.join(e.itertext()))
        elif e.tag == 'embed_enabled': embed.append(''.join(e.itertext()))
    kept = []
    for i, s in enumerate(status):
        if 2 * i >= len(embed) or i >= len(login): continue
        if embed[2 * i].upper() != 'TRUE': continue
        t = s.strip()
        if t: kept.append((login[i], t))
    return len(kept)
ms, n = timed(work, int(sys.argv[2]))
print(ms, n)
)PY";

// The search reply as the search window reads it: the same lists plus
// "language" (the stream's, every second one) and "category_title"; login,
// status and category trimmed, a blank login or status not listed and a
// blank or missing category "General".
const char kPythonSearch[] = R"PY(
import xml.etree.ElementTree as ET
data = open(sys.argv[1], 'rb').read()
blank = ''.join(map(chr, range(0x21))) + '\x7f'
def work():
    root = ET.fromstring(data)
    lists = {'status': [], 'login': [], 'category_title': [], 'embed_enabled': [], 'language': []}
    for e in root.iter():
        if e.tag in lists: lists[e.tag].append(''.join(e.itertext()))
    status, login, embed = lists['status'], lists['login'], lists['embed_enabled']
    language, category = lists['language'], lists['category_title']
    kept = []
    for i, s in enumerate(status):
        if 2 * i >= len(embed) or embed[2 * i].upper() != 'TRUE' or i >= len(login): continue
        name, title = login[i].strip(blank), s.strip(blank)
        if not name or not title: continue
        cat = category[i].strip(blank) if i < len(category) else ''
        lang = language[2 * i] if 2 * i < len(language) else ''
        kept.append((name, title, cat or 'General', lang))
    return len(kept)
ms, n = timed(work, int(sys.argv[2]))
print(ms, n)
)PY";

// Read every value of the favorites file, then change one value per section
// and write the whole file again.
const char kPythonIni[] = R"PY(
import configparser, io
data = open(sys.argv[1], 'r', encoding='utf-8').read()
def read():
    c = configparser.RawConfigParser(strict=False, interpolation=None)
    c.optionxform = str
    c.read_string(data)
    n = 0
    for s in c.sections():
        for k, v in c.items(s): n += 1
    return n
def write():
    c = configparser.RawConfigParser(strict=False, interpolation=None)
    c.optionxform = str
    c.read_string(data)
    for s in c.sections(): c.set(s, 'Description', 'changed ' + s)
    out = io.StringIO(); c.write(out, space_around_delimiters=False)
    open(sys.argv[3], 'w', encoding='utf-8').write(out.getvalue())
    return len(c.sections())
mode = sys.argv[4]
ms, n = timed(read if mode == 'read' else write, int(sys.argv[2]))
print(ms, n)
)PY";

// The favorites view from the same file as a plain reader would fill it:
// every section with its "Description" (or "Channel <i>"), sorted by title
// in capitals. The count printed is the number of favorites listed.
const char kPythonFavorites[] = R"PY(
import configparser
path = sys.argv[1]
def load():
    c = configparser.RawConfigParser(strict=False, interpolation=None)
    c.optionxform = str
    with open(path, 'r', encoding='utf-8') as f: c.read_file(f)
    found = [(s, c.get(s, 'Description', fallback='Channel %d' % i))
             for i, s in enumerate(c.sections())]
    found.sort(key=lambda e: e[1].upper())
    return len(found)
ms, n = timed(load, int(sys.argv[2]))
print(ms, n)
)PY";

// Put the original settings file back, load it, write every key and write
// the file the way the store does (core/whole_file.h): a temporary file in
// the same folder, its bytes flushed and synced to disk, then renamed over
// the old one.
const char kPythonConfig[] = R"PY(
import os, tempfile, xml.etree.ElementTree as ET
original = open(sys.argv[1], 'rb').read()
target = sys.argv[3]
folder, name = os.path.split(target)
keys = sys.argv[4].split(',')
def work():
    with open(target, 'wb') as f: f.write(original)
    tree = ET.parse(target)
    root = tree.getroot()
    for k in keys:
        node = root
        for part in k.split('\\'):
            child = node.find(part)
            if child is None: child = ET.SubElement(node, part)
            node = child
        node.text = 'TRUE'
    fd, temporary = tempfile.mkstemp(prefix=name + '.', dir=folder)
    try:
        # The new file keeps the old one's permissions, as the store's does.
        os.fchmod(fd, os.stat(target).st_mode & 0o7777)
        with os.fdopen(fd, 'wb') as f:
            tree.write(f, encoding='iso-8859-1', xml_declaration=True)
            f.flush()
            os.fsync(f.fileno())
        os.replace(temporary, target)
    except BaseException:
        os.unlink(temporary)
        raise
    return len(keys)
ms, n = timed(work, int(sys.argv[2]))
print(ms, n)
)PY";

// Fields are separated by tabs, so no text passed in may contain one. The callers here pass
// reference time divided by our time as the ratio, so 5.0x means we took a fifth of Python's time.
void row(const char *name, const QString &ours, const QString &reference, double ratio,
         const char *target) {
    std::printf("ROW\t%s\t%s\t%s\t%.1fx\t%s\n", name, qPrintable(ours), qPrintable(reference),
                ratio, target);
    // Standard output is buffered in blocks when it goes to a pipe; flushing lets each row appear
    // as soon as it is measured.
    std::fflush(stdout);
}

// Decimal megabytes per second: 60,000 bytes in 0.2 ms is 0.06 MB in 0.0002 s, shown as "300
// MB/s".
QString mbps(double bytes, double ms) {
    return QString::number(bytes / 1e6 / (ms / 1000.0), 'f', 0) + QStringLiteral(" MB/s");
}

QString msText(double ms) {
    return ms < 1 ? QString::number(ms * 1000.0, 'f', 1) + QStringLiteral(" µs")
                  : QString::number(ms, 'f', 2) + QStringLiteral(" ms");
}

// Opening with WriteOnly empties a file that already exists, which lets the configuration rounds
// put the same file back again and again. The file is closed, and its buffer flushed, when f goes
// out of scope.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv) {
    int runs = 11;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--runs")
            runs = std::max(1, atoi(argv[i + 1]));
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString runsText = QString::number(runs);
    const auto py = [&](const char *script, QStringList args) {
        return python((QByteArray(kPythonTiming) + script).constData(), args);
    };

    // The service generates the pages the player reads.
    const auto addresses = vexosvc::ServiceAddresses::consecutive(QHostAddress::LocalHost, 18480);
    vexosvc::ServiceContext ctx;
    ctx.addresses = addresses;
    ctx.catalogue = vexosvc::Catalogue::builtin({600, 0}, addresses);
    const auto fetch = [&](const QByteArray &target) {
        vexosvc::HttpRequest request;
        request.method = "GET";
        request.version = "HTTP/1.1";
        request.setTarget(target);
        return vexosvc::handleJustinApi(ctx, request).body;
    };
    const QString site = addresses.justinSiteBase();

    // Stream-list page.
    {
        const QByteArray page = fetch("/api/stream/list.xml?limit=100&offset=0");
        const QString file = dir.filePath(QStringLiteral("page.xml"));
        writeFile(file, page);
        int kept = 0;
        const double ours =
            medianMs(runs, [&] { kept = int(ParseStreamListPage(page, site).records.size()); });
        const double strict = medianMs(
            runs, [&] { kept = int(ParseStreamListPageStrictly(page, site).records.size()); });
        const auto ref = py(kPythonStreamList, {file, runsText});
        if (ref.second != kept)
            std::printf("MISMATCH: Python kept %d streams, we kept %d\n", ref.second, kept);
        const QString refText = mbps(page.size(), ref.first) + QStringLiteral(" (ElementTree)");
        row(qPrintable(
                QStringLiteral("stream-list page, 100 streams, %1 KB").arg(page.size() / 1024)),
            mbps(page.size(), ours), refText, ref.first / ours, ">= 5x and >= 300 MB/s");
        row("  same page, strict stream reader only", mbps(page.size(), strict), refText,
            ref.first / strict, "(the reader used before)");
    }

    // Search reply.
    {
        const QByteArray reply = fetch("/api/stream/search/a.xml?limit=100");
        const QString file = dir.filePath(QStringLiteral("search.xml"));
        writeFile(file, reply);
        int kept = 0;
        const auto identity = [](const QString &s) { return s; };
        const double ours =
            medianMs(runs, [&] { kept = int(ParseSearchReply(reply, identity).results.size()); });
        const double strict = medianMs(
            runs, [&] { kept = int(ParseSearchReplyStrictly(reply, identity).results.size()); });
        const auto ref = py(kPythonSearch, {file, runsText});
        if (ref.second != kept)
            std::printf("MISMATCH: Python kept %d results, we kept %d\n", ref.second, kept);
        const QString refText = mbps(reply.size(), ref.first) + QStringLiteral(" (ElementTree)");
        row(qPrintable(QStringLiteral("search reply, %1 results, %2 KB")
                           .arg(kept)
                           .arg(reply.size() / 1024)),
            mbps(reply.size(), ours), refText, ref.first / ours, ">= 5x");
        row("  same reply, strict stream reader only", mbps(reply.size(), strict), refText,
            ref.first / strict, "(the fallback)");
    }

    // A favorites file of `count` channels, and reading every value of one
    // as the ini engine does (the count of values read goes to `values`).
    const auto favoritesFile = [](int count) {
        IniDocument doc;
        for (int i = 0; i < count; ++i) {
            const QString section = QStringLiteral("channel_%1").arg(i);
            doc.setValue(section, QStringLiteral("Description"),
                         QStringLiteral("Live show number %1 with a longer description").arg(i));
            doc.setValue(section, QStringLiteral("Category"), QStringLiteral("Entertainment"));
        }
        return doc.toBytes();
    };
    const auto readEveryValue = [](const QByteArray &bytes, int &values) {
        const IniDocument d = IniDocument::fromBytes(bytes);
        values = 0;
        for (const QString &s : d.sectionNames())
            for (const char *k : {"Description", "Category"})
                values += d.value(s, QLatin1String(k)).has_value() ? 1 : 0;
    };

    // The ini engine on a 1,000-favorite file.
    {
        const QByteArray bytes = favoritesFile(1000);
        const QString file = dir.filePath(QStringLiteral("Favorites.vexo"));
        const QString out = dir.filePath(QStringLiteral("Favorites.out"));
        writeFile(file, bytes);
        int values = 0;
        const double read = medianMs(runs, [&] { readEveryValue(bytes, values); });
        const auto refRead = py(kPythonIni, {file, runsText, out, QStringLiteral("read")});
        if (refRead.second != values)
            std::printf("MISMATCH: Python read %d values, we read %d\n", refRead.second, values);
        row("ini engine: read 1,000 favorites", msText(read),
            msText(refRead.first) + QStringLiteral(" (configparser)"), refRead.first / read, "");
        const double write = medianMs(runs, [&] {
            IniDocument d = IniDocument::fromBytes(bytes);
            for (const QString &s : d.sectionNames())
                d.setValue(s, QStringLiteral("Description"), QStringLiteral("changed ") + s);
            d.save(out);
        });
        const auto refWrite = py(kPythonIni, {file, runsText, out, QStringLiteral("write")});
        row("ini engine: change and write 1,000 favorites", msText(write),
            msText(refWrite.first) + QStringLiteral(" (configparser)"), refWrite.first / write,
            "atomic save incl.");
    }

    // The favorites view on a file of 10,000 favorites: the ini engine on all
    // of it, and the load as the window does it (the file read once, only as
    // far as the section-name list reaches).
    {
        const QByteArray bytes = favoritesFile(10000);
        const QString file = dir.filePath(QStringLiteral("Favorites10k.vexo"));
        writeFile(file, bytes);
        int values = 0;
        const double read = medianMs(runs, [&] { readEveryValue(bytes, values); });
        const auto refRead = py(kPythonIni, {file, runsText, dir.filePath(QStringLiteral("x")),
                                             QStringLiteral("read")});
        if (refRead.second != values)
            std::printf("MISMATCH: Python read %d values, we read %d\n", refRead.second, values);
        row(qPrintable(QStringLiteral("ini engine: read 10,000 favorites, %1 KB")
                           .arg(bytes.size() / 1024)),
            msText(read), msText(refRead.first) + QStringLiteral(" (configparser)"),
            refRead.first / read, "linear in the file: 10x the 1,000 row's work");

        TKorvel_IniCtrl favorites;
        favorites.SetTarget(itIniFile);
        favorites.SetIniPrefix(ppFixed);
        favorites.SetIniFile(file);
        int listed = 0;
        const double load = medianMs(runs, [&] { listed = int(ReadFavorites(favorites).size()); });
        const auto refLoad = py(kPythonFavorites, {file, runsText});
        const QString note =
            QStringLiteral("< 1 s; ours lists the %1 the section-name list holds (16,384 bytes), "
                           "configparser all %2")
                .arg(listed)
                .arg(refLoad.second);
        row("favorites view: load 10,000 favorites from the file", msText(load),
            msText(refLoad.first) + QStringLiteral(" (configparser)"), refLoad.first / load,
            qPrintable(note));
    }

    // The configuration store.
    {
        const QStringList keys = {ConfigKeys::LogFile,          ConfigKeys::Size,
                                  ConfigKeys::UsedSkin,         ConfigKeys::Language,
                                  ConfigKeys::CategoryIndex,    ConfigKeys::LanguageIndex,
                                  ConfigKeys::ChannelLoadMode2, ConfigKeys::CategoryIndexVeetle,
                                  ConfigKeys::SortIndexVeetle,  ConfigKeys::HDVeetle,
                                  ConfigKeys::HDVeetleCheck,    ConfigKeys::DisplayMode,
                                  ConfigKeys::ShowChannelList,  ConfigKeys::AlignChannelList,
                                  ConfigKeys::ChannelListWidth, ConfigKeys::ShowChat,
                                  ConfigKeys::ChatWidth,        ConfigKeys::AlwaysOnTop,
                                  ConfigKeys::FavoritesMode,    ConfigKeys::FacebookClick,
                                  ConfigKeys::Message};
        const QString file = dir.filePath(QStringLiteral("VexoPlayer.xml"));
        {
            ConfigStore seed(file);
            for (const QString &k : keys)
                seed.WriteString(k, QStringLiteral("FALSE"));
        }
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        const QByteArray original = in.readAll();
        in.close();
        // Each side starts every round from the original file, in the same
        // folder, and ends it with the file on disk (the store's own flush
        // when it goes included).
        const QString work = dir.filePath(QStringLiteral("work.xml"));
        const double ours = medianMs(runs, [&] {
            writeFile(work, original);
            ConfigStore store(work);
            for (const QString &k : keys)
                store.WriteBoolean(k, true);
            store.Flush();
        });
        int written = 0;
        {
            ConfigStore check(work);
            for (const QString &k : keys)
                written += check.ReadBoolean(k, false) ? 1 : 0;
        }
        const auto ref = py(kPythonConfig, {file, runsText, dir.filePath(QStringLiteral("py.xml")),
                                            keys.join(QLatin1Char(','))});
        if (ref.second != written)
            std::printf("MISMATCH: Python wrote %d keys, we wrote %d\n", ref.second, written);
        row(qPrintable(
                QStringLiteral("configuration store: load, write %1 keys, flush").arg(keys.size())),
            msText(ours), msText(ref.first) + QStringLiteral(" (ElementTree)"), ref.first / ours,
            ">= 1x; both sides write a temporary file, sync it and rename it");
    }
    return 0;
}
