// The server under bad, big, pipelined, compressed and concurrent requests,
// clients that stop reading, and the request log.
#include "service_fixture.h"

#include "http_server.h"
#include "raw_http_client.h"
#include "test_env.h"

#include <QDateTime>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <zlib.h>

#include <memory>

using namespace svctest;

namespace {

// Puts the HTTP server under broken, oversized, pipelined and stalled requests, and checks the
// answers, the log and the moment a connection ends. Fixture tests reach a running service with
// httpGet, or with rawExchange where the exact bytes matter. The limit tests build a
// vexosvc::HttpServer in this process with a small handler and low limits, so that timeouts pass
// within a second and one or two connections fill it. Several of them prove that a slot was freed
// by making one more request.
QByteArray gunzip(const QByteArray &data) {
    // inflateInit2 reads the allocator and input fields, so they must be set first; null
    // allocators select zlib's own.
    z_stream zs{};
    // 15 is the largest window, and adding 16 makes zlib accept a gzip wrapper only, so a body
    // packed as plain deflate fails instead of passing for gzip.
    if (inflateInit2(&zs, 15 + 16) != Z_OK)
        return {};
    QByteArray out;
    char buffer[65536];
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    int rc = Z_OK;
    // Every pass offers an empty 64 KiB buffer. The loop ends at the end of the stream or on an
    // error; input that is cut short gives Z_BUF_ERROR once no progress is possible, so it cannot
    // spin.
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        // avail_out is the space left over, so the difference is what this pass produced.
        out.append(buffer, int(sizeof buffer - zs.avail_out));
    }
    inflateEnd(&zs);
    // A damaged or incomplete stream gives an empty array, never the part unpacked so far, so a
    // comparison with the plain body fails clearly.
    return rc == Z_STREAM_END ? out : QByteArray();
}

} // namespace

class HttpRobustnessTest : public BuiltinService {};

