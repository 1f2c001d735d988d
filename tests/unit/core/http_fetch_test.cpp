/*
 * Runs the three HTTP clients against a loopback server and checks both sides of a fetch: the
 * bytes the server received and the result the caller gets. Each case configures a client, calls
 * FetchUrl, which blocks until the transfer ends, and then reads the requests the server recorded.
 * Buffers start as "previous" wherever a failure must leave the caller's data alone. The groups
 * cover headers, content encodings, the size cap, and status codes. Settings belong to a client
 * and last across its fetches, so most cases build a new client and server of their own.
 */
#include "core/http_fetch.h"

#include "deflate_fixture.h"
#include "http_fetch_clients.h"
#include "loopback_http_server.h"
#include "test_env.h"

#include <QElapsedTimer>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

using loopback::Headers;
using loopback::Piece;
using loopback::Reply;
using loopback::Request;

namespace {

// Both strings are set by the tests and compared as received; the clients get them through
// setUserAgent.
const char kMsie8[] = "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)";
const char kMsie6[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";

using testenv::compress;

// Larger than one inflation chunk and not trivially repetitive.
QByteArray samplePayload() {
    QByteArray out;
    // 10007 is prime, so i * 7919 % 10007 does not repeat for the first 10007 lines: 0, 7919, 5831
    // and so on. The 12000 lines come to about half a megabyte.
    for (int i = 0; i < 12000; ++i)
        out +=
            "<stream><login>channel" + QByteArray::number(i * 7919 % 10007) + "</login></stream>\n";
    return out;
}

// Headers Qt's HTTP stack adds on its own besides ours.
const QSet<QByteArray> kTransportHeaders = {"host", "connection", "accept-language"};

} // namespace

// --- What goes on the wire ---------------------------------------------------

struct WireCase {
    const char *label;
    Kind kind;
    const char *userAgent;
    bool withReferer;
    // The whole header value, in order. The search client offers identity only, which fits with
    // its leaving encoded bodies as they are.
    const char *acceptEncoding;
};

TEST(HttpFetchWire, EachClientSendsExactlyItsHeaders) {
    const WireCase cases[] = {
        {"justin list on main IdHTTP1", Kind::MainIdHTTP1, kMsie8, false,
         "deflate, gzip, identity"},
        {"veetle listing on IdHTTP2", Kind::MainIdHTTP2, kMsie8, true, "deflate, gzip, identity"},
        {"search on search IdHTTP1", Kind::SearchIdHTTP1, kMsie6, false, "identity"},
    };
    for (const WireCase &c : cases) {
        SCOPED_TRACE(c.label);
        loopback::Server server;
        ASSERT_TRUE(server.listening());
        server.reply(loopback::simple(200, "OK", "<xml/>"));

        VexoHttpClient client = makeClient(c.kind);
        client.setUserAgent(QString::fromLatin1(c.userAgent));
        client.setReadTimeout(2000);
        client.setNoCacheHeaders();
        if (c.withReferer)
            client.setReferer(server.url("/"));

        QByteArray buffer;
        const FetchResult result =
            FetchUrl(client, server.url("/api/stream/list.xml?limit=100&offset=0"), buffer);
        ASSERT_TRUE(result.ok) << result.errorText.toStdString();
        EXPECT_EQ(buffer, "<xml/>");
        ASSERT_EQ(server.requests().size(), 1);
        const Request &r = server.requests().first();

        EXPECT_EQ(r.requestLine, "GET /api/stream/list.xml?limit=100&offset=0 HTTP/1.1");
        EXPECT_EQ(r.header("User-Agent"), c.userAgent);
        EXPECT_EQ(r.header("Accept"), "text/html, */*");
        EXPECT_EQ(r.header("Content-Type"), "text/html");
        EXPECT_EQ(r.header("Accept-Encoding"), c.acceptEncoding);
        EXPECT_EQ(r.header("Cache-Control"), "no-cache");
        EXPECT_EQ(r.header("Pragma"), "no-cache");
        if (c.withReferer) {
            EXPECT_EQ(r.header("Referer"), server.url("/").toLatin1());
        }

        // Names are in lower case because names() is compared with them directly. The Referer is
        // added only for the case that sets one, so sending it unasked fails the test.
        QSet<QByteArray> expected = {"user-agent",      "accept",        "content-type",
                                     "accept-encoding", "cache-control", "pragma"};
        if (c.withReferer)
            expected.insert("referer");
        QSet<QByteArray> seen;
        // A set would silently swallow a repeated header, so duplicates are caught here, before
        // the sets are compared.
        for (const QByteArray &name : r.names()) {
            EXPECT_FALSE(seen.contains(name)) << "sent twice: " << name.toStdString();
            seen.insert(name);
        }
        // Equality works in both directions: a missing header fails as much as an extra one. Only
        // the names Qt adds by itself are taken out first.
        EXPECT_EQ(seen - kTransportHeaders, expected) << r.raw.toStdString();
        EXPECT_FALSE(r.raw.contains("HTTP2-Settings")) << "no upgrade to HTTP/2";
    }
}

TEST(HttpFetchWire, HeadersOnceSetStayOnTheClient) {
    loopback::Server server;
    server.reply(loopback::simple(200, "OK", "x"));
    VexoHttpClient idHttp2 = VexoHttpClient::mainIdHTTP2();

    // The listing sets the Referer; the stream-location fetch after it does
    // not, and still sends it.
    idHttp2.setNoCacheHeaders();
    idHttp2.setUserAgent(QString::fromLatin1(kMsie8));
    idHttp2.setReferer(QStringLiteral("http://veetle.example/"));
    idHttp2.setReadTimeout(10000);
    QByteArray listing;
    ASSERT_TRUE(FetchUrl(idHttp2, server.url("/channel-listing-cross-site.js"), listing).ok);

    // The same setters run a second time on purpose: they have to replace the earlier values, and
    // the count of one Cache-Control below would reveal a value that was appended.
    idHttp2.setNoCacheHeaders();
    idHttp2.setUserAgent(QString::fromLatin1(kMsie8));
    idHttp2.setReadTimeout(5000);
    QString location;
    ASSERT_TRUE(
        FetchUrl(idHttp2, server.url("/index.php/channel/ajaxStreamLocation/7/flash"), location)
            .ok);

    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1].header("Referer"), "http://veetle.example/");
    EXPECT_EQ(server.requests()[1].header("Cache-Control"), "no-cache");
    EXPECT_EQ(server.requests()[1].raw.count("Cache-Control"), 1);

    // A value that would smuggle in a header of its own is refused.
    EXPECT_FALSE(idHttp2.setRequestHeader("Referer", "http://a/\r\nX-Injected: 1"));
    // A colon ends a header name, so a name that contains one cannot be sent as given.
    EXPECT_FALSE(idHttp2.setRequestHeader("Bad:Name", "1"));
    // This setter's result is not looked at; the next request shows that the value was dropped
    // whole, not cut at the line break.
    idHttp2.setUserAgent(QStringLiteral("agent\r\nX-Injected: 2"));
    ASSERT_TRUE(FetchUrl(idHttp2, server.url("/again"), listing).ok);
    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_FALSE(server.requests()[2].raw.contains("X-Injected"));
    // A refused value leaves the one before it in force, for the Referer as well as the
    // User-Agent.
    EXPECT_EQ(server.requests()[2].header("Referer"), "http://veetle.example/");
    EXPECT_EQ(server.requests()[2].header("User-Agent"), kMsie8);
}

