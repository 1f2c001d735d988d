/*
 * Times a whole paged list load through VexoHttpClient against a server in the same process. The
 * pages are built once, and the handler picks one by the request's offset. Each timed round fills
 * a fresh channel list and checks that it holds 650.
 */
#include "core/http_fetch.h"
#include "justin/justin_stream_list.h"

#include "loopback_http_server.h"
#include "stream_list_fixture.h"

#include <QCoreApplication>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

namespace {
const QString kSite = QStringLiteral("http://www.justin.example");
}

// A whole load of 650 channels in 7 pages from a loopback server (load mode
// "all channels" with Entertainment); the timers of the window are not part
// of it.
static void BM_LoadWholeList(benchmark::State &state) {
    loopback::Server server;
    QList<QByteArray> pages;
    for (int p = 0; p < 7; ++p)
        pages << pageXml(streams(p < 6 ? 100 : 50, QStringLiteral("p%1_").arg(p)));
    server.setHandler([&](const loopback::Request &r) {
        const QUrl url(QString::fromLatin1(r.requestLine.split(' ').value(1)));
        // An offset of 300 picks page 3; past the last page value() gives an empty body.
        const int index = QUrlQuery(url.query()).queryItemValue("offset").toInt() / 100;
        return loopback::simple(200, "OK", pages.value(index));
    });
    VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
    const QString url = server.url("/api/stream/list.xml?category=entertainment&limit=100");
    for (auto _ : state) {
        JustinChannels channels;
        LoadJustinStreamList(client, url, 650, kSite, channels);
        if (channels.size() != 650)
            state.SkipWithError("unexpected channel count");
    }
}
BENCHMARK(BM_LoadWholeList)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // The proxy variables go before any request, so code that reads them cannot send the loopback
    // traffic elsewhere.
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