TEST_F(HttpRobustnessTest, MalformedOversizedAndForeignRequestsGetAPlain4xxOr5xx) {
    const QByteArray longTarget = "/" + QByteArray(9000, 'a');
    QByteArray manyHeaders;
    for (int i = 0; i < 150; ++i)
        manyHeaders += "X-H" + QByteArray::number(i) + ": v\r\n";
    struct Case {
        const char *what;
        QByteArray request;
        int status;
    };
    const quint16 port = service_->port(QStringLiteral("ServiceBase"));
    const QByteArray absolute =
        "GET HTTP://127.0.0.1:" + QByteArray::number(port) + "/blank.html HTTP/1.1\r\n";
    const QList<Case> cases = {
        {"long request line", "GET " + longTarget + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
        {"endless request line", "GET /" + QByteArray(20000, 'b'), 414},
        {"huge header", "GET / HTTP/1.1\r\nX-Big: " + QByteArray(40000, 'c') + "\r\n\r\n", 431},
        {"too many headers", "GET / HTTP/1.1\r\nHost: x\r\n" + manyHeaders + "\r\n", 431},
        {"unknown method", "BREW /pot HTTP/1.1\r\nHost: x\r\n\r\n", 501},
        {"lower-case method", "get /blank.html HTTP/1.1\r\nHost: x\r\n\r\n", 501},
        {"CONNECT", "CONNECT example.test:443 HTTP/1.1\r\nHost: example.test:443\r\n\r\n", 501},
        {"POST", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc", 405},
        {"DELETE", "DELETE /blank.html HTTP/1.1\r\nHost: x\r\n\r\n", 405},
        {"HTTP/2 on the wire", "GET / HTTP/2.0\r\n\r\n", 505},
        {"HTTP/1.2", "GET /blank.html HTTP/1.2\r\nHost: x\r\nConnection: close\r\n\r\n", 200},
        {"absolute target, scheme in capitals", absolute + "Host: x\r\nConnection: close\r\n\r\n",
         200},
        {"OPTIONS *", "OPTIONS * HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 200},
        {"no version", "GET /\r\n\r\n", 400},
        {"no Host", "GET /blank.html HTTP/1.1\r\n\r\n", 400},
        {"two Hosts", "GET /blank.html HTTP/1.1\r\nHost: x\r\nHost: x\r\n\r\n", 400},
        {"a Host with a blank", "GET /blank.html HTTP/1.1\r\nHost: a b\r\n\r\n", 400},
        {"a Host with a bad port", "GET /blank.html HTTP/1.1\r\nHost: 127.0.0.1:x\r\n\r\n", 400},
        {"bare CR in a value", "GET /blank.html HTTP/1.1\r\nHost: x\r\nX-A: a\rb\r\n\r\n", 400},
        {"relative target", "GET blank.html HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"header without colon", "GET / HTTP/1.1\r\nHost: x\r\nBadHeader\r\n\r\n", 400},
        {"folded header", "GET / HTTP/1.1\r\nHost: x\r\nX-A: 1\r\n  continued\r\n\r\n", 400},
        {"chunked body", "GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         411},
        {"huge body", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n", 413},
        {"conflicting lengths",
         "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400},
        {"a zero length, then another",
         "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nContent-Length: 5\r\n\r\n"
         "GET /blank2.html HTTP/1.1\r\nHost: x\r\n\r\n",
         400},
        {"a signed length", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: +5\r\n\r\nabcde", 400},
        {"NUL in the path", "GET /blank%00.html HTTP/1.1\r\nHost: x\r\n\r\n", 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray response = rawExchange(port, c.request);
        EXPECT_EQ(rawStatus(response), c.status) << response.left(200).toStdString();
        // One answer each: a refused request ends its connection.
        EXPECT_EQ(response.count("HTTP/1.1 "), 1) << response.left(400).toStdString();
        if (c.status == 405 || QByteArray(c.what).startsWith("OPTIONS")) {
            EXPECT_TRUE(response.contains("\r\nAllow: GET, HEAD, OPTIONS\r\n"));
        }
    }
    // None of that hurt the server.
    EXPECT_EQ(httpGet(at(QStringLiteral("ServiceBase"), QStringLiteral("/blank.html"))).status,
              200);
}

TEST_F(HttpRobustnessTest, ARefusedClientStillSendingItsBodyGetsTheRefusalNotAReset) {
    RawClient c;
    ASSERT_TRUE(c.connectTo(service_->port(QStringLiteral("ServiceBase"))));
    // Far more than the server reads before it sees the request is bad.
    ASSERT_TRUE(c.send("GET /blank.html HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n"
                       "Content-Length: 300000\r\n\r\n" +
                       QByteArray(300000, 'b')));
    const RawClient::Reply r = c.readToEnd(10000);
    EXPECT_FALSE(r.reset);
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(rawStatus(r.bytes), 400) << r.bytes.left(100).toStdString();
}

TEST_F(HttpRobustnessTest, AClientThatWaitsForLeaveToSendItsBodyIsToldToGoOn) {
    RawClient c;
    ASSERT_TRUE(c.connectTo(service_->port(QStringLiteral("ServiceBase"))));
    ASSERT_TRUE(c.send("GET /blank.html HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
                       "Content-Length: 4\r\nConnection: close\r\n\r\n"));
    ASSERT_TRUE(testenv::waitUntil([&] { return c.answered(); }, 10000));
    EXPECT_EQ(c.readToEnd(200).bytes, "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(c.send("body"));
    const RawClient::Reply r = c.readToEnd(10000);
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(rawStatus(r.bytes), 200) << r.bytes.left(100).toStdString();
}

// All four requests go out in one piece. The third is a GET with a body of four bytes that must be
// read and dropped, or the fourth request would begin with "bodyHEAD". The fourth asks for the
// connection to close.
TEST_F(HttpRobustnessTest, PersistentConnectionsAnswerPipelinedRequestsInOrderAndHeadHasNoBody) {
    const quint16 port = service_->port(QStringLiteral("ServiceBase"));
    const QByteArray response =
        rawExchange(port, "GET /blank.html HTTP/1.1\r\nHost: x\r\n\r\n"
                          "GET /blank2.html HTTP/1.1\r\nHost: x\r\n\r\n"
                          "GET /blank.html HTTP/1.1\r\nHost: x\r\nContent-Length: 4\r\n\r\nbody"
                          "HEAD /blank.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(response.count("HTTP/1.1 200 OK"), 4);
    const qsizetype b1 = response.indexOf("background:#000");
    const qsizetype b2 = response.indexOf("<body></body>");
    // Each text belongs to one of the two pages, so their positions give the order of the answers.
    // b1 is checked against 0 because indexOf gives -1 for a missing text, and b2 > b1 could then
    // hold anyway.
    EXPECT_TRUE(b1 >= 0 && b2 > b1);
    // blank.html is asked for three times, once with HEAD, so its text may appear only twice.
    EXPECT_EQ(response.count("background:#000"), 2) << "the HEAD answer carries no body";
    // With no body behind it, the last answer ends with its own headers.
    EXPECT_TRUE(response.trimmed().endsWith("Connection: close"));
}

// Fetches one listing three ways: without gzip on offer, with gzip among others, and with gzip
// refused by q=0. The last one shows that finding the word gzip in the header is not enough.
TEST_F(HttpRobustnessTest, GzipIsSentOnlyToClientsThatTakeIt) {
    const QString url =
        at(QStringLiteral("VeetleSiteBase"), QStringLiteral("/channel-listing-cross-site.js"));
    const HttpResult plain = httpGet(url, {{"Accept-Encoding", "identity"}});
    const HttpResult packed = httpGet(url, {{"Accept-Encoding", "deflate, gzip, identity"}});
    const HttpResult refused = httpGet(url, {{"Accept-Encoding", "gzip;q=0, identity"}});
    ASSERT_EQ(plain.status, 200);
    ASSERT_EQ(packed.status, 200);
    EXPECT_TRUE(plain.header("Content-Encoding").isEmpty());
    EXPECT_TRUE(refused.header("Content-Encoding").isEmpty());
    EXPECT_EQ(packed.header("Content-Encoding"), QByteArray("gzip"));
    EXPECT_LT(packed.body.size(), plain.body.size());
    EXPECT_EQ(gunzip(packed.body), plain.body);

    const QString xml =
        at(QStringLiteral("JustinApiBase"), QStringLiteral("/api/stream/list.xml?&limit=100"));
    const HttpResult xmlPacked = httpGet(xml, {{"Accept-Encoding", "gzip"}});
    EXPECT_EQ(xmlPacked.header("Content-Encoding"), QByteArray("gzip"));
    EXPECT_EQ(gunzip(xmlPacked.body), httpGet(xml, {{"Accept-Encoding", "identity"}}).body);
}

TEST_F(HttpRobustnessTest, EndlessChatStreamsDoNotHoldUpOtherRequests) {
    QNetworkAccessManager manager;
    const int streams = 3;
    QList<QNetworkReply *> replies;
    // Given its full size before the handlers are connected, as each of them writes to its own
    // index by reference.
    QList<int> events(streams, 0);
    for (int i = 0; i < streams; ++i) {
        QNetworkReply *reply = manager.get(
            QNetworkRequest(QUrl(at(QStringLiteral("JustinSiteBase"),
                                    QStringLiteral("/chat/events?channel=room%1").arg(i)))));
        QObject::connect(reply, &QNetworkReply::readyRead,
                         [reply, &events, i] { events[i] += reply->readAll().count("data: "); });
        replies << reply;
    }
    // All three streams must have delivered something before the other requests start, or these
    // would not compete with them.
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return events[0] >= 1 && events[1] >= 1 && events[2] >= 1; }, 10000));
    // "text/event-stream" is 17 characters long, so a charset behind it does not matter.
    EXPECT_EQ(replies[0]->header(QNetworkRequest::ContentTypeHeader).toString().left(17),
              QStringLiteral("text/event-stream"));

    // While the streams run, every other request still gets its answer.
    QNetworkAccessManager other;
    int answered = 0;
    const int requests = 40;
    // Sent without waiting in between, and through a second manager so that they do not share the
    // streams' connection pool.
    for (int i = 0; i < requests; ++i) {
        QNetworkReply *r = other.get(QNetworkRequest(
            QUrl(at(QStringLiteral("ServiceBase"), QStringLiteral("/blank.html")))));
        QObject::connect(r, &QNetworkReply::finished, [r, &answered] {
            if (r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
                ++answered;
            // A reply must not be deleted directly inside its own finished signal, so the deletion
            // is left to the event loop.
            r->deleteLater();
        });
    }
    EXPECT_TRUE(testenv::waitUntil([&] { return answered == requests; }, 10000)) << answered;
    // Counts above the first event show that the streams went on during the 40 requests.
    EXPECT_TRUE(testenv::waitUntil([&] { return events[0] >= 3 && events[2] >= 3; }, 10000))
        << "the trickle keeps coming";
    for (QNetworkReply *r : replies) {
        EXPECT_FALSE(r->isFinished());
        // The streams have no end of their own, so the client has to break them off.
        r->abort();
        r->deleteLater();
    }
}

TEST_F(HttpRobustnessTest, LogHasOneLinePerRequestWithTheClientsHeaders) {
    // The time in milliseconds marks this test's requests, so their lines can be told from others
    // in the log.
    const QString marker = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString target =
        QStringLiteral("/api/stream/list.xml?category=news&limit=7&marker=") + marker;
    const HttpResult r =
        httpGet(at(QStringLiteral("JustinApiBase"), target),
                {{"User-Agent", "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)"},
                 {"Referer", "http://referer.example/"},
                 {"Accept-Encoding", "deflate, gzip, identity"}});
    ASSERT_EQ(r.status, 200);
    // The marker comes after 9000 letters, so a log line that holds only the start of this target
    // is found by its run of z's instead.
    rawExchange(service_->port(QStringLiteral("ServiceBase")),
                "GET /" + QByteArray(9000, 'z') + marker.toLatin1() + " HTTP/1.1\r\n\r\n");

    QStringList mine;
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            // Each poll goes through the log again; without clearing, one line seen in two polls
            // would pass for two lines.
            mine.clear();
            for (const QString &line : service_->logLines())
                if (line.contains(marker) || line.contains(QStringLiteral("zzzzzzzz")))
                    mine << line;
            return mine.size() >= 2;
        },
        5000));
    // mine[0] is the accepted request, because its answer had arrived before the oversized one was
    // sent.
    const QStringList fields = mine[0].split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 8) << mine[0].toStdString();
    EXPECT_TRUE(QDateTime::fromString(fields[0], Qt::ISODateWithMs).isValid());
    EXPECT_EQ(fields[1], QStringLiteral("justin-api"));
    EXPECT_EQ(fields[2], QStringLiteral("GET"));
    EXPECT_EQ(fields[3], target);
    EXPECT_EQ(fields[4], QStringLiteral("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)"));
    EXPECT_EQ(fields[5], QStringLiteral("http://referer.example/"));
    EXPECT_EQ(fields[6], QStringLiteral("deflate, gzip, identity"));
    EXPECT_EQ(fields[7], QStringLiteral("200"));
    // A refused request is logged too, with what could be read of it.
    const QStringList refused = mine[1].split(QLatin1Char('\t'));
    // This request had no headers, yet its row keeps all eight columns, so the status is still the
    // last field.
    ASSERT_EQ(refused.size(), 8);
    EXPECT_EQ(refused[1], QStringLiteral("service"));
    EXPECT_EQ(refused[2], QStringLiteral("GET"));
    EXPECT_EQ(refused[7], QStringLiteral("414"));
}

TEST(HttpServerLimitsTest, StalledHeadsIdleConnectionsAndTooManyConnectionsAreCutOff) {
    vexosvc::HttpServer server(
        [](const vexosvc::HttpRequest &) {
            return vexosvc::HttpResponse::html(QStringLiteral("ok"));
        },
        nullptr);
    server.limits.headTimeoutMs = 200;
    server.limits.idleTimeoutMs = 200;
    server.limits.maxConnections = 2;
    server.limits.evictAfterMs = 60000;
    QString error;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();

    // Half a request, then silence: 408 and the connection ends.
    EXPECT_EQ(rawStatus(rawExchange(server.port(), "GET / HTTP/1.1\r\nHost: x\r\n", 5000)), 408);

    // An idle persistent connection is closed without a word.
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(idle.waitForConnected(5000));
    EXPECT_TRUE(testenv::waitUntil(
        [&] { return idle.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_TRUE(idle.readAll().isEmpty());

    // Two connections held open; the third is turned away. The held ones must
    // really have been let in (and the two cut off above really counted out),
    // so both finish their requests afterwards.
    server.limits.headTimeoutMs = 30000;
    QTcpSocket a, b;
    for (QTcpSocket *s : {&a, &b}) {
        s->connectToHost(QHostAddress::LocalHost, server.port());
        ASSERT_TRUE(s->waitForConnected(5000));
        s->write("GET / HTTP/1.1\r\n"); // keeps its head timer, not the idle one, running
    }
    EXPECT_EQ(rawStatus(rawExchange(server.port(), "GET / HTTP/1.1\r\n\r\n", 5000)), 503);
    for (QTcpSocket *s : {&a, &b}) {
        QByteArray answer;
        QObject::connect(s, &QTcpSocket::readyRead, [s, &answer] { answer += s->readAll(); });
        s->write("Host: x\r\n\r\n");
        EXPECT_TRUE(testenv::waitUntil([&answer] { return answer.contains("\r\n\r\nok"); }, 5000));
        EXPECT_EQ(rawStatus(answer), 200) << answer.left(100).toStdString();
        QObject::disconnect(s, &QTcpSocket::readyRead, nullptr, nullptr);
    }
}

TEST(HttpServerLimitsTest, AClientThatStopsReadingIsCutOffAtTheWriteTimeoutWhateverItWasSent) {
    QTemporaryDir dir;
    const QString media = dir.filePath(QStringLiteral("big.webm"));
    {
        QFile f(media);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4 << 20, 'm'));
    }
    int answered = 0;
    vexosvc::HttpServer server(
        [&](const vexosvc::HttpRequest &r) {
            ++answered;
            vexosvc::HttpResponse x;
            if (r.path == QLatin1String("/small")) {
                x = vexosvc::HttpResponse::html(QStringLiteral("ok"));
            } else if (r.path == QLatin1String("/file")) {
                x.filePath = media;
            } else if (r.path == QLatin1String("/stream")) {
                x.stream = [](vexosvc::StreamWriter *w) {
                    auto *t = new QTimer(w);
                    QObject::connect(t, &QTimer::timeout, w,
                                     [w] { w->write(QByteArray(64 * 1024, 'e')); });
                    t->start(5);
                };
            } else {
                x = vexosvc::HttpResponse::text(QByteArray(100 * 1024, 'b'), "text/plain");
            }
            return x;
        },
        nullptr);
    server.limits.maxConnections = 1;
    server.limits.writeTimeoutMs = 500;
    QString error;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();

    QByteArray pipeline;
    for (int i = 0; i < 40; ++i)
        pipeline += "GET /body HTTP/1.1\r\nHost: x\r\n\r\n";
    struct Case {
        const char *what;
        QByteArray request;
    };
    const QList<Case> cases = {
        {"pipelined bodies", pipeline},
        {"a file", "GET /file HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"an endless stream", "GET /stream HTTP/1.1\r\nHost: x\r\n\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = answered;
        RawClient stalled;
        ASSERT_TRUE(stalled.connectTo(server.port(), 4096));
        ASSERT_TRUE(stalled.send(c.request));
        ASSERT_TRUE(testenv::waitUntil([&] { return stalled.answered(); }, 5000));
        EXPECT_TRUE(testenv::waitUntil([&] { return stalled.closedByPeer(); }, 10000));
        // What was queued for it is gone, and with it the one slot.
        EXPECT_EQ(rawStatus(rawExchange(
                      server.port(), "GET /small HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
                      5000)),
                  200);
        // Requests behind an answer the client does not take stay unread.
        EXPECT_LT(answered - before, 12);
    }
}

// The write timeout must measure a lack of progress, not the length of the whole transfer. 2 MiB
// in steps of at most 16 KiB are 128 reads; at 20 ms each they take about 2.5 seconds, five times
// the timeout.
TEST(HttpServerLimitsTest, ASlowReaderThatKeepsTakingIsNotCutOff) {
    const QByteArray body(2 << 20, 's');
    vexosvc::HttpServer server(
        [&](const vexosvc::HttpRequest &) {
            return vexosvc::HttpResponse::text(body, "application/octet-stream");
        },
        nullptr);
    // A fraction of what the whole transfer takes, several of its pauses.
    server.limits.writeTimeoutMs = 500;
    QString error;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();

    QTcpSocket reader;
    // Without this cap QTcpSocket would empty the connection into its own memory by itself, and
    // the timer would no longer set the pace.
    reader.setReadBufferSize(16 * 1024);
    reader.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(reader.waitForConnected(5000));
    // Asks for an unpacked body, because 2 MiB of one letter would shrink to very little and be
    // sent at once.
    reader.write("GET / HTTP/1.1\r\nHost: x\r\nAccept-Encoding: identity\r\n\r\n");
    QByteArray got;
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, [&] { got += reader.read(16 * 1024); });
    pace.start(20);
    QByteArray received;
    EXPECT_TRUE(testenv::waitUntil(
        [&] {
            // declaredLength also fills received, so it has to come first; && keeps that order.
            return declaredLength(got, &received) == body.size() && received.size() >= body.size();
        },
        30000))
        << got.size() << " bytes";
    EXPECT_EQ(received, body);
    // The request left the connection open for more, so a closed socket here would mean that the
    // server had cut it off.
    EXPECT_EQ(reader.state(), QAbstractSocket::ConnectedState);
}

TEST(HttpServerLimitsTest, RefusalsWaitForTheRequestHeadAndPastThemNewcomersWaitTheirTurn) {
    vexosvc::HttpServer server(
        [](const vexosvc::HttpRequest &) {
            return vexosvc::HttpResponse::html(QStringLiteral("ok"));
        },
        nullptr);
    server.limits.maxConnections = 1;
    server.limits.maxRefusals = 1;
    server.limits.headTimeoutMs = 300;
    server.limits.evictAfterMs = 60000;
    QString error;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();

    // An idle client holds the one slot; a silent one holds the one refusal.
    QTcpSocket held, silent;
    QByteArray silentGot;
    QObject::connect(&silent, &QTcpSocket::readyRead, [&] { silentGot += silent.readAll(); });
    for (QTcpSocket *s : {&held, &silent}) {
        s->connectToHost(QHostAddress::LocalHost, server.port());
        ASSERT_TRUE(s->waitForConnected(5000));
    }
    // Past both limits: left in the queue, neither reset nor closed unread.
    RawClient queued;
    ASSERT_TRUE(queued.connectTo(server.port()));
    ASSERT_TRUE(queued.send("GET /queued HTTP/1.1\r\nHost: x\r\n\r\n"));
    // The silent one is turned away once its time to send a request is up...
    EXPECT_TRUE(testenv::waitUntil(
        [&] { return silent.state() == QAbstractSocket::UnconnectedState; }, 5000));
    silentGot += silent.readAll();
    EXPECT_EQ(rawStatus(silentGot), 503) << silentGot.left(100).toStdString();
    // ...which frees its place for the one that waited, whose request is read.
    ASSERT_TRUE(testenv::waitUntil([&] { return queued.closedByPeer(); }, 5000));
    const RawClient::Reply r = queued.readToEnd(1000);
    EXPECT_FALSE(r.reset);
    EXPECT_EQ(rawStatus(r.bytes), 503) << r.bytes.left(100).toStdString();
    EXPECT_EQ(held.state(), QAbstractSocket::ConnectedState);
}

TEST(HttpServerLimitsTest, WhenFullTheConnectionWaitingLongestForARequestGivesANewcomerItsPlace) {
    vexosvc::HttpServer server(
        [](const vexosvc::HttpRequest &) {
            return vexosvc::HttpResponse::html(QStringLiteral("ok"));
        },
        nullptr);
    server.limits.maxConnections = 2;
    server.limits.maxRefusals = 0;
    server.limits.headTimeoutMs = 60000;
    server.limits.evictAfterMs = 200;
    QString error;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();

    // Two slow heads take both places, the first one longest.
    RawClient slow, slower;
    for (RawClient *c : {&slower, &slow}) {
        ASSERT_TRUE(c->connectTo(server.port()));
        ASSERT_TRUE(c->send("GET / HTTP/1.1\r\n"));
    }
    RawClient newcomer;
    ASSERT_TRUE(newcomer.connectTo(server.port()));
    ASSERT_TRUE(newcomer.send("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    ASSERT_TRUE(testenv::waitUntil([&] { return newcomer.closedByPeer(); }, 5000));
    const RawClient::Reply r = newcomer.readToEnd(1000);
    EXPECT_FALSE(r.reset);
    EXPECT_EQ(rawStatus(r.bytes), 200) << r.bytes.left(100).toStdString();
    // Only the one that had waited longest lost its place.
    EXPECT_TRUE(slower.closedByPeer());
    EXPECT_FALSE(slow.closedByPeer());
    ASSERT_TRUE(slow.send("Host: x\r\nConnection: close\r\n\r\n"));
    ASSERT_TRUE(testenv::waitUntil([&] { return slow.closedByPeer(); }, 5000));
    EXPECT_EQ(rawStatus(slow.readToEnd(1000).bytes), 200);
}

TEST(HttpServerLimitsTest, AQueuedClientThatLeftBeforeItsTurnDoesNotKeepThePlace) {
    vexosvc::HttpServer server(
        [](const vexosvc::HttpRequest &) {
            return vexosvc::HttpResponse::html(QStringLiteral("ok"));
        },
        nullptr);
    server.limits.maxConnections = 1;
    server.limits.maxRefusals = 0;
    server.limits.evictAfterMs = 60000;
    QString error;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0, &error)) << error.toStdString();

    auto held = std::make_unique<RawClient>();
    ASSERT_TRUE(held->connectTo(server.port()));
    auto gone = std::make_unique<RawClient>();
    ASSERT_TRUE(gone->connectTo(server.port()));
    gone.reset();
    // The server has it from the queue and has read that it ended.
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            for (const QTcpSocket *s : server.findChildren<QTcpSocket *>())
                if (s->state() == QAbstractSocket::UnconnectedState)
                    return true;
            return false;
        },
        5000));
    RawClient next;
    ASSERT_TRUE(next.connectTo(server.port()));
    ASSERT_TRUE(next.send("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    held.reset();
    ASSERT_TRUE(testenv::waitUntil([&] { return next.closedByPeer(); }, 5000));
    EXPECT_EQ(rawStatus(next.readToEnd(1000).bytes), 200);
}
