// A fetch over time and around it: the read timeout and the transfer
// deadline, the event loop that runs while it waits, the cookies a client
// keeps, where the body goes, and addresses that never answer at all.
#include "core/http_fetch.h"

#include "http_fetch_clients.h"
#include "loopback_http_server.h"
#include "test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using loopback::Piece;
using loopback::Reply;
using loopback::Request;

// --- Read timeout ------------------------------------------------------------

TEST(HttpFetchTimeout, StalledServerFailsAfterTheReadTimeout) {
    struct Case {
        const char *label;
        // The flag at the end of a Reply tells whether the server closes after the last piece.
        // With false the connection stays open, so only the client can end the fetch.
        Reply reply;
    } cases[] = {
        {"accepts and never answers", Reply{{}, false}},
        {"stops in the middle of the body",
         Reply{{Piece{0, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf of it"}}, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        loopback::Server server;
        server.reply(c.reply);
        VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
        client.setReadTimeout(300);
        // A marker value: a failed fetch must leave the caller's buffer untouched, and the 10
        // bytes of body that arrive in the second case must not show up here.
        QByteArray buffer = "previous";
        QElapsedTimer clock;
        clock.start();
        const FetchResult result = FetchUrl(client, server.url("/"), buffer);
        const qint64 elapsed = clock.elapsed();
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.errorText.contains(QStringLiteral("timed out")))
            << result.errorText.toStdString();
        EXPECT_EQ(buffer, "previous");
        // The lower bound sits 50 ms under the 300 ms timeout to allow for coarse timers, while an
        // immediate connection error would still fall below it.
        EXPECT_GE(elapsed, 250) << "ended by something other than the timeout";
        EXPECT_LT(elapsed, 5000);
    }
}

TEST(HttpFetchTimeout, SlowButSteadyServerOutlastsTheTimeoutAndSucceeds) {
    // Ten pieces, 100 ms apart: the whole transfer takes about three times
    // the read timeout while no single wait comes near it.
    const QByteArray body(1000, 'x');
    Reply reply{{Piece{0, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n"}},
                true};
    // Piece i carries bytes i * 100 to i * 100 + 99, so the ten pieces add up to the 1000 bytes
    // announced in Content-Length.
    for (int i = 0; i < 10; ++i)
        reply.pieces.append(Piece{100, body.mid(i * 100, 100)});
    loopback::Server server;
    server.reply(reply);
    VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
    client.setReadTimeout(400);
    QByteArray buffer;
    QElapsedTimer clock;
    clock.start();
    const FetchResult result = FetchUrl(client, server.url("/"), buffer);
    EXPECT_TRUE(result.ok) << result.errorText.toStdString();
    EXPECT_EQ(buffer, body);
    // Proves the fetch really ran past 400 ms. Without this check a server that sent everything at
    // once would pass too, and say nothing about the timeout restarting with each piece.
    EXPECT_GT(clock.elapsed(), 400);
}

TEST(HttpFetchTimeout, DrippingServerFailsAtTheTransferDeadline) {
    // A byte every 50 ms keeps each wait far below the read timeout; only
    // the deadline for the whole transfer ends it.
    Reply drip{{Piece{0, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n"}}, false};
    // 200 pieces at 50 ms last about 10 s and bring 200 of the 100000 announced bytes, so the body
    // can neither finish nor run dry before the deadline at 800 ms.
    for (int i = 0; i < 200; ++i)
        drip.pieces.append(Piece{50, "x"});
    loopback::Server server;
    server.reply(drip);
    VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
    client.setReadTimeout(400);
    client.setTransferDeadline(800);
    QByteArray buffer = "previous";
    QElapsedTimer clock;
    clock.start();
    const FetchResult result = FetchUrl(client, server.url("/"), buffer);
    const qint64 elapsed = clock.elapsed();
    EXPECT_FALSE(result.ok);
    // The message names the deadline and its value, which tells this failure apart from the "timed
    // out" of a stalled server.
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("longer than 800 ms")))
        << result.errorText.toStdString();
    EXPECT_EQ(buffer, "previous");
    EXPECT_GE(elapsed, 750);
    EXPECT_LT(elapsed, 5000);
}

// --- The nested event loop ---------------------------------------------------

TEST(HttpFetchLoop, TimersAndAnotherFetchRunWhileAFetchWaits) {
    loopback::Server server;
    // The path picks the reply: /fast is answered at once, while /slow spreads four one-byte
    // pieces over about 240 ms and so leaves time for the timers below.
    server.setHandler([](const Request &r) {
        if (r.requestLine.startsWith("GET /fast"))
            return loopback::simple(200, "OK", "fast");
        Reply slow{{Piece{0, "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\n"}},
                   true};
        for (const char *part : {"s", "l", "o", "w"})
            slow.pieces.append(Piece{60, part});
        return slow;
    });
    VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
    client.setReadTimeout(2000);

    int ticks = 0;
    QTimer ticker;
    // Nothing in this test runs an event loop of its own, so ticks can only grow while FetchUrl is
    // processing events.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);

    // A timer handler starting a second fetch on the same client, as a user
    // command may do in the middle of a list download.
    bool outerDone = false;
    bool nestedOk = false;
    bool nestedBeforeOuter = false;
    QByteArray nestedBuffer;
    // Fires about 30 ms into the slow fetch. The nested FetchUrl blocks inside this handler, on
    // top of the outer call, so the outer one cannot return before it does.
    QTimer::singleShot(30, [&] {
        nestedOk = FetchUrl(client, server.url("/fast"), nestedBuffer).ok;
        nestedBeforeOuter = !outerDone;
    });

    QByteArray buffer;
    const FetchResult result = FetchUrl(client, server.url("/slow"), buffer);
    // Set only after the outer call has returned; the handler reads it to tell whether it ran
    // during the wait or later.
    outerDone = true;
    ticker.stop();

    EXPECT_TRUE(result.ok) << result.errorText.toStdString();
    EXPECT_EQ(buffer, "slow");
    // A 10 ms timer could tick some 24 times in 240 ms. The low bound keeps the test steady on a
    // busy machine.
    EXPECT_GT(ticks, 3);
    EXPECT_TRUE(nestedOk);
    EXPECT_TRUE(nestedBeforeOuter);
    EXPECT_EQ(nestedBuffer, "fast");
}

TEST(HttpFetchLoop, ClientDestroyedDuringItsFetchEndsTheFetchCleanly) {
    loopback::Server server;
    server.reply(Reply{{}, false}); // never answers
    auto client = std::make_unique<VexoHttpClient>(VexoHttpClient::mainIdHTTP1());
    // Far longer than the 50 ms until the client is destroyed, so the read timeout is not what
    // ends the fetch.
    client->setReadTimeout(5000);
    QTimer::singleShot(50, [&] { client.reset(); });
    QByteArray buffer = "previous";
    // The reference is bound before the wait begins and dangles once the timer has reset the
    // pointer. FetchUrl therefore has to finish without using the client again, and the checks
    // below look only at the pointer.
    const FetchResult result = FetchUrl(*client, server.url("/"), buffer);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(buffer, "previous");
    // A null pointer shows that the timer did run inside the fetch.
    EXPECT_EQ(client, nullptr);
}

// --- Cookies -----------------------------------------------------------------

TEST(HttpFetchCookies, OnlyTheSearchClientSendsBackItsCookies) {
    const struct {
        Kind kind;
        bool keeps;
    } cases[] = {
        {Kind::MainIdHTTP1, false}, {Kind::MainIdHTTP2, false}, {Kind::SearchIdHTTP1, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        loopback::Server server;
        // Every reply sets the cookie, but only the second request can carry it back, since the
        // client must first have received it.
        server.reply(loopback::simple(200, "OK", "x", {{"Set-Cookie", "sid=abc123; Path=/"}}));
        VexoHttpClient client = makeClient(c.kind);
        // The flag the client reports has to agree with what the server sees on the wire below.
        EXPECT_EQ(client.keepsCookies(), c.keeps);
        QByteArray buffer;
        ASSERT_TRUE(FetchUrl(client, server.url("/first"), buffer).ok);
        ASSERT_TRUE(FetchUrl(client, server.url("/second"), buffer).ok);
        ASSERT_EQ(server.requests().size(), 2);
        EXPECT_FALSE(server.requests()[0].has("Cookie"));
        if (c.keeps) {
            // Only the name and value travel back; the Path attribute stays with the client, where
            // it merely decides which addresses get the cookie.
            EXPECT_EQ(server.requests()[1].header("Cookie"), "sid=abc123");
        } else {
            EXPECT_FALSE(server.requests()[1].has("Cookie"));
        }
    }
}

// --- Destinations ------------------------------------------------------------

TEST(HttpFetchDestination, FileIsReplacedOnlyBySuccessfulFetch) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("search.xml"));
    loopback::Server server;
    server.setHandler([](const Request &r) {
        if (r.requestLine.startsWith("GET /ok"))
            return loopback::simple(200, "OK", "<streams/>");
        // Announces 50 bytes, sends 7 and closes, so the status is 200 and yet the body is
        // incomplete.
        if (r.requestLine.startsWith("GET /cut"))
            return Reply{{Piece{0, "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\npartial"}}, true};
        return loopback::simple(404, "Not Found", "missing");
    });
    VexoHttpClient client = VexoHttpClient::searchIdHTTP1();
    client.setReadTimeout(2000);

    // The steps build on each other: first a failure with no file present, then a success that
    // creates it, then failures that must not touch it.
    EXPECT_FALSE(FetchUrl(client, server.url("/missing"), FetchToFile{path}).ok);
    EXPECT_FALSE(QFile::exists(path)) << "a failed fetch creates no file";

    ASSERT_TRUE(FetchUrl(client, server.url("/ok"), FetchToFile{path}).ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "<streams/>");
    // Closed so that the later open goes by path again and reads whatever file is there after the
    // two failed fetches.
    file.close();

    EXPECT_FALSE(FetchUrl(client, server.url("/missing"), FetchToFile{path}).ok);
    EXPECT_FALSE(FetchUrl(client, server.url("/cut"), FetchToFile{path}).ok);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "<streams/>") << "the earlier file stays as it was";
    // The directory holds just the target, so neither failed fetch left a partial or temporary
    // file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"search.xml"});

    // The server would answer 200 here, so the failure comes from the destination: its folder does
    // not exist and is not created.
    const FetchResult noFolder =
        FetchUrl(client, server.url("/ok"), FetchToFile{dir.filePath("absent/search.xml")});
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(noFolder.errorText.isEmpty());
}

TEST(HttpFetchDestination, TextFollowsTheResponseCharset) {
    const struct {
        const char *label;
        QByteArray contentType;
        // The same word in different bytes: its last letter is two bytes in UTF-8 and one in
        // ISO-8859-1, so decoding with the wrong charset gives another text.
        QByteArray body;
        QString expected;
    } cases[] = {
        {"no charset: UTF-8", "text/plain", "caf\xc3\xa9", QStringLiteral("caf\u00e9")},
        {"latin-1 named", "text/plain; charset=ISO-8859-1", "caf\xe9", QStringLiteral("caf\u00e9")},
        {"quoted name", "text/plain; charset=\"utf-8\"", "caf\xc3\xa9",
         QStringLiteral("caf\u00e9")},
        {"unknown name falls back to UTF-8", "text/plain; charset=x-nonsense", "rtmp://a/b",
         QStringLiteral("rtmp://a/b")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        loopback::Server server;
        server.reply(loopback::simple(200, "OK", c.body, {{"Content-Type", c.contentType}}));
        VexoHttpClient client = VexoHttpClient::mainIdHTTP2();
        QString text = QStringLiteral("previous");
        ASSERT_TRUE(FetchUrl(client, server.url("/loc"), text).ok);
        EXPECT_EQ(text, c.expected);
    }

    loopback::Server failing;
    // The body would decode without trouble; it is the status 500 that keeps it out of the text.
    failing.reply(loopback::simple(500, "Internal Server Error", "oops"));
    VexoHttpClient client = VexoHttpClient::mainIdHTTP2();
    QString text = QStringLiteral("previous");
    EXPECT_FALSE(FetchUrl(client, failing.url("/loc"), text).ok);
    EXPECT_EQ(text, QStringLiteral("previous"));
}

// --- Failures before any response --------------------------------------------

TEST(HttpFetchErrors, UnreachableServerAndNonHttpAddressesFail) {
    // Taken from a server that lived just long enough to be given a port. Leaving the inner block
    // destroys it, so a connection to that port should be refused.
    quint16 closedPort;
    {
        loopback::Server gone;
        closedPort = gone.port();
    }
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("secret.txt"));
    {
        QFile f(local);
        // The file really exists and can be read, so a failure on its address cannot be put down
        // to a missing file. Leaving the block closes it and writes out its content.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("local file");
    }
    const QString addresses[] = {
        QStringLiteral("http://127.0.0.1:%1/list").arg(closedPort),
        QUrl::fromLocalFile(local).toString(),
        QStringLiteral("data:text/plain,inline"),
        QStringLiteral("not a url at all"),
    };
    for (const QString &address : addresses) {
        SCOPED_TRACE(address.toStdString());
        VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
        client.setReadTimeout(2000);
        QByteArray buffer = "previous";
        const FetchResult result = FetchUrl(client, address, buffer);
        // The file and data addresses name content that Qt's network classes could deliver, so it
        // is FetchUrl that must turn down anything but HTTP.
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.errorText.isEmpty());
        EXPECT_EQ(buffer, "previous");
    }
}
