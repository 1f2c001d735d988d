/*
 * Runs LoadJustinStreamList over real HTTP against a loopback server and checks which pages it
 * asks for, which records it leaves in the caller's list, the outcome it returns and the lines it
 * logs. ListServer maps the offset in each request to a prepared page or an error status, and the
 * recorded requests are read back as offsets. The fixture gives every test a temporary home for
 * the log, a new client and an environment without proxy settings. Lists are mostly seeded with
 * one old record, which shows whether a load kept or replaced them.
 */
#include "justin/justin_stream_list.h"

#include "core/http_fetch.h"
#include "core/log.h"

#include "loopback_http_server.h"
#include "stream_list_fixture.h"
#include "test_env.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

const QString kSite = QStringLiteral("http://www.justin.example");

// A stream-list server: page k (offset 100k) answers pages[k]; a page given
// as an HTTP status fails with it.
struct ListServer {
    // The handler set in the constructor holds this object's address, so a ListServer must stay
    // where it was built and not be copied or moved.
    loopback::Server server;
    QList<QByteArray> pages;
    QList<int> statuses; // 0 = 200 with the page

    ListServer() {
        server.setHandler([this](const loopback::Request &r) {
            const QByteArray target = r.requestLine.split(' ').value(1);
            const QUrlQuery q(QUrl(QString::fromLatin1(target)).query());
            // A request without an offset reads as 0 and so gets the first page.
            const int index = q.queryItemValue("offset").toInt() / 100;
            if (index < statuses.size() && statuses[index] != 0)
                return loopback::simple(statuses[index], "Failed", "");
            // Past the last prepared page, value() yields an empty body, which is no stream list.
            // A load that asks for one page too many therefore fails instead of passing unnoticed.
            return loopback::simple(200, "OK", pages.value(index), {{"Content-Type", "text/xml"}});
        });
    }
    QString url() const { return server.url("/api/stream/list.xml?category=x&limit=100"); }
    QList<int> offsets() const {
        QList<int> out;
        for (const loopback::Request &r : server.requests()) {
            // The target may be a path or, through a proxy, an absolute URI; QUrl finds the query
            // in both.
            const QUrlQuery q(QUrl(QString::fromLatin1(r.requestLine.split(' ').value(1))).query());
            out << q.queryItemValue("offset").toInt();
        }
        return out;
    }
};

// A list with one recognisable record. Finding "old" after a load means that the list was not
// replaced.
JustinChannels previous() {
    JustinChannel old;
    old.setName("old");
    old.setTitle("Old channel");
    return {old};
}

class StreamListLoad : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLogForNewRun();
        SetLogEnabled(true);
        // The client looks up http_proxy in the environment, so a setting on the test machine
        // would draw the loopback requests away from the server.
        qunsetenv("http_proxy");
        qunsetenv("HTTP_PROXY");
        qunsetenv("all_proxy");
        qunsetenv("ALL_PROXY");
    }
    void TearDown() override { SetLogEnabled(false); }
    QStringList logLines() const {
        QStringList out;
        for (const QByteArray &l : home.read("VexoPlayer.log").split('\n'))
            if (!l.isEmpty())
                out << QString::fromUtf8(l.mid(l.indexOf(": ") + 2)).trimmed();
        return out;
    }
    testenv::TempHome home;
    VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
};

} // namespace

