// The service's request head reading on plain bytes: where a head ends, what
// the request line and the fields say, and which refusal a bad head gets.
#include "http_request.h"

#include <gtest/gtest.h>

using namespace vexosvc;

TEST(RequestHead, BoundsFindTheFirstEmptyLineOfEitherKindAndEnforceTheLimits) {
    HttpLimits lim;
    lim.maxRequestLine = 20;
    lim.maxHeaderBytes = 30;
    struct Case {
        QByteArray buffer;
        int status, headEnd, terminatorLength;
    };
    const QList<Case> cases = {
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\nrest", 0, 23, 4},
        {"GET / HTTP/1.1\nHost: x\n\nrest", 0, 22, 2},
        {"GET / HTTP/1.1\r\n\r\n", 0, 14, 4},
        {"GET / HTTP/1.1\nA: b\r\n\r\nC: d\n\n", 0, 19, 4},
        {"GET / HTTP/1.1\r\nHost: x\r\n", 0, -1, 0},
        {"GET /", 0, -1, 0},
        {"GET /" + QByteArray(30, 'a'), 414, -1, 0},
        {"GET /" + QByteArray(30, 'a') + "\n\n", 414, -1, 0},
        {"GET / HTTP/1.1\r\nX: " + QByteArray(40, 'b'), 431, -1, 0},
    };
    for (const Case &c : cases) {
        const RequestHeadBounds b = findRequestHead(c.buffer, lim);
        EXPECT_EQ(b.status, c.status) << c.buffer.constData();
        EXPECT_EQ(b.headEnd, c.headEnd) << c.buffer.constData();
        EXPECT_EQ(b.terminatorLength, c.terminatorLength) << c.buffer.constData();
    }
}

TEST(RequestHead, AGoodHeadGivesTheRequestItsLengthAndWhetherTheConnectionStays) {
    const ParsedRequestHead p = parseRequestHead(
        "GET http://example.test/a%20b?x=1+2&y=%C3%A9&&z HTTP/1.0\r\n"
        "Connection: Keep-Alive\r\nCONTENT-length: 5\r\nX-Empty:\r\ncontent-length: 5",
        HttpLimits());
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(p.request.method, "GET");
    EXPECT_EQ(p.request.rawPath, "/a%20b");
    EXPECT_EQ(p.request.path, QStringLiteral("/a b"));
    ASSERT_EQ(p.request.query.size(), 3);
    EXPECT_EQ(p.request.queryValue(QStringLiteral("x")), QStringLiteral("1+2"));
    EXPECT_EQ(p.request.queryValue(QStringLiteral("y")), QStringLiteral("\u00e9"));
    EXPECT_TRUE(p.request.hasQuery(QStringLiteral("z")));
    EXPECT_EQ(p.request.header("x-empty"), QByteArray());
    EXPECT_EQ(p.request.headers.size(), 4);
    EXPECT_EQ(p.contentLength, 5);
    EXPECT_TRUE(p.keepAlive);

    EXPECT_TRUE(parseRequestHead("HEAD / HTTP/1.1\nHost: x", HttpLimits()).keepAlive);
    EXPECT_FALSE(
        parseRequestHead("GET / HTTP/1.1\nHost: x\nConnection: close", HttpLimits()).keepAlive);
    EXPECT_FALSE(parseRequestHead("GET / HTTP/1.0", HttpLimits()).keepAlive);
}

