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

    EXPECT_TRUE(parseRequestHead("HEAD / HTTP/1.1", HttpLimits()).keepAlive);
    EXPECT_FALSE(parseRequestHead("GET / HTTP/1.1\nConnection: close", HttpLimits()).keepAlive);
    EXPECT_FALSE(parseRequestHead("GET / HTTP/1.0", HttpLimits()).keepAlive);
}

TEST(RequestHead, BadHeadsGetTheirRefusalAndKeepWhatTheLogLineNeeds) {
    HttpLimits lim;
    lim.maxHeaderCount = 2;
    lim.maxDiscardedBody = 100;
    struct Case {
        QByteArray head;
        int status;
        QByteArray method;
    };
    const QList<Case> cases = {
        {"GET /", 400, "GET"},
        {"G@T / HTTP/1.1", 400, "G@T"},
        {"GET  / HTTP/1.1", 400, "GET"},
        {"GET / HTTX/1.1", 400, "GET"},
        {"GET / HTTP/2.0", 505, "GET"},
        {"GET / HTTP/1.1\nA: 1\nB: 2\nC: 3", 431, "GET"},
        {"GET / HTTP/1.1\n folded", 400, "GET"},
        {"GET / HTTP/1.1\nBad Name: x", 400, "GET"},
        {"GET / HTTP/1.1\n: x", 400, "GET"},
        {"GET relative HTTP/1.1", 400, "GET"},
        {"GET /%00 HTTP/1.1", 400, "GET"},
        {"PUT / HTTP/1.1", 405, "PUT"},
        {"GET / HTTP/1.1\nTransfer-Encoding: chunked", 501, "GET"},
        {"GET / HTTP/1.1\nContent-Length: 3\nContent-Length: 4", 400, "GET"},
        {"GET / HTTP/1.1\nContent-Length: -1", 400, "GET"},
        {"GET / HTTP/1.1\nContent-Length: 101", 413, "GET"},
    };
    for (const Case &c : cases) {
        const ParsedRequestHead p = parseRequestHead(c.head, lim);
        EXPECT_EQ(p.status, c.status) << c.head.constData();
        EXPECT_EQ(p.request.method, c.method) << c.head.constData();
    }
    EXPECT_EQ(parseRequestHead("PUT / HTTP/1.1", lim).extraHeaders, "Allow: GET, HEAD\r\n");
}