// A further page is asked for while the last one was full, counting unusable streams too, and the
// records so far do not exceed the maximum. With 150, 100 records lead to a second page and 200
// end the load; with 200, exactly 200 still lead to a third.
TEST_F(StreamListLoad, PagesWhileFullAndWithinTheMaximum) {
    struct Case {
        const char *what;
        // The third argument of streams() spoils every n-th stream, starting with the first: 5
        // leaves 80 of 100 usable, 1 leaves none.
        QList<QList<StreamSpec>> pages;
        int maximum;
        QList<int> offsets;
        int records;
    } cases[] = {
        // 80 of 100 usable, maximum 100: one more page, which overshoots.
        {"100+40", {streams(100, "a", 5), streams(40, "b")}, 100, {0, 100}, 120},
        {"short first page", {streams(60, "a")}, 600, {0}, 60},
        // Nothing usable but the page was full: the count (0) is within 50.
        {"none embeddable", {streams(100, "a", 1), streams(10, "b")}, 50, {0, 100}, 10},
        {"stops past the maximum",
         {streams(100, "a"), streams(100, "b"), streams(100, "c")},
         150,
         {0, 100},
         200},
        {"exactly the maximum goes on",
         {streams(100, "a"), streams(100, "b"), streams(3, "c")},
         200,
         {0, 100, 200},
         203},
    };
    for (const Case &c : cases) {
        ListServer s;
        for (const auto &p : c.pages)
            s.pages << pageXml(p);
        JustinChannels channels = previous();
        EXPECT_EQ(LoadJustinStreamList(client, s.url(), c.maximum, kSite, channels),
                  JustinLoadOutcome::Completed)
            << c.what;
        EXPECT_EQ(s.offsets(), c.offsets) << c.what;
        EXPECT_EQ(channels.size(), c.records) << c.what;
        // value(0) gives a default record for an empty list, so this check cannot run out of
        // bounds even if the size check above has failed.
        EXPECT_NE(channels.value(0).Name(), "old") << c.what;
    }
}

TEST_F(StreamListLoad, LogLinesOfASuccessfulLoad) {
    ListServer s;
    s.pages << pageXml(streams(100, "a", 5)) << pageXml(streams(40, "b"));
    JustinChannels channels;
    LoadJustinStreamList(client, s.url(), 100, kSite, channels);
    // "Channels found" shows the records gathered so far against the streams on the page just
    // read: 80/100, then 80 + 40 = 120 against 40. The two "List free" lines come once, after the
    // first page, even though the list was empty.
    const QStringList expected = {"Inf - Vexo List Download start",
                                  "Inf - Download done",
                                  "Inf - Vexo List free...",
                                  "Inf - Vexo List free done.",
                                  "Inf - Vexo Channels found: 80/100",
                                  "Inf - Vexo List Download start",
                                  "Inf - Download done",
                                  "Inf - Vexo Channels found: 120/40"};
    EXPECT_EQ(logLines(), expected);
}

TEST_F(StreamListLoad, FailuresKeepOrReplaceTheRecordsAsAWhole) {
    {
        SCOPED_TRACE("first page fails over HTTP");
        ListServer s;
        s.statuses << 503;
        JustinChannels channels = previous();
        EXPECT_EQ(LoadJustinStreamList(client, s.url(), 100, kSite, channels),
                  JustinLoadOutcome::FirstPageFailed);
        ASSERT_EQ(channels.size(), 1);
        EXPECT_EQ(channels[0].Name(), "old");
        // SetUp has just cleared the log for this block; the later blocks have to reset it
        // themselves before looking at it.
        EXPECT_TRUE(logLines().contains("Err - Download file error."));
    }
    {
        SCOPED_TRACE("first page is not XML");
        ResetLogForNewRun();
        ListServer s;
        s.pages << "<html><body>Maintenance</body>";
        JustinChannels channels = previous();
        EXPECT_EQ(LoadJustinStreamList(client, s.url(), 100, kSite, channels),
                  JustinLoadOutcome::FirstPageFailed);
        EXPECT_EQ(channels[0].Name(), "old");
        EXPECT_EQ(logLines().last(), "Err - Loadlist error.");
        // The old records are let go only after the first page has parsed, so no "free" line may
        // appear and "old" is still there.
        EXPECT_FALSE(logLines().contains("Inf - Vexo List free..."));
    }
    {
        SCOPED_TRACE("second page fails");
        ResetLogForNewRun();
        ListServer s;
        s.pages << pageXml(streams(100, "a"));
        // Status 0 lets page 0 through and 500 fails page 1. The 100 records of the first page
        // stay, and the old one is gone.
        s.statuses << 0 << 500;
        JustinChannels channels = previous();
        EXPECT_EQ(LoadJustinStreamList(client, s.url(), 600, kSite, channels),
                  JustinLoadOutcome::LaterPageFailed);
        EXPECT_EQ(channels.size(), 100);
        EXPECT_EQ(channels[0].Name(), "a0");
    }
}