// --- Bodies ------------------------------------------------------------------

struct EncodingCase {
    const char *label;
    Kind kind;
    QByteArray contentEncoding; // empty: no header
    // The body exactly as the server sends it; expected is what the caller should see after any
    // inflation, and is left empty where the fetch must fail.
    QByteArray wireBody;
    bool ok;
    QByteArray expected;
};

TEST(HttpFetchBody, ContentEncodingsAreInflatedOnlyByDecompressingClients) {
    const QByteArray payload = samplePayload();
    // The second argument follows zlib's window bits: 31 writes a gzip wrapper, 15 a zlib wrapper,
    // and -15 a raw deflate stream with neither. Servers use the name "deflate" for both of the
    // last two, so the client has to cope with either.
    const QByteArray gzip = compress(payload, 31);
    const QByteArray zlib = compress(payload, 15);
    const QByteArray raw = compress(payload, -15);
    // Gzip allows several members in a row. A decoder that stops at the end of the first would
    // return the payload without this tail.
    const QByteArray second = "<more/>";
    const EncodingCase cases[] = {
        {"gzip", Kind::MainIdHTTP1, "gzip", gzip, true, payload},
        {"x-gzip", Kind::MainIdHTTP2, "x-gzip", gzip, true, payload},
        {"gzip, upper case name", Kind::MainIdHTTP1, "GZIP", gzip, true, payload},
        {"deflate with zlib wrapper", Kind::MainIdHTTP2, "deflate", zlib, true, payload},
        {"raw deflate", Kind::MainIdHTTP1, "deflate", raw, true, payload},
        {"identity", Kind::MainIdHTTP1, "identity", payload, true, payload},
        {"no encoding header", Kind::MainIdHTTP2, "", payload, true, payload},
        {"two gzip members", Kind::MainIdHTTP1, "gzip", gzip + compress(second, 31), true,
         payload + second},
        {"search client leaves gzip alone", Kind::SearchIdHTTP1, "gzip", gzip, true, gzip},
        {"corrupt gzip", Kind::MainIdHTTP1, "gzip", "\x1f\x8b\x08garbage-garbage", false, {}},
        {"truncated gzip", Kind::MainIdHTTP1, "gzip", gzip.left(gzip.size() / 2), false, {}},
        {"truncated raw deflate",
         Kind::MainIdHTTP2,
         "deflate",
         raw.left(raw.size() - 10),
         false,
         {}},
        {"encoding we never offered", Kind::MainIdHTTP1, "br", "\x0b\x02\x80", false, {}},
    };
    for (const EncodingCase &c : cases) {
        SCOPED_TRACE(c.label);
        loopback::Server server;
        Headers headers;
        // An empty value leaves the header out altogether, which is a different case from naming
        // identity.
        if (!c.contentEncoding.isEmpty())
            headers.append({"Content-Encoding", c.contentEncoding});
        server.reply(loopback::simple(200, "OK", c.wireBody, headers));
        VexoHttpClient client = makeClient(c.kind);
        client.setReadTimeout(2000);
        // The truncated cases inflate correctly for a while before they break off, so this marker
        // also shows that no partial output reaches the caller.
        QByteArray buffer = "previous";
        const FetchResult result = FetchUrl(client, server.url("/list"), buffer);
        EXPECT_EQ(result.ok, c.ok) << result.errorText.toStdString();
        if (c.ok) {
            EXPECT_EQ(buffer, c.expected);
        } else {
            EXPECT_EQ(buffer, "previous");
        }
    }
}

