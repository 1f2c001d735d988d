/*
 * Runs one HTTP GET over a TCP socket, driven by socket and timer signals instead of blocking.
 * start() connects and sends the head; arriving bytes are appended to buffer_, and parse()
 * consumes them from the front while stage_ goes from Head through Body to Done. The response head
 * picks framing_, which tells parseBody() where the body ends. Success and failure both end in
 * finish(), which sets finished_, stops the timers and the socket and queues the finished signal.
 */
#include "core/http_wire.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

namespace {

// A response head larger than this is not from a server we want to talk to.
constexpr qsizetype kMaxHeadSize = 64 * 1024;
// Bounds what may pile up while a chunk-size or trailer line still lacks its CR LF.
constexpr qsizetype kMaxChunkLine = 4 * 1024;

QByteArray hostHeader(const QUrl &url) {
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1 && url.port() != 80)
        host += ':' + QByteArray::number(url.port());
    return host;
}

QByteArray requestTarget(const QUrl &url, bool proxied) {
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    return proxied ? "http://" + hostHeader(url) + target : target;
}

} // namespace

QByteArray HttpWireGet::Response::header(const QByteArray &name) const {
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

HttpWireGet::HttpWireGet(Options options, QObject *parent)
    : QObject(parent), options_(std::move(options)) {}

HttpWireGet::~HttpWireGet() = default;

QByteArray HttpWireGet::requestHead(const Options &options) {
    QByteArray head = "GET " + requestTarget(options.url, !options.proxyHost.isEmpty()) +
                      " HTTP/1.1\r\nHost: " + hostHeader(options.url) + "\r\n";
    for (const auto &h : options.headers)
        head += h.first + ": " + h.second + "\r\n";
    if (options.cookies) {
        QByteArray cookie;
        for (const QNetworkCookie &c : options.cookies->cookiesForUrl(options.url)) {
            if (!cookie.isEmpty())
                cookie += "; ";
            cookie += c.toRawForm(QNetworkCookie::NameAndValueOnly);
        }
        if (!cookie.isEmpty())
            head += "Cookie: " + cookie + "\r\n";
    }
    return head + "Connection: close\r\n\r\n";
}

// Call once per object: nothing here resets buffer_, stage_ or finished_ for a second exchange.
void HttpWireGet::start() {
    socket_ = new QTcpSocket(this);
    // The proxy, if any, is spoken to here; the socket must not pick one of
    // its own from the environment (it would tunnel through it).
    socket_->setProxy(QNetworkProxy::NoProxy);
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &HttpWireGet::onTimeout);
    if (options_.deadlineMs > 0) {
        deadline_ = new QTimer(this);
        deadline_->setSingleShot(true);
        connect(deadline_, &QTimer::timeout, this, &HttpWireGet::onDeadline);
        // Started before connecting and not restarted later, so name lookup and connecting count
        // against it too.
        deadline_->start(options_.deadlineMs);
    }
    connect(socket_, &QTcpSocket::connected, this, [this] {
        touch();
        socket_->write(requestHead(options_));
    });
    connect(socket_, &QTcpSocket::bytesWritten, this, &HttpWireGet::touch);
    connect(socket_, &QTcpSocket::readyRead, this, &HttpWireGet::onReadable);
    // Bytes still held by the socket are parsed first, as they may complete the response. Only
    // then is the close judged: it is the proper end for Framing::Close and a failure in the other
    // cases.
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        onReadable();
        if (finished_)
            return;
        if (stage_ == Stage::Body && framing_ == Framing::Close)
            succeed();
        else if (stage_ == Stage::Head && buffer_.isEmpty())
            fail(QStringLiteral("The server closed the connection without a response"));
        else if (stage_ == Stage::Head)
            fail(QStringLiteral("The server's response is not HTTP or was cut off"));
        else
            fail(QStringLiteral("The connection closed before the whole body arrived"));
    });
    // A refused connection or failed lookup never reaches the disconnected state change, so it has
    // to be reported from here.
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // A close is handled where the socket reports it disconnected.
        if (e != QAbstractSocket::RemoteHostClosedError)
            fail(socket_->errorString());
    });
    // Starts the read timeout now, so a connection attempt that hangs is covered as well.
    touch();
    if (options_.proxyHost.isEmpty())
        socket_->connectToHost(options_.url.host(), quint16(options_.url.port(80)));
    else
        socket_->connectToHost(options_.proxyHost, options_.proxyPort);
}

// Ends like other failures, so the finished signal still follows; after the end it changes
// nothing.
void HttpWireGet::abort() {
    if (!finished_)
        fail(QStringLiteral("Download interrupted"));
}