// Every way a head can be read, by the rules of HTTP/1.1: what is refused
// with which status, and what is taken although it looks odd.
TEST(RequestHead, EachHeadGetsTheAnswerHttpPrescribesAndKeepsWhatTheLogLineNeeds) {
    HttpLimits lim;
    lim.maxHeaderCount = 3;
    lim.maxDiscardedBody = 100;
    struct Case {
        QByteArray head;
        int status;
        QByteArray method = "GET";
        qint64 contentLength = 0;
        bool expectsContinue = false;
    };
    const QByteArray h = "\nHost: x";
    const QList<Case> cases = {
        // The request line.
        {"GET /", 400},
        {"G@T / HTTP/1.1" + h, 400, "G@T"},
        {"GET  / HTTP/1.1" + h, 400},
        {"GET / HTTX/1.1" + h, 400},
        {"GET / HTTP/1.x" + h, 400},
        {"GET / HTTP/1.1\r\r" + h, 400},
        {"GET / HTTP/1.1\r\nHost: x\r\n", 0},
        {"GET / HTTP/1.1\nHost: x\r\r\n", 400},
        {"GET / HTTP/2.0" + h, 505},
        {"GET / HTTP/0.9", 505},
        {"GET / HTTP/1.2" + h, 0},
        {"GET / HTTP/1.9\nConnection: close", 400}, // a 1.x without Host
        {"GET relative HTTP/1.1" + h, 400},
        {"GET * HTTP/1.1" + h, 400},
        {"GET /%00 HTTP/1.1" + h, 400},
        {"GET HTTP://127.0.0.1:18480/a HTTP/1.1" + h, 0},
        {"GET hTtPs://host?q=1 HTTP/1.1" + h, 0},
        {"GET http:///a HTTP/1.1" + h, 400},
        {"GET http://user@host/ HTTP/1.1" + h, 400},
        {"GET http://host:x/ HTTP/1.1" + h, 400},
        {"GET ftp://host/ HTTP/1.1" + h, 400},
        // Methods: those that would change something are not allowed, the
        // rest are not implemented; OPTIONS is answered.
        {"PUT / HTTP/1.1" + h, 405, "PUT"},
        {"POST / HTTP/1.1" + h + "\nContent-Length: 3", 405, "POST"},
        {"get / HTTP/1.1" + h, 501, "get"},
        {"BREW /pot HTTP/1.1" + h, 501, "BREW"},
        {"CONNECT host:443 HTTP/1.1\nHost: host:443", 501, "CONNECT"},
        {"OPTIONS * HTTP/1.1" + h, 0, "OPTIONS"},
        {"OPTIONS /blank.html HTTP/1.1" + h, 0, "OPTIONS"},
        // Header fields.
        {"GET / HTTP/1.1\nA: 1\nB: 2\nC: 3" + h, 431},
        {"GET / HTTP/1.1" + h + "\n folded", 400},
        {"GET / HTTP/1.1" + h + "\nBad Name: x", 400},
        {"GET / HTTP/1.1" + h + "\nName : x", 400},
        {"GET / HTTP/1.1" + h + "\n: x", 400},
        {"GET / HTTP/1.1" + h + "\nX-A: a\rb", 400},
        {"GET / HTTP/1.1" + h + "\nX-A: ab\r", 400},
        {"GET / HTTP/1.1" + h + "\nX-A: a" + QByteArray(1, '\0') + "b", 400},
        {"GET / HTTP/1.1" + h + "\nX-A: a\tb", 0},
        // Host: one, and a host with an optional port, on every 1.1 request.
        {"GET / HTTP/1.1", 400},
        {"GET / HTTP/1.1\nHost: a\nHost: a", 400},
        {"GET / HTTP/1.1\nHost: a b", 400},
        {"GET / HTTP/1.1\nHost: 127.0.0.1:x", 400},
        {"GET / HTTP/1.1\nHost: :80", 400},
        {"GET / HTTP/1.1\nHost: [::1", 400},
        {"GET / HTTP/1.1\nHost: [zz::1]:80", 400},
        {"GET / HTTP/1.0\nHost: a b", 400},
        {"GET / HTTP/1.1\nHost: 127.0.0.1:18480", 0},
        {"GET / HTTP/1.1\nHost: [::1]:80", 0},
        {"GET / HTTP/1.1\nHost: [v1.x]", 0},
        {"GET / HTTP/1.1\nHost: my-host.example%2e:", 0},
        {"GET / HTTP/1.1\nHost:", 0},
        {"GET / HTTP/1.0", 0},
        // Framing: one length, in digits only; no transfer coding but a final chunked.
        {"GET / HTTP/1.1" + h + "\nContent-Length: 3\nContent-Length: 4", 400},
        {"GET / HTTP/1.1" + h + "\nContent-Length: 0\nContent-Length: 5", 400},
        {"GET / HTTP/1.1" + h + "\nContent-Length: 5\nContent-Length: 0", 400},
        {"GET / HTTP/1.1" + h + "\nContent-Length: 5, 6", 400},
        {"GET / HTTP/1.1" + h + "\nContent-Length: 5, 5\nContent-Length: 05", 0, "GET", 5},
        {"GET / HTTP/1.1" + h + "\nContent-Length: +5", 400},
        {"GET / HTTP/1.1" + h + "\nContent-Length: -0", 400},
        {"GET / HTTP/1.1" + h + "\nContent-Length: -1", 400},
        {"GET / HTTP/1.1" + h + "\nContent-Length: 0x5", 400},
        {"GET / HTTP/1.1" + h + "\nContent-Length: 5 5", 400},
        {"GET / HTTP/1.1" + h + "\nContent-Length:", 400},
        {"GET / HTTP/1.1" + h + "\nContent-Length: 101", 413},
        {"GET / HTTP/1.1" + h + "\nContent-Length: 99999999999999999999999", 413},
        {"GET / HTTP/1.1" + h + "\nContent-Length: 7", 0, "GET", 7},
        {"GET / HTTP/1.1" + h + "\nTransfer-Encoding: chunked", 411},
        {"GET / HTTP/1.1" + h + "\nTransfer-Encoding: Chunked\nContent-Length: 5", 411},
        {"GET / HTTP/1.1" + h + "\nTransfer-Encoding: gzip, chunked", 501},
        {"GET / HTTP/1.1" + h + "\nTransfer-Encoding: chunked, gzip", 400},
        {"GET / HTTP/1.1" + h + "\nTransfer-Encoding: chunked, chunked", 400},
        {"GET / HTTP/1.1" + h + "\nTransfer-Encoding:", 400},
        {"GET / HTTP/1.0\nTransfer-Encoding: chunked", 400},
        // A client that waits before it sends its body.
        {"GET / HTTP/1.1" + h + "\nExpect: 100-continue\nContent-Length: 4", 0, "GET", 4, true},
        {"GET / HTTP/1.1" + h + "\nExpect: 100-Continue", 0},
        {"GET / HTTP/1.0\nExpect: 100-continue\nContent-Length: 4", 0, "GET", 4},
    };
    for (const Case &c : cases) {
        const ParsedRequestHead p = parseRequestHead(c.head, lim);
        EXPECT_EQ(p.status, c.status) << c.head.constData();
        EXPECT_EQ(p.request.method, c.method) << c.head.constData();
        if (c.status == 0) {
            EXPECT_EQ(p.contentLength, c.contentLength) << c.head.constData();
            EXPECT_EQ(p.expectsContinue, c.expectsContinue) << c.head.constData();
        }
    }
    EXPECT_EQ(parseRequestHead("PUT / HTTP/1.1\nHost: x", lim).extraHeaders,
              "Allow: GET, HEAD, OPTIONS\r\n");
    const ParsedRequestHead absolute =
        parseRequestHead("GET HTTP://127.0.0.1:18480?q=1 HTTP/1.2\nHost: x", lim);
    EXPECT_EQ(absolute.request.rawPath, "/");
    EXPECT_EQ(absolute.request.rawQuery, "q=1");
    EXPECT_TRUE(absolute.keepAlive);
}
