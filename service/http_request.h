#pragma once

// A request as the service reads it off the wire. Reading a request's head is
// kept apart from the socket so that it can be tried on any bytes without a
// connection (the unit tests and the fuzz target do).

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

namespace vexosvc {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

inline void addHeader(HeaderList &headers, const QByteArray &name, const QByteArray &value) {
    headers.append(qMakePair(name, value));
}

struct HttpRequest {
    QByteArray method;
    QByteArray target;  // as sent on the request line
    QByteArray version; // as sent: "HTTP/1.1", "HTTP/1.0" or another 1.x
    QByteArray rawPath; // still percent-encoded
    QByteArray rawQuery;
    QString path;                         // percent-decoded (UTF-8)
    QList<QPair<QString, QString>> query; // %XX decoded; "+" stays a plus sign
    HeaderList headers;                   // names in lower case
    QHostAddress peer;

    QByteArray header(const QByteArray &lowerName) const;
    bool hasQuery(const QString &key) const;
    QString queryValue(const QString &key) const;
    bool acceptsGzip() const;

    // Splits an origin-form target, or an absolute one (http or https, any
    // case) down to its path and query; false when it is neither.
    bool setTarget(const QByteArray &target);
};

// The server's limits; reading a request head needs the first ones.
struct HttpLimits {
    int maxRequestLine = 8192;
    int maxHeaderBytes = 32768;
    int maxHeaderCount = 100;
    // From a head's first byte to its end (and a discarded body's last byte);
    // real clients send a head at once, only a slow-loris takes seconds.
    int headTimeoutMs = 5000;
    int idleTimeoutMs = 30000;
    // When every place is taken, a connection that has waited this long for
    // its next request, or for the rest of one, gives its place to a newcomer.
    int evictAfterMs = 1000;
    // A peer that takes none of what is queued for it in this long is cut off,
    // whatever the connection is doing.
    int writeTimeoutMs = 10000;
    int maxConnections = 512;
    // Connections beyond maxConnections that still get a proper 503 once their
    // request head is in; past this many at once, new ones wait in the kernel's
    // queue (listenBacklog deep) until a place frees.
    int maxRefusals = 64;
    int maxRefusalsPerSecond = 500;
    int listenBacklog = 1024;
    qint64 maxDiscardedBody = 1 << 20;
    // What one connection may have queued in its socket. The next slice of a
    // body, and the next pipelined request, wait until the peer has taken half.
    qint64 maxQueuedBytes = 32 * 1024;
    // The kernel's send buffer of each connection; 0 leaves it to the kernel.
    qint64 socketSendBuffer = 128 * 1024;
    // An endless body is not paced by us; a reader this far behind is dropped.
    qint64 maxQueuedStreamBytes = 256 * 1024;
};

// Where the head of the request at the start of `buffer` ends (the blank
// lines a client may send between requests already removed).
struct RequestHeadBounds {
    int status = 0;           // 414 or 431 when a limit is passed, else 0
    int headEnd = -1;         // index of the empty line; -1: not all here yet
    int terminatorLength = 0; // 4 for CR LF CR LF, 2 for LF LF
};
RequestHeadBounds findRequestHead(const QByteArray &buffer, const HttpLimits &limits);

// The request line and header fields of `head`: the bytes up to and with the
// line end of its last line (the empty line left out, terminatorLength / 2
// bytes after headEnd). A head without that last line end is read as if it
// were there, but a CR at its very end is then a bare CR.
struct ParsedRequestHead {
    int status = 0;          // 0: a request to answer; otherwise the refusal to send
    QByteArray extraHeaders; // header lines that go with the refusal
    HttpRequest request;     // as far as it could be read, for the log line
    qint64 contentLength = 0;
    // A client that waits for a 100 Continue before it sends its body.
    bool expectsContinue = false;
    bool keepAlive = false;
};

// What the Allow field of a 405 and of an OPTIONS answer names.
inline constexpr char AllowedMethods[] = "GET, HEAD, OPTIONS";
ParsedRequestHead parseRequestHead(const QByteArray &head, const HttpLimits &limits);

// What a request line cut short by a limit says, as far as it can be read,
// so that its refusal still gets a log line naming it.
HttpRequest readPartialRequestLine(const QByteArray &buffer);

} // namespace vexosvc