// Restarting the single-shot timer makes it measure silence, not total time. With 5000 ms, a
// server that sends one byte every 4 seconds never trips it; only deadline_ can stop that
// transfer.
void HttpWireGet::touch() {
    if (timer_ && !finished_ && options_.readTimeoutMs > 0)
        timer_->start(options_.readTimeoutMs);
}

void HttpWireGet::onTimeout() {
    timedOut_ = true;
    fail(QStringLiteral("Read timed out (no data for %1 ms)").arg(options_.readTimeoutMs));
}

// Sets the same flag as onTimeout(), so only the error text tells the two apart.
void HttpWireGet::onDeadline() {
    timedOut_ = true;
    fail(QStringLiteral("The transfer took longer than %1 ms").arg(options_.deadlineMs));
}

void HttpWireGet::onReadable() {
    if (finished_ || !socket_ || !socket_->isReadable() || socket_->bytesAvailable() <= 0)
        return;
    const QByteArray data = socket_->readAll();
    if (data.isEmpty())
        return;
    touch();
    buffer_ += data;
    parse();
}

void HttpWireGet::parse() {
    // One arrival may hold an interim head, the real head and the body, so this goes on until more
    // bytes are needed or the exchange ends.
    while (!finished_) {
        if (stage_ == Stage::Head) {
            // Five bytes are enough to turn away another protocol, without waiting for a blank
            // line that may never come.
            if (buffer_.size() >= 5 && !buffer_.startsWith("HTTP/")) {
                fail(QStringLiteral("The server's response is not HTTP"));
                return;
            }
            const qsizetype end = buffer_.indexOf("\r\n\r\n");
            if (end < 0) {
                if (buffer_.size() > kMaxHeadSize)
                    fail(QStringLiteral("The response head is too large"));
                return;
            }
            if (!parseHead(end))
                return;
            continue;
        }
        if (stage_ == Stage::Body && !parseBody())
            return;
        if (stage_ == Stage::Done) {
            succeed();
            return;
        }
    }
}

bool HttpWireGet::parseHead(qsizetype end) {
    const QByteArray head = buffer_.left(end);
    // Drops the head and its blank line, so whatever follows, a body or another head, starts at
    // the front of buffer_.
    buffer_.remove(0, end + 4);
    const QList<QByteArray> lines = head.split('\n');
    const QByteArray statusLine = lines.first().trimmed();
    // "HTTP/1.x NNN reason"
    const QList<QByteArray> parts = statusLine.split(' ');
    bool numeric = false;
    const int status = parts.value(1).toInt(&numeric);
    if (!statusLine.startsWith("HTTP/1.") || parts.size() < 2 || parts.value(1).size() != 3 ||
        !numeric || status < 100) {
        fail(QStringLiteral("The server's status line is not HTTP: %1")
                 .arg(QString::fromLatin1(statusLine.left(80))));
        return false;
    }
    response_ = Response();
    response_.status = status;
    // In "HTTP/1.1 200 OK" index 9 is the "2"; the next space is at 12, so the reason starts at
    // 13. "HTTP/1.1 204" has no such space: the search gives -1 and the whole line would be taken,
    // hence the clear below.
    response_.reason = statusLine.mid(statusLine.indexOf(' ', 9) + 1);
    if (statusLine.indexOf(' ', 9) < 0)
        response_.reason.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        response_.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // Interim answers (100 Continue and the like) come before the real one.
    if (status < 200 && status != 101)
        return true;

    // Cookies are stored before the body is read, so they are kept even if the body fails later.
    if (options_.cookies) {
        QList<QNetworkCookie> cookies;
        for (const auto &h : response_.headers)
            if (h.first.compare("Set-Cookie", Qt::CaseInsensitive) == 0)
                cookies += QNetworkCookie::parseCookies(h.second);
        if (!cookies.isEmpty())
            options_.cookies->setCookiesFromUrl(cookies, options_.url);
    }

    const QByteArray transfer = response_.header("Transfer-Encoding").toLower();
    const QByteArray length = response_.header("Content-Length");
    // The order matters: 204 and 304 carry no body even when a length is given, and chunked wins
    // over Content-Length when a server sends both.
    if (status == 204 || status == 304) {
        framing_ = Framing::None;
    } else if (transfer.contains("chunked")) {
        framing_ = Framing::Chunked;
    } else if (!length.isEmpty()) {
        bool ok = false;
        remaining_ = length.trimmed().toLongLong(&ok);
        if (!ok || remaining_ < 0) {
            fail(QStringLiteral("The response has an invalid Content-Length"));
            return false;
        }
        if (remaining_ > options_.maxBodySize) {
            tooLarge_ = true;
            fail(QStringLiteral("Body exceeds %1 bytes").arg(options_.maxBodySize));
            return false;
        }
        framing_ = Framing::Length;
    } else {
        framing_ = Framing::Close;
    }
    stage_ = framing_ == Framing::None || (framing_ == Framing::Length && remaining_ == 0)
                 ? Stage::Done
                 : Stage::Body;
    return true;
}

