// The service's request reading on a connection's bytes, the way the
// connection takes them: blank lines between requests, the head's bounds,
// the request line and fields, the discarded body, the next request.
#include "fuzz_support.h"

#include "http_request.h"

using namespace vexosvc;

namespace {

bool isToken(const QByteArray &s) {
    if (s.isEmpty())
        return false;
    // A NUL byte is refused too, because contains() looks only at the characters of the literal
    // and not at its terminator.
    for (const char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || QByteArray("!#$%&'*+-.^_`|~").contains(c);
        if (!ok)
            return false;
    }
    return true;
}

// Rebuilds a head from its parsed parts, such as "GET /a HTTP/1.1\r\nhost: x". The blank line that
// ends a head is left off, because parseRequestHead takes a head without it; the caller adds it
// for findRequestHead.
QByteArray wire(const HttpRequest &r) {
    QByteArray head = r.method + ' ' + r.target + ' ' + r.version;
    for (const auto &h : r.headers)
        head += "\r\n" + h.first + ": " + h.second;
    return head;
}

void checkGoodRequest(const ParsedRequestHead &p, const HttpLimits &lim) {
    const HttpRequest &r = p.request;
    FUZZ_CHECK(r.method == "GET" || r.method == "HEAD" || r.method == "OPTIONS");
    FUZZ_CHECK(r.version.size() == 8 && r.version.startsWith("HTTP/1."));
    FUZZ_CHECK(r.version != "HTTP/1.0" || !p.expectsContinue);
    FUZZ_CHECK(r.rawPath.startsWith('/') || (r.method == "OPTIONS" && r.target == "*"));
    for (const auto &h : r.headers)
        FUZZ_CHECK(!h.second.contains('\r') && !h.second.contains('\0'));
    for (const char c : r.rawPath + r.rawQuery)
        FUZZ_CHECK(uchar(c) > 0x20 && uchar(c) != 0x7f && c != '#');
    FUZZ_CHECK(!r.path.contains(QChar(0)));
    FUZZ_CHECK_EQ(r.path, QString::fromUtf8(QByteArray::fromPercentEncoding(r.rawPath)));
    FUZZ_CHECK(r.headers.size() <= lim.maxHeaderCount);
    for (const auto &h : r.headers) {
        FUZZ_CHECK(isToken(h.first) && h.first == h.first.toLower());
        FUZZ_CHECK(!h.second.contains('\n') && h.second == h.second.trimmed());
    }
    FUZZ_CHECK(p.contentLength >= 0 && p.contentLength <= lim.maxDiscardedBody);
    FUZZ_CHECK(r.query.size() <= r.rawQuery.count('&') + 1);
    r.acceptsGzip();

    // Written out again, the request reads the same.
    const QByteArray head = wire(r);
    const ParsedRequestHead again = parseRequestHead(head, lim);
    FUZZ_CHECK_EQ(again.status, 0);
    FUZZ_CHECK(again.request.method == r.method && again.request.target == r.target &&
               again.request.version == r.version && again.request.headers == r.headers &&
               again.request.path == r.path && again.request.query == r.query);
    FUZZ_CHECK_EQ(again.contentLength, p.contentLength);
    FUZZ_CHECK_EQ(again.keepAlive, p.keepAlive);
    const RequestHeadBounds b = findRequestHead(head + "\r\n\r\nGET", HttpLimits());
    if (head.size() < HttpLimits().maxHeaderBytes) {
        FUZZ_CHECK_EQ(b.status, 0);
        FUZZ_CHECK_EQ(b.headEnd, int(head.size()));
        FUZZ_CHECK_EQ(b.terminatorLength, 4);
    }
}

// Reads requests off `buffer` until one is refused or the bytes run out.
void readConnection(QByteArray buffer, const HttpLimits &lim) {
    const qsizetype total = buffer.size();
    int requests = 0;
    for (;;) {
        while (buffer.startsWith("\r\n") || buffer.startsWith('\n'))
            buffer.remove(0, buffer.startsWith('\n') ? 1 : 2);
        if (buffer.isEmpty())
            return;
        const RequestHeadBounds b = findRequestHead(buffer, lim);
        FUZZ_CHECK(b.status == 0 || b.status == 414 || b.status == 431);
        if (b.status != 0) {
            FUZZ_CHECK_EQ(b.headEnd, -1);
            return;
        }
        if (b.headEnd < 0)
            return;
        FUZZ_CHECK(b.headEnd + b.terminatorLength <= buffer.size());
        const QByteArray terminator = buffer.mid(b.headEnd, b.terminatorLength);
        FUZZ_CHECK(terminator == "\r\n\r\n" || terminator == "\n\n");
        const int lineEnd = int(buffer.indexOf('\n'));
        FUZZ_CHECK(lineEnd >= 0 && lineEnd <= lim.maxRequestLine && lineEnd <= b.headEnd + 1);
        FUZZ_CHECK(b.headEnd - lineEnd <= lim.maxHeaderBytes);

        const ParsedRequestHead p =
            parseRequestHead(buffer.left(b.headEnd + b.terminatorLength / 2), lim);
        static const QList<int> kRefusals = {400, 405, 411, 413, 431, 501, 505};
        FUZZ_CHECK(p.status == 0 || kRefusals.contains(p.status));
        FUZZ_CHECK(p.request.method.isEmpty() || !p.request.method.contains(' '));
        if (p.status != 0)
            return;
        checkGoodRequest(p, lim);
        ++requests;
        FUZZ_CHECK(requests <= total);
        buffer.remove(0, b.headEnd + b.terminatorLength);
        buffer.remove(0, qMin<qsizetype>(p.contentLength, buffer.size()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readConnection(bytes, HttpLimits());
    // Small limits, so that inputs of a few bytes reach every refusal.
    HttpLimits small;
    small.maxRequestLine = 64;
    small.maxHeaderBytes = 128;
    small.maxHeaderCount = 4;
    small.maxDiscardedBody = 16;
    // readConnection takes its buffer by value, so this second pass starts from the whole input
    // again.
    readConnection(bytes, small);
    return 0;
}
