/*
 * Turns the raw bytes of a request into an HttpRequest without touching a socket. findRequestHead
 * locates the end of the head and applies the size limits; parseRequestHead then takes the bytes
 * before that end, splits them into request line and fields, and settles on an answer or a refusal
 * status. It has setTarget fill in the path and the query, which the lookup methods search
 * afterwards. readPartialRequestLine serves heads that passed a limit and keeps only what a log
 * line needs.
 */
#include "http_request.h"

namespace vexosvc {

namespace {

// The player writes query values as RFC 3986 percent-encoding, where "+" is
// a plus sign, not the blank of HTML form encoding: only %XX is decoded.
QString decodeComponent(const QByteArray &raw) {
    // Bytes that are not valid UTF-8 turn into U+FFFD instead of failing, so callers get no sign
    // of them.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArray("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(const QByteArray &s) {
    // The request line " / HTTP/1.1" splits into three parts with an empty method; this check is
    // what refuses it.
    if (s.isEmpty())
        return false;
    for (const char c : s)
        if (!isTokenChar(c))
            return false;
    return true;
}

} // namespace

QByteArray HttpRequest::header(const QByteArray &lowerName) const {
    // Names are compared byte for byte, so lowerName must be in lower case, as parseRequestHead
    // stores them. The first of several equal fields wins, and a missing field looks like an empty
    // one.
    for (const auto &h : headers)
        if (h.first == lowerName)
            return h.second;
    return {};
}

bool HttpRequest::hasQuery(const QString &key) const {
    for (const auto &q : query)
        if (q.first == key)
            return true;
    return false;
}

QString HttpRequest::queryValue(const QString &key) const {
    // For a=1&a=2 this gives 1. An absent key and one without a value both give an empty string;
    // hasQuery tells them apart.
    for (const auto &q : query)
        if (q.first == key)
            return q.second;
    return {};
}

bool HttpRequest::acceptsGzip() const {
    const QList<QByteArray> items = header("accept-encoding").split(',');
    for (const QByteArray &item : items) {
        const QList<QByteArray> parts = item.split(';');
        const QByteArray coding = parts.value(0).trimmed().toLower();
        if (coding != "gzip" && coding != "x-gzip")
            continue;
        for (int i = 1; i < parts.size(); ++i) {
            const QByteArray p = parts[i].trimmed().toLower();
            if (p.startsWith("q=") && p.mid(2).toDouble() <= 0.0)
                return false;
        }
        return true;
    }
    return false;
}

bool HttpRequest::setTarget(const QByteArray &t) {
    // parseRequestHead passes the target member itself as t, so nothing here may change target
    // before t has been read.
    target = t;
    QByteArray origin = t;
    if (t.startsWith("http://") || t.startsWith("https://")) {
        // Absolute form, as proxies send it: keep path and query.
        const qsizetype start = t.indexOf("//") + 2;
        const qsizetype slash = t.indexOf('/', start);
        const qsizetype q = t.indexOf('?', start);
        if (slash < 0 && q < 0)
            origin = "/";
        else if (slash < 0 || (q >= 0 && q < slash))
            origin = "/" + t.mid(q);
        else
            origin = t.mid(slash);
    }
    if (!origin.startsWith('/'))
        return false;
    for (const char c : origin)
        if (uchar(c) <= 0x20 || uchar(c) == 0x7f)
            return false;
    const qsizetype hash = origin.indexOf('#');
    if (hash >= 0)
        origin.truncate(hash);
    const qsizetype q = origin.indexOf('?');
    rawPath = q < 0 ? origin : origin.left(q);
    rawQuery = q < 0 ? QByteArray() : origin.mid(q + 1);
    path = decodeComponent(rawPath);
    // "%00" is three printable bytes and passes the scan above, so the decoded path needs its own
    // check.
    if (path.contains(QChar(0)))
        return false;
    query.clear();
    if (!rawQuery.isEmpty()) {
        // Pairs are split before decoding, so an encoded "&" or "=" stays inside its value:
        // "q=a%26b" gives "a&b". Only the first "=" separates, so "u=a=b" gives "a=b".
        for (const QByteArray &pair : rawQuery.split('&')) {
            if (pair.isEmpty())
                continue;
            const qsizetype eq = pair.indexOf('=');
            const QByteArray k = eq < 0 ? pair : pair.left(eq);
            const QByteArray v = eq < 0 ? QByteArray() : pair.mid(eq + 1);
            query.append({decodeComponent(k), decodeComponent(v)});
        }
    }
    return true;
}

RequestHeadBounds findRequestHead(const QByteArray &buffer, const HttpLimits &lim) {
    RequestHeadBounds b;
    const int lineEnd = buffer.indexOf('\n');
    // Without a line feed the whole buffer counts as request line, so an endless line is refused
    // as well.
    if ((lineEnd < 0 && buffer.size() > lim.maxRequestLine) || lineEnd > lim.maxRequestLine) {
        b.status = 414;
        return b;
    }
    if (lineEnd < 0)
        return b;
    int headEnd = -1, termLen = 0;
    // The search starts one byte before the line feed because, in a request without fields, the CR
    // ending the request line already begins the terminator.
    const int crlf = buffer.indexOf("\r\n\r\n", lineEnd - 1 < 0 ? 0 : lineEnd - 1);
    const int lf = buffer.indexOf("\n\n", lineEnd);
    if (crlf >= 0 && (lf < 0 || crlf < lf))
        headEnd = crlf, termLen = 4;
    else if (lf >= 0)
        headEnd = lf, termLen = 2;
    // The request line has its own limit; the header section starts after it.
    const int headerBytes = (headEnd < 0 ? buffer.size() : headEnd) - lineEnd;
    // Until the end is found, all bytes after the request line count. Without fields the CR lies
    // before lineEnd, which gives -1 and passes.
    if (headerBytes > lim.maxHeaderBytes) {
        b.status = 431;
        return b;
    }
    b.headEnd = headEnd;
    b.terminatorLength = termLen;
    return b;
}

ParsedRequestHead parseRequestHead(const QByteArray &head, const HttpLimits &lim) {
    ParsedRequestHead out;
    HttpRequest &request = out.request;
    // Returns a copy of out as filled so far, so the order of the steps below decides how much of
    // the request a refusal can name.
    auto refuse = [&out](int status) {
        out.status = status;
        return out;
    };
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);