// Returns true only once the body is complete. False means either that more bytes are needed or
// that fail() was called; finished_ tells which.
bool HttpWireGet::parseBody() {
    // Moves bytes from buffer_ to the body, testing the cap first. A maxBodySize of 0 is no
    // "unlimited", unlike the timeouts: it refuses even one byte.
    auto take = [this](qint64 count) {
        if (response_.body.size() + count > options_.maxBodySize) {
            tooLarge_ = true;
            fail(QStringLiteral("Body exceeds %1 bytes").arg(options_.maxBodySize));
            return false;
        }
        response_.body += buffer_.left(count);
        buffer_.remove(0, count);
        return true;
    };
    switch (framing_) {
    case Framing::None:
        stage_ = Stage::Done;
        return true;
    case Framing::Close:
        if (!take(buffer_.size()))
            return false;
        return false; // the rest comes until the server closes
    case Framing::Length: {
        const qint64 n = qMin<qint64>(remaining_, buffer_.size());
        if (!take(n))
            return false;
        remaining_ -= n;
        if (remaining_ == 0)
            stage_ = Stage::Done;
        return remaining_ == 0;
    }
    case Framing::Chunked:
        // For "5\r\nhello\r\n0\r\n\r\n" the line "5" sets chunkLeft_ to 5, taking "hello" brings
        // it to 0, and removing the CR LF sets it to -1, so a size line is due again. The "0" sets
        // trailers_, and the empty line ends the body.
        for (;;) {
            if (trailers_ || chunkLeft_ < 0) {
                const qsizetype eol = buffer_.indexOf("\r\n");
                if (eol < 0) {
                    if (buffer_.size() > kMaxChunkLine)
                        fail(QStringLiteral("Malformed chunked body"));
                    return false;
                }
                const QByteArray line = buffer_.left(eol);
                buffer_.remove(0, eol + 2);
                if (trailers_) {
                    if (line.isEmpty()) {
                        stage_ = Stage::Done;
                        return true;
                    }
                    continue;
                }
                const qsizetype semicolon = line.indexOf(';');
                bool ok = false;
                // The size is hexadecimal and any extension is cut off: "1a;name=x" means 26
                // bytes.
                const qint64 size =
                    (semicolon < 0 ? line : line.left(semicolon)).trimmed().toLongLong(&ok, 16);
                if (!ok || size < 0) {
                    fail(QStringLiteral("Malformed chunked body"));
                    return false;
                }
                if (size == 0)
                    trailers_ = true;
                else
                    chunkLeft_ = size;
                continue;
            }
            if (chunkLeft_ > 0) {
                const qint64 n = qMin<qint64>(chunkLeft_, buffer_.size());
                // Waits for more data; without this return an empty buffer would keep the loop
                // spinning.
                if (n == 0)
                    return false;
                if (!take(n))
                    return false;
                chunkLeft_ -= n;
                continue;
            }
            // chunkLeft_ == 0: the CR LF after a chunk's data.
            if (buffer_.size() < 2)
                return false;
            if (!buffer_.startsWith("\r\n")) {
                fail(QStringLiteral("Malformed chunked body"));
                return false;
            }
            buffer_.remove(0, 2);
            chunkLeft_ = -1;
        }
    }
    return false;
}

// The first reason wins, later ones are ignored. An empty text is replaced because ok() takes an
// empty error_ for success.
void HttpWireGet::fail(const QString &why) {
    if (finished_)
        return;
    error_ = why.isEmpty() ? QStringLiteral("Download failed") : why;
    finish();
}

// Means that the whole response arrived, whatever its status: a complete 404 ends here too, and
// the caller has to look at the status.
void HttpWireGet::succeed() {
    if (!finished_)
        finish();
}

void HttpWireGet::finish() {
    finished_ = true;
    stage_ = Stage::Done;
    if (timer_)
        timer_->stop();
    if (deadline_)
        deadline_->stop();
    if (socket_) {
        // Disconnected before the abort, whose own signals would otherwise come back into this
        // object.
        socket_->disconnect(this);
        socket_->abort();
    }
    // Queued, so whoever waits may delete us without pulling the socket out
    // from under its own signal.
    QMetaObject::invokeMethod(this, &HttpWireGet::finished, Qt::QueuedConnection);
}
