#include "http_request.h"

#include <algorithm>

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

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isDigits(const QByteArray &s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), isDigit);
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// RFC 3986: unreserved and sub-delims, the characters a host name may carry as they are.
bool isNameChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c))
        return true;
    return QByteArray("-._~!$&'()*+,;=").contains(c);
}

bool isRegName(const QByteArray &s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == '%') {
            if (i + 2 >= s.size() || !isHexDigit(s[i + 1]) || !isHexDigit(s[i + 2]))
                return false;
            i += 2;
        } else if (!isNameChar(s[i])) {
            return false;
        }
    }
    return true;
}

// "[" IPv6address or IPvFuture "]" (RFC 3986 IP-literal).
bool isIpLiteral(const QByteArray &s) {
    if (s.size() < 3 || !s.startsWith('[') || !s.endsWith(']'))
        return false;
    const QByteArray inside = s.mid(1, s.size() - 2);
    if (inside.startsWith('v') || inside.startsWith('V')) {
        const qsizetype dot = inside.indexOf('.');
        if (dot < 2 || dot + 1 >= inside.size())
            return false;
        for (qsizetype i = 1; i < dot; ++i)
            if (!isHexDigit(inside[i]))
                return false;
        for (qsizetype i = dot + 1; i < inside.size(); ++i)
            if (!isNameChar(inside[i]) && inside[i] != ':')
                return false;
        return true;
    }
    for (const char c : inside)
        if (!isHexDigit(c) && c != ':' && c != '.')
            return false;
    return QHostAddress(QString::fromLatin1(inside)).protocol() == QAbstractSocket::IPv6Protocol;
}

// uri-host [ ":" port ], the host not empty: what a Host field and the
// authority of an absolute target may say.
bool isHostAndPort(const QByteArray &s) {
    QByteArray host = s;
    const qsizetype close = s.lastIndexOf(']');
    const qsizetype colon = s.lastIndexOf(':');
    if (colon >= 0 && colon > close) {
        if (!std::all_of(s.begin() + colon + 1, s.end(), isDigit))
            return false;
        host = s.left(colon);
    }
    if (host.isEmpty())
        return false;
    return host.startsWith('[') ? isIpLiteral(host) : isRegName(host);
}

// The request line's "HTTP/" DIGIT "." DIGIT; false when it is not one.
bool readVersion(const QByteArray &v, char *major, char *minor) {
    if (v.size() != 8 || !v.startsWith("HTTP/") || !isDigit(v[5]) || v[6] != '.' || !isDigit(v[7]))
        return false;
    *major = v[5];
    *minor = v[7];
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
    target = t;
    QByteArray origin = t;
    const QByteArray lower = t.left(8).toLower();
    if (lower.startsWith("http://") || lower.startsWith("https://")) {
        // Absolute form, as proxies send it (the scheme in any case): keep
        // path and query, once the authority is a host.
        const qsizetype start = t.indexOf("//") + 2;
        qsizetype end = start;
        while (end < t.size() && t[end] != '/' && t[end] != '?' && t[end] != '#')
            ++end;
        if (!isHostAndPort(t.mid(start, end - start)))
            return false;
        origin = end < t.size() && t[end] == '/' ? t.mid(end) : "/" + t.mid(end);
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
    if (path.contains(QChar(0)))
        return false;
    query.clear();
    if (!rawQuery.isEmpty()) {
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
    auto refuse = [&out](int status) {
        out.status = status;
        return out;
    };
    // Only a CR right before an LF ends a line; any other is a bare CR.
    const bool terminated = head.endsWith('\n');
    QList<QByteArray> lines = (terminated ? head.chopped(1) : head).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        if ((terminated || i + 1 < lines.size()) && lines[i].endsWith('\r'))
            lines[i].chop(1);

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
    char major = 0, minor = 0;
    if (!readVersion(request.version, &major, &minor))
        return refuse(400);
    // Any 1.x is answered as the 1.1 it must be compatible with.
    if (major != '1')
        return refuse(505);
    const bool http11 = minor != '0';
    if (lines.size() - 1 > lim.maxHeaderCount)
        return refuse(431);
    int hosts = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const int colon = line.indexOf(':');
        if (colon <= 0 || line.startsWith(' ') || line.startsWith('\t'))
            return refuse(400);
        const QByteArray name = line.left(colon).toLower();
        if (!isToken(name))
            return refuse(400);
        // A CR that ends no line, or a NUL, would be read otherwise by the next hop.
        const QByteArray value = line.mid(colon + 1);
        if (value.contains('\r') || value.contains('\0'))
            return refuse(400);
        request.headers.append({name, value.trimmed()});
        if (name == "host" && (++hosts > 1 || !(request.headers.last().second.isEmpty() ||
                                                isHostAndPort(request.headers.last().second))))
            return refuse(400);
    }
    if (http11 && hosts == 0)
        return refuse(400);

    const QByteArray &m = request.method;
    if (m != "GET" && m != "HEAD" && m != "OPTIONS") {
        // Every role only reads: a method that would change something is not
        // allowed here; a tunnel, or a method we do not know, is not implemented.
        static const QList<QByteArray> known = {"POST", "PUT", "DELETE", "PATCH", "TRACE"};
        if (!known.contains(m))
            return refuse(501);
        out.extraHeaders = QByteArray("Allow: ") + AllowedMethods + "\r\n";
        return refuse(405);
    }
    if (m == "OPTIONS" && request.target == "*") {
        request.rawPath = request.target;
        request.path = QStringLiteral("*");
    } else if (!request.setTarget(request.target)) {
        return refuse(400);
    }

    bool hasTransferEncoding = false;
    QList<QByteArray> codings;
    qint64 contentLength = -1;
    bool huge = false;
    for (const auto &h : request.headers) {
        if (h.first == "transfer-encoding") {
            hasTransferEncoding = true;
            for (const QByteArray &item : h.second.split(',')) {
                const QByteArray coding = item.split(';').value(0).trimmed().toLower();
                if (!coding.isEmpty())
                    codings.append(coding);
            }
        } else if (h.first == "content-length") {
            // Every value, on every line, the same number of digits and nothing else.
            for (const QByteArray &item : h.second.split(',')) {
                QByteArray digits = item.trimmed();
                if (!isDigits(digits))
                    return refuse(400);
                while (digits.size() > 1 && digits.startsWith('0'))
                    digits.remove(0, 1);
                const bool tooBig = digits.size() > 18;
                const qint64 n = tooBig ? -2 : digits.toLongLong();
                if ((contentLength != -1 || huge) && (tooBig != huge || n != contentLength))
                    return refuse(400);
                huge = tooBig;
                contentLength = n;
            }
        }
    }
    if (hasTransferEncoding) {
        // Without chunked last, where the body ends cannot be told; a chunked
        // body is not read here, its sender may send its length instead.
        if (!http11 || codings.isEmpty() || codings.last() != "chunked" ||
            codings.count("chunked") > 1)
            return refuse(400);
        if (codings.size() > 1)
            return refuse(501);
        return refuse(411);
    }
    if (huge || contentLength > lim.maxDiscardedBody)
        return refuse(413);
    out.contentLength = qMax<qint64>(0, contentLength);
    const QByteArray expect = request.header("expect").toLower();
    out.expectsContinue = http11 && out.contentLength > 0 && expect.contains("100-continue");
    const QByteArray connection = request.header("connection").toLower();
    out.keepAlive = http11 ? !connection.contains("close") : connection.contains("keep-alive");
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