TEST_F(StreamListLoad, RequestHeadersAndProxyBeforeEveryPage) {
    ListServer s;
    s.pages << pageXml(streams(100, "a")) << pageXml(streams(1, "b"));
    // The "proxy" is the list server itself, which answers absolute URIs
    // the same way; the target host does not exist.
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(s.server.port()).toUtf8());
    JustinChannels channels;
    // The .invalid domain is reserved and never resolves, so a request can arrive only by way of
    // the proxy.
    const QString target = "http://justin-api.invalid/api/stream/list.xml?category=x&limit=100";
    ASSERT_EQ(LoadJustinStreamList(client, target, 600, kSite, channels),
              JustinLoadOutcome::Completed);
    // If the ASSERT above returns early, this line is skipped, but SetUp clears the variable again
    // before the next test.
    qunsetenv("http_proxy");
    ASSERT_EQ(s.server.requests().size(), 2);
    for (const loopback::Request &r : s.server.requests()) {
        EXPECT_TRUE(r.requestLine.startsWith("GET http://justin-api.invalid/api/stream/list.xml"))
            << r.requestLine.constData();
        EXPECT_TRUE(r.requestLine.endsWith(" HTTP/1.1"));
        EXPECT_EQ(r.header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)");
        EXPECT_EQ(r.header("Cache-Control"), "no-cache");
        EXPECT_EQ(r.header("Pragma"), "no-cache");
        EXPECT_EQ(r.header("Accept"), "text/html, */*");
        EXPECT_EQ(r.header("Accept-Encoding"), "deflate, gzip, identity");
    }
    // Two lines for two pages show that the proxy is looked up again for each request and not once
    // per load.
    EXPECT_EQ(
        logLines().count(QStringLiteral("Inf - ProxyFound: 127.0.0.1:%1").arg(s.server.port())), 2);
}

TEST_F(StreamListLoad, ASparseCatalogueLoadsToItsEnd) {
    // Fifteen full pages with nothing embeddable, then the usable streams:
    // far more pages than the maximum alone would suggest.
    ListServer s;
    // The page number in the names makes every page different; identical pages would be taken for
    // a repeat and end the load early.
    for (int k = 0; k < 15; ++k)
        s.pages << pageXml(streams(100, QStringLiteral("dead%1_").arg(k), 1));
    s.pages << pageXml(streams(100, "live", 10)) << pageXml(streams(30, "tail"));
    JustinChannels channels = previous();
    EXPECT_EQ(LoadJustinStreamList(client, s.url(), 50, kSite, channels),
              JustinLoadOutcome::Completed);
    // The sixteenth page passes the maximum and ends the load.
    EXPECT_EQ(s.offsets().size(), 16);
    // The sixteenth page has 90 usable streams, more than the maximum of 50, so the "tail" page is
    // not requested. Its stream 0 is spoilt, hence "live1" comes first.
    EXPECT_EQ(channels.size(), 90);
    EXPECT_EQ(channels.first().Name(), "live1");
}

TEST_F(StreamListLoad, ASiteIgnoringTheOffsetIsStoppedByWhatItSends) {
    {
        SCOPED_TRACE("the same full page for every offset");
        loopback::Server server;
        server.reply(loopback::simple(200, "OK", pageXml(streams(100, "same", 3))));
        JustinChannels channels = previous();
        // 66 records are far below 650 and the page is full, so by those two rules alone the load
        // would go on; only the repeated content ends it.
        EXPECT_EQ(LoadJustinStreamList(client, server.url("/list.xml?x=1"), 650, kSite, channels),
                  JustinLoadOutcome::Completed);
        // The repeat is noticed at once and not added a second time.
        EXPECT_EQ(server.requests().size(), 2);
        EXPECT_EQ(channels.size(), 66);
    }
    {
        SCOPED_TRACE("a new full page of nothing usable for every offset");
        loopback::Server server;
        int served = 0;
        // The counter gives every reply new names, so the repeat check does not fire, and with 0
        // records the maximum is not passed either. That leaves the page ceiling as the only stop.
        server.setHandler([&served](const loopback::Request &) {
            return loopback::simple(200, "OK",
                                    pageXml(streams(100, QStringLiteral("n%1_").arg(served++), 1)));
        });
        JustinChannels channels = previous();
        EXPECT_EQ(LoadJustinStreamList(client, server.url("/list.xml?x=1"), 50, kSite, channels),
                  JustinLoadOutcome::Completed);
        EXPECT_EQ(server.requests().size(), kJustinPageCeiling);
        // The load counts as completed, so the old record is gone although nothing took its place.
        EXPECT_TRUE(channels.isEmpty());
    }
}