TEST(HttpFetchBody, InflatedSizeAboveTheCapFailsTheFetch) {
    // The default cap is 64 MiB, or 67108864 bytes; the cases below lower it to 1000 to keep the
    // bodies small.
    EXPECT_EQ(VexoHttpClient::mainIdHTTP1().maxInflatedSize(), 64 * 1024 * 1024);
    // Exactly as long as the cap set below, which makes the limit inclusive: 1000 bytes pass and
    // 1001 fail.
    const QByteArray exact(1000, 'a');
    struct Case {
        const char *label;
        QByteArray encoding;
        QByteArray body;
        bool ok;
    } cases[] = {
        {"gzip at the cap", "gzip", compress(exact, 31), true},
        {"gzip one byte over", "gzip", compress(exact + 'b', 31), false},
        {"deflate one byte over", "deflate", compress(exact + 'b', 15), false},
        {"raw deflate far over", "deflate", compress(QByteArray(5'000'000, 'z'), -15), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        loopback::Server server;
        server.reply(loopback::simple(200, "OK", c.body, {{"Content-Encoding", c.encoding}}));
        VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
        // The cap applies to the size after inflation. 1001 nearly equal bytes compress to far
        // fewer than 1000, so counting only what arrives on the wire would let them through.
        client.setMaxInflatedSize(1000);
        QByteArray buffer = "previous";
        const FetchResult result = FetchUrl(client, server.url("/"), buffer);
        EXPECT_EQ(result.ok, c.ok) << result.errorText.toStdString();
        EXPECT_EQ(buffer, c.ok ? exact : QByteArray("previous"));
        if (!c.ok) {
            // The wording separates the cap from a decoding error, which would fail the fetch as
            // well.
            EXPECT_TRUE(result.errorText.contains(QStringLiteral("exceeds")));
        }
    }
}

TEST(HttpFetchBody, PlainBodiesAreCutOffAtTheCapWhileTheyArrive) {
    const QByteArray exact(1000, 'p');
    // With no announced length the client cannot refuse the body in advance; it has to count the
    // bytes as they come in.
    auto closeDelimited = [](const QByteArray &body) {
        // No length: the body runs until the server closes.
        return Reply{{Piece{0, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body}}, true};
    };
    // An endless body: pieces keep coming and the connection never closes.
    Reply endless{{Piece{0, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"}}, false};
    // 400 pieces of 4096 bytes, 5 ms apart, make about 1.6 MB over 2 s.
    for (int i = 0; i < 400; ++i)
        endless.pieces << Piece{5, QByteArray(4096, 'e')};
    struct Case {
        const char *label;
        Kind kind;
        Reply reply;
        bool ok;
    } cases[] = {
        {"length at the cap", Kind::MainIdHTTP1, loopback::simple(200, "OK", exact), true},
        {"length one over", Kind::MainIdHTTP1, loopback::simple(200, "OK", exact + 'x'), false},
        {"search client too", Kind::SearchIdHTTP1, loopback::simple(200, "OK", exact + 'x'), false},
        {"no length, at the cap", Kind::MainIdHTTP2, closeDelimited(exact), true},
        {"no length, one over", Kind::MainIdHTTP2, closeDelimited(exact + 'x'), false},
        {"endless", Kind::MainIdHTTP1, endless, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        loopback::Server server;
        server.reply(c.reply);
        VexoHttpClient client = makeClient(c.kind);
        // The endless case gets 64 KiB, which 16 pieces fill exactly and the 17th exceeds, so the
        // fetch should end after roughly 85 ms. Going through std::string compares the text of the
        // label instead of its address.
        client.setMaxInflatedSize(c.label == std::string("endless") ? 64 * 1024 : 1000);
        client.setReadTimeout(5000);
        QByteArray buffer = "previous";
        QElapsedTimer clock;
        clock.start();
        const FetchResult result = FetchUrl(client, server.url("/"), buffer);
        EXPECT_EQ(result.ok, c.ok) << result.errorText.toStdString();
        EXPECT_EQ(buffer, c.ok ? exact : QByteArray("previous"));
        if (!c.ok) {
            EXPECT_TRUE(result.errorText.contains(QStringLiteral("exceeds")));
        }
        // The endless body is given up long before its 2 s of pieces end.
        EXPECT_LT(clock.elapsed(), 1500);
    }
}

TEST(HttpFetchStatus, EachFetchSendsOneRequestWhateverTheServerAnswers) {
    struct Case {
        const char *label;
        // The first three replies give the client no usable HTTP response, and the last is a plain
        // server error. None of them may lead to another attempt.
        Reply reply;
    } cases[] = {
        {"not HTTP", Reply{{Piece{0, "SSH-2.0-OpenSSH_9.2\r\n"}}, true}},
        {"closed without a word", Reply{{}, true}},
        {"garbage status line", Reply{{Piece{0, "HTTP/1.1 abc\r\n\r\n"}}, true}},
        {"a 500", loopback::simple(500, "Oops", "")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        loopback::Server server;
        server.reply(c.reply);
        VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
        client.setReadTimeout(3000);
        QByteArray buffer;
        EXPECT_FALSE(FetchUrl(client, server.url("/once"), buffer).ok);
        // The server counts what reached it, so a silent resend by the HTTP stack would show here
        // even though the caller sees a single failure.
        EXPECT_EQ(server.requests().size(), 1);
    }
}

// --- Status codes ------------------------------------------------------------

TEST(HttpFetchStatus, OnlyTwoHundredsSucceedAndRedirectsAreNotFollowed) {
    struct Case {
        int status;
        QByteArray reason;
        bool ok;
    } cases[] = {
        {200, "OK", true},
        {203, "Non-Authoritative Information", true},
        {301, "Moved Permanently", false},
        {302, "Found", false},
        {307, "Temporary Redirect", false},
        {404, "Not Found", false},
        {410, "Gone", false},
        {500, "Internal Server Error", false},
        {503, "Service Unavailable", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        loopback::Server server;
        const QByteArray target = server.url("/elsewhere").toLatin1();
        // Captures the case and the target by reference. Both outlive the fetch, which is the only
        // time the handler is needed.
        server.setHandler([&](const Request &r) {
            if (r.requestLine.startsWith("GET /elsewhere"))
                return loopback::simple(200, "OK", "followed");
            // Every status carries the Location header, but only a redirect gives it a meaning;
            // following it would bring back "followed" and a second request.
            return loopback::simple(c.status, c.reason, "body of " + c.reason,
                                    {{"Location", target}});
        });
        VexoHttpClient client = VexoHttpClient::searchIdHTTP1();
        client.setReadTimeout(2000);
        QByteArray buffer = "previous";
        const FetchResult result = FetchUrl(client, server.url("/list"), buffer);
        EXPECT_EQ(result.ok, c.ok) << result.errorText.toStdString();
        // The status is reported for failures too, so a caller can tell a 404 from a connection
        // that never gave an answer.
        EXPECT_EQ(result.httpStatus, c.status);
        // For a redirect or an error the server does send a body, and it must not end up in the
        // buffer.
        EXPECT_EQ(buffer, c.ok ? "body of " + c.reason : QByteArray("previous"));
        if (!c.ok) {
            EXPECT_TRUE(result.errorText.contains(QString::number(c.status)));
        }
        EXPECT_EQ(server.requests().size(), 1) << "no second request for a redirect";
    }
}

TEST(HttpFetchStatus, EmptyNoContentReplySucceeds) {
    loopback::Server server;
    server.reply(Reply{{Piece{0, "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n"}}, true});
    VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
    // Here the marker has to disappear: an empty body is still a success and clears the buffer,
    // whereas a failure would have left the text in place.
    QByteArray buffer = "previous";
    EXPECT_TRUE(FetchUrl(client, server.url("/"), buffer).ok);
    EXPECT_TRUE(buffer.isEmpty());
}