    const QList<QByteArray> parts = lines.value(0).split(' ');
    if (parts.size() != 3) {
        if (parts.size() >= 1 && isToken(parts[0]))
            request.method = parts[0];
        return refuse(400);
    }
    request.method = parts[0];
    request.target = parts[1];
    request.version = parts[2];
    if (!isToken(request.method))
        return refuse(400);
    // "HTTP/2.0" has the right shape and gets 505 below, while "HTTP/2" is too short and gets 400.
    if (!request.version.startsWith("HTTP/") || request.version.size() != 8 ||
        request.version.at(6) != '.')
        return refuse(400);
    if (request.version != "HTTP/1.1" && request.version != "HTTP/1.0")
        return refuse(505);
    if (lines.size() - 1 > lim.maxHeaderCount)
        return refuse(431);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const int colon = line.indexOf(':');
        // A leading blank would continue the previous field, a folded form that is not supported.
        if (colon <= 0 || line.startsWith(' ') || line.startsWith('\t'))
            return refuse(400);
        const QByteArray name = line.left(colon).toLower();
        if (!isToken(name))
            return refuse(400);
        request.headers.append({name, line.mid(colon + 1).trimmed()});
    }
    if (!request.setTarget(request.target))
        return refuse(400);
    const QByteArray m = request.method;
    if (m != "GET" && m != "HEAD") {
        // Every role only reads: any other method, known or not, is refused
        // with a plain 405.
        out.extraHeaders = "Allow: GET, HEAD\r\n";
        return refuse(405);
    }
    if (!request.header("transfer-encoding").isEmpty())
        return refuse(501);
    qint64 contentLength = 0;
    for (const auto &h : request.headers) {
        if (h.first != "content-length")
            continue;
        // toLongLong also reports failure for an empty value and for numbers beyond 64 bits.
        bool ok = false;
        const qint64 n = h.second.toLongLong(&ok);
        if (!ok || n < 0 || (contentLength != 0 && n != contentLength))
            return refuse(400);
        contentLength = n;
    }
    if (contentLength > lim.maxDiscardedBody)
        return refuse(413);
    out.contentLength = contentLength;
    const QByteArray connection = request.header("connection").toLower();
    // HTTP/1.1 connections persist unless told to close; HTTP/1.0 ones close unless asked to stay.
    out.keepAlive = request.version == "HTTP/1.1" ? !connection.contains("close")
                                                  : connection.contains("keep-alive");
    return out;
}

HttpRequest readPartialRequestLine(const QByteArray &buffer) {
    HttpRequest request;
    const QByteArray line =
        buffer
            .left(qMin<qsizetype>(buffer.indexOf('\n') < 0 ? buffer.size() : buffer.indexOf('\n'),
                                  512))
            .trimmed();
    const QList<QByteArray> parts = line.split(' ');
    if (isToken(parts.value(0)))
        request.method = parts.value(0);
    request.target = parts.value(1).left(200);
    return request;
}

} // namespace vexosvc
