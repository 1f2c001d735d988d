#include "http_server.h"

#include "gzip.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <sys/socket.h>
#include <utility>

namespace vexosvc {

namespace {

// The most a socket holds of what a client sent before we take it; the
// rest waits in the kernel, where it slows down only that client.
constexpr qint64 ReadChunkBytes = 16 * 1024;

// The player writes query values as RFC 3986 percent-encoding, where "+" is
// a plus sign, not the blank of HTML form encoding: only %XX is decoded.
QString decodeComponent(const QByteArray &raw) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArray("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(const QByteArray &s) {
    if (s.isEmpty())
        return false;
    for (const char c : s)
        if (!isTokenChar(c))
            return false;
    return true;
}

QByteArray httpDate() {
    return QLocale::c()
               .toString(QDateTime::currentDateTimeUtc(),
                         QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"))
               .toLatin1() +
           " GMT";
}

QByteArray mimeForFile(const QString &path) {
    static const QList<QPair<const char *, const char *>> types = {
        {"webm", "video/webm"}, {"mp4", "video/mp4"},        {"m4v", "video/mp4"},
        {"ogv", "video/ogg"},   {"ogg", "audio/ogg"},        {"oga", "audio/ogg"},
        {"mp3", "audio/mpeg"},  {"mkv", "video/x-matroska"}, {"png", "image/png"},
        {"jpg", "image/jpeg"},  {"jpeg", "image/jpeg"},      {"gif", "image/gif"},
    };
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const auto &t : types)
        if (suffix == QLatin1String(t.first))
            return t.second;
    // Anything else goes out as opaque bytes; nosniff keeps a browser from
    // running a stray HTML file of the media folder as a page of ours.
    return "application/octet-stream";
}

// One "bytes=" range against a file of `total` bytes. Returns false for a
// header we ignore (several ranges, other units); sets `unsatisfiable` when the
// range lies outside the file.
bool parseRange(const QByteArray &header, qint64 total, qint64 *from, qint64 *to,
                bool *unsatisfiable) {
    *unsatisfiable = false;
    const QByteArray h = header.trimmed();
    if (!h.startsWith("bytes=") || h.contains(','))
        return false;
    const QByteArray rangeText = h.mid(6).trimmed();
    const qsizetype dash = rangeText.indexOf('-');
    if (dash < 0)
        return false;
    const QByteArray a = rangeText.left(dash).trimmed();
    const QByteArray b = rangeText.mid(dash + 1).trimmed();
    bool okA = true, okB = true;
    if (a.isEmpty()) {
        const qint64 suffix = b.toLongLong(&okB);
        if (!okB || suffix < 0)
            return false;
        if (suffix == 0 || total == 0) {
            *unsatisfiable = true;
            return true;
        }
        *from = qMax<qint64>(0, total - suffix);
        *to = total - 1;
        return true;
    }
    const qint64 start = a.toLongLong(&okA);
    qint64 end = b.isEmpty() ? total - 1 : b.toLongLong(&okB);
    if (!okA || !okB || start < 0 || (!b.isEmpty() && end < start))
        return false;
    if (start >= total) {
        *unsatisfiable = true;
        return true;
    }
    end = qMin(end, total - 1);
    *from = start;
    *to = end;
    return true;
}

} // namespace

// ---------------------------------------------------------------- request

QByteArray HttpRequest::header(const QByteArray &lowerName) const {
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

// ---------------------------------------------------------------- response

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 414:
        return "URI Too Long";
    case 416:
        return "Range Not Satisfiable";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Status";
    }
}

HttpResponse HttpResponse::html(const QString &page, int status) {
    HttpResponse r;
    r.status = status;
    r.body = page.toUtf8();
    r.compressible = true;
    return r;
}

HttpResponse HttpResponse::text(const QByteArray &body, const QByteArray &type, int status) {
    HttpResponse r;
    r.status = status;
    r.contentType = type;
    r.body = body;
    r.compressible = true;
    return r;
}

HttpResponse HttpResponse::error(int status, const QString &detail) {
    HttpResponse r;
    r.status = status;
    r.contentType = "text/plain; charset=utf-8";
    r.body = QByteArray::number(status) + ' ' + reasonPhrase(status) + '\n';
    if (!detail.isEmpty())
        r.body += detail.toUtf8() + '\n';
    return r;
}

// ---------------------------------------------------------------- request head

RequestHeadBounds findRequestHead(const QByteArray &buffer, const HttpLimits &lim) {
    RequestHeadBounds b;
    const int lineEnd = buffer.indexOf('\n');
    if ((lineEnd < 0 && buffer.size() > lim.maxRequestLine) || lineEnd > lim.maxRequestLine) {
        b.status = 414;
        return b;
    }
    if (lineEnd < 0)
        return b;
    int headEnd = -1, termLen = 0;
    const int crlf = buffer.indexOf("\r\n\r\n", lineEnd - 1 < 0 ? 0 : lineEnd - 1);
    const int lf = buffer.indexOf("\n\n", lineEnd);
    if (crlf >= 0 && (lf < 0 || crlf < lf))
        headEnd = crlf, termLen = 4;
    else if (lf >= 0)
        headEnd = lf, termLen = 2;
    // The request line has its own limit; the header section starts after it.
    const int headerBytes = (headEnd < 0 ? buffer.size() : headEnd) - lineEnd;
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
    out.keepAlive = request.version == "HTTP/1.1" ? !connection.contains("close")
                                                  : connection.contains("keep-alive");
    return out;
}

// ---------------------------------------------------------------- connection

class HttpConnection : public QObject {
public:
    // A refusing connection only reads a request head, to answer it with a
    // 503 instead of resetting a client whose request is still unread.
    HttpConnection(HttpServer *server, QTcpSocket *socket, bool refusing);
    ~HttpConnection() override;

    void writeStreamBytes(const QByteArray &bytes);
    void finishStream();

private:
    enum class State { Head, DiscardBody, Writing, Streaming, Closing };

    void onReadyRead();
    void onBytesWritten();
    void processBuffer();
    bool parseHead(int headEnd, int terminatorLength);
    void fail(int status, const QByteArray &extraHeaders = {});
    void notePartialRequestLine();
    void respond();
    void pump();
    void finishResponse();
    void armIdle();
    void onTimeout();
    void drop();
    void cutOff();
    void send(const char *data, qint64 size);
    void send(const QByteArray &bytes) { send(bytes.constData(), bytes.size()); }
    void sendBody(const char *data, qint64 size);
    static QByteArray responseHead(int status, const QByteArray &contentType,
                                   const HeaderList &headers, qint64 contentLength, bool keepAlive);

    HttpServer *server_;
    QTcpSocket *socket_;
    const bool refusing_;
    QTimer timer_;
    QTimer writeTimer_;
    bool timerIsHead_ = false;
    State state_ = State::Head;
    QByteArray buffer_;
    HttpRequest request_;
    bool keepAlive_ = false;
    qint64 discardRemaining_ = 0;
    // Response being written; the head waits for the body's first slice.
    QByteArray head_;
    QByteArray body_;
    qint64 bodyPos_ = 0;
    QFile *file_ = nullptr;
    qint64 fileRemaining_ = 0;
};

class ConnectionStreamWriter : public StreamWriter {
public:
    explicit ConnectionStreamWriter(HttpConnection *c) : StreamWriter(c), connection_(c) {}
    void write(const QByteArray &bytes) override { connection_->writeStreamBytes(bytes); }
    void finish() override { connection_->finishStream(); }

private:
    HttpConnection *connection_;
};

HttpConnection::HttpConnection(HttpServer *server, QTcpSocket *socket, bool refusing)
    : QObject(server), server_(server), socket_(socket), refusing_(refusing) {
    ++(refusing_ ? server_->refusals_ : server_->connections_);
    socket_->setParent(this);
    // Qt would otherwise read all a client sends into memory, whether or not
    // we are ready for it; left in the kernel, it holds back only the sender.
    socket_->setReadBufferSize(ReadChunkBytes);
    // The kernel would grow its own send buffer to megabytes for a peer that
    // does not read; this keeps it to what a loopback reader needs.
    if (server_->limits.socketSendBuffer > 0)
        socket_->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption,
                                 int(server_->limits.socketSendBuffer));
    timer_.setSingleShot(true);
    writeTimer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { onTimeout(); });
    connect(&writeTimer_, &QTimer::timeout, this, [this] {
        if (socket_->bytesToWrite() > 0)
            cutOff();
    });
    connect(socket_, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] { onBytesWritten(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        state_ = State::Closing;
        deleteLater();
    });
    if (refusing_) {
        // Turned away either way; only how long it may take to say what it wanted is bounded.
        timerIsHead_ = true;
        timer_.start(server_->limits.headTimeoutMs);
    } else {
        armIdle();
    }
    if (socket_->bytesAvailable() > 0)
        onReadyRead();
}

HttpConnection::~HttpConnection() {
    --(refusing_ ? server_->refusals_ : server_->connections_);
    delete file_;
}

void HttpConnection::armIdle() {
    timerIsHead_ = false;
    timer_.start(server_->limits.idleTimeoutMs);
}

void HttpConnection::onTimeout() {
    if (state_ != State::Head && state_ != State::DiscardBody)
        return;
    if (timerIsHead_ || state_ == State::DiscardBody) {
        fail(408);
        return;
    }
    // An idle persistent connection simply ends.
    drop();
}

void HttpConnection::drop() {
    state_ = State::Closing;
    timer_.stop();
    writeTimer_.stop();
    socket_->abort();
    deleteLater();
}

// A plain close would leave the kernel trying to deliver what it still holds
// to a peer that takes nothing, long after we let go; a reset frees it now.
void HttpConnection::cutOff() {
    const qintptr fd = socket_->socketDescriptor();
    if (fd >= 0) {
        const linger now{1, 0};
        ::setsockopt(int(fd), SOL_SOCKET, SO_LINGER, &now, sizeof now);
    }
    drop();
}

void HttpConnection::send(const char *data, qint64 size) {
    socket_->write(data, size);
    // Started by the first byte queued, restarted by each the peer takes.
    if (!writeTimer_.isActive() && socket_->bytesToWrite() > 0)
        writeTimer_.start(server_->limits.writeTimeoutMs);
}

void HttpConnection::onBytesWritten() {
    if (socket_->bytesToWrite() > 0)
        writeTimer_.start(server_->limits.writeTimeoutMs);
    else
        writeTimer_.stop();
    if (state_ == State::Writing)
        pump();
}

void HttpConnection::onReadyRead() {
    switch (state_) {
    case State::Writing:
        // Pipelined requests stay in the socket until this response has
        // drained; a client that sends but does not read stalls only itself.
        return;
    case State::Closing:
    case State::Streaming:
        socket_->readAll(); // nothing more is read from a connection that is ending or streaming
        return;
    case State::Head:
    case State::DiscardBody:
        processBuffer();
        return;
    }
}

void HttpConnection::processBuffer() {
    const auto &lim = server_->limits;
    while (state_ == State::Head || state_ == State::DiscardBody) {
        // Exactly what is there: readAll() would hand over a buffer of the
        // socket's chunk size for a few bytes of pipelined requests.
        buffer_ += socket_->read(socket_->bytesAvailable());
        if (state_ == State::DiscardBody) {
            const qint64 take = qMin<qint64>(discardRemaining_, buffer_.size());
            buffer_.remove(0, int(take));
            discardRemaining_ -= take;
            if (discardRemaining_ > 0)
                return;
            respond();
            continue;
        }
        // A client may send blank lines between requests; they mean nothing.
        while (buffer_.startsWith("\r\n") || buffer_.startsWith('\n'))
            buffer_.remove(0, buffer_.startsWith('\n') ? 1 : 2);
        if (buffer_.isEmpty())
            return;
        if (!timerIsHead_) {
            timerIsHead_ = true;
            timer_.start(lim.headTimeoutMs);
        }
        const RequestHeadBounds bounds = findRequestHead(buffer_, lim);
        if (bounds.status != 0) {
            notePartialRequestLine();
            fail(bounds.status);
            return;
        }
        if (bounds.headEnd < 0)
            return;
        if (!parseHead(bounds.headEnd, bounds.terminatorLength))
            return;
    }
}

bool HttpConnection::parseHead(int headEnd, int terminatorLength) {
    const QByteArray head = buffer_.left(headEnd);
    buffer_.remove(0, headEnd + terminatorLength);
    ParsedRequestHead parsed = parseRequestHead(head, server_->limits);
    request_ = std::move(parsed.request);
    request_.peer = socket_->peerAddress();
    if (parsed.status != 0 || refusing_) {
        fail(parsed.status, parsed.extraHeaders);
        return false;
    }
    keepAlive_ = parsed.keepAlive;
    timer_.stop();
    timerIsHead_ = false;
    if (parsed.contentLength > 0) {
        // GET carries no meaning in a body; read past it to the next request.
        discardRemaining_ = parsed.contentLength;
        state_ = State::DiscardBody;
        timer_.start(server_->limits.headTimeoutMs);
        return true;
    }
    respond();
    return true;
}

QByteArray HttpConnection::responseHead(int status, const QByteArray &contentType,
                                        const HeaderList &headers, qint64 contentLength,
                                        bool keepAlive) {
    QByteArray head;
    head.reserve(512);
    head += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    head += "Date: " + httpDate() + "\r\n";
    head += "Server: vexo-service\r\n";
    if (!contentType.isEmpty())
        head += "Content-Type: " + contentType + "\r\n";
    head += "X-Content-Type-Options: nosniff\r\n";
    for (const auto &h : headers)
        head += h.first + ": " + h.second + "\r\n";
    if (contentLength >= 0)
        head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";
    return head;
}

// A refused request still deserves a log line that says what it was.
void HttpConnection::notePartialRequestLine() {
    request_ = HttpRequest();
    const QByteArray line =
        buffer_
            .left(qMin<qsizetype>(
                buffer_.indexOf('\n') < 0 ? buffer_.size() : buffer_.indexOf('\n'), 512))
            .trimmed();
    const QList<QByteArray> parts = line.split(' ');
    if (isToken(parts.value(0)))
        request_.method = parts.value(0);
    request_.target = parts.value(1).left(200);
}

void HttpConnection::fail(int status, const QByteArray &extraHeaders) {
    timer_.stop();
    // A full service says so, whatever else was wrong with the request.
    if (refusing_)
        status = 503;
    HttpResponse r = HttpResponse::error(status);
    HeaderList headers;
    if (!refusing_) {
        for (const QByteArray &line : extraHeaders.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
    }
    QByteArray out = responseHead(status, r.contentType, headers, r.body.size(), false);
    if (request_.method != "HEAD")
        out += r.body;
    send(out);
    if (server_->logger_)
        server_->logger_(request_, status);
    state_ = State::Closing;
    buffer_.clear();
    socket_->disconnectFromHost();
}

void HttpConnection::respond() {
    state_ = State::Writing;
    HttpResponse r = server_->handler_ ? server_->handler_(request_) : HttpResponse::error(404);
    const bool head = request_.method == "HEAD";
    HeaderList headers = r.headers;
    int status = r.status;

    if (r.stream) {
        addHeader(headers, "Cache-Control", "no-store");
        send(responseHead(status, r.contentType, headers, -1, false));
        if (server_->logger_)
            server_->logger_(request_, status);
        keepAlive_ = false;
        if (head) {
            finishResponse();
            return;
        }
        state_ = State::Streaming;
        auto *writer = new ConnectionStreamWriter(this);
        r.stream(writer);
        return;
    }

    if (!r.filePath.isEmpty()) {
        auto *file = new QFile(r.filePath);
        if (!file->open(QIODevice::ReadOnly)) {
            delete file;
            r = HttpResponse::error(404);
            status = 404;
            headers = r.headers;
        } else {
            const qint64 total = file->size();
            qint64 from = 0, to = total - 1;
            bool unsatisfiable = false;
            const QByteArray range = request_.header("range");
            addHeader(headers, "Accept-Ranges", "bytes");
            if (!range.isEmpty() && parseRange(range, total, &from, &to, &unsatisfiable)) {
                if (unsatisfiable) {
                    delete file;
                    addHeader(headers, "Content-Range", "bytes */" + QByteArray::number(total));
                    r = HttpResponse::error(416);
                    status = 416;
                    r.headers = headers;
                } else {
                    status = 206;
                    headers.append({"Content-Range", "bytes " + QByteArray::number(from) + '-' +
                                                         QByteArray::number(to) + '/' +
                                                         QByteArray::number(total)});
                }
            }
            if (status != 416) {
                file->seek(from);
                file_ = file;
                fileRemaining_ = total == 0 ? 0 : to - from + 1;
                head_ = responseHead(status, mimeForFile(r.filePath), headers, fileRemaining_,
                                     keepAlive_);
                if (server_->logger_)
                    server_->logger_(request_, status);
                if (head)
                    fileRemaining_ = 0;
                pump();
                return;
            }
        }
    }

    QByteArray body = r.body;
    if (!r.gzipBody.isEmpty() || r.compressible)
        addHeader(headers, "Vary", "Accept-Encoding");
    if (status == 200 && request_.acceptsGzip()) {
        QByteArray packed = r.gzipBody;
        if (packed.isEmpty() && r.compressible && body.size() >= 256)
            packed = gzipCompress(body);
        if (!packed.isEmpty()) {
            body = packed;
            addHeader(headers, "Content-Encoding", "gzip");
        }
    }
    head_ = responseHead(status, r.contentType, headers, body.size(), keepAlive_);
    if (server_->logger_)
        server_->logger_(request_, status);
    // Shares the handler's bytes (the listing is one buffer for every
    // client); only the slices in the socket are copies.
    body_ = head ? QByteArray() : body;
    bodyPos_ = 0;
    pump();
}

void HttpConnection::pump() {
    const qint64 bound = server_->limits.maxQueuedBytes;
    // Topped up only once half has gone, so that slices stay large.
    while (socket_->bytesToWrite() <= bound / 2) {
        const qint64 room = qMax<qint64>(1, bound - socket_->bytesToWrite());
        if (bodyPos_ < body_.size()) {
            const qint64 n = qMin<qint64>(room, body_.size() - bodyPos_);
            sendBody(body_.constData() + bodyPos_, n);
            bodyPos_ += n;
        } else if (file_ && fileRemaining_ > 0) {
            const QByteArray slice = file_->read(qMin(room, fileRemaining_));
            if (slice.isEmpty()) {
                // The file shrank under us: the promised length can no longer be met.
                cutOff();
                return;
            }
            sendBody(slice.constData(), slice.size());
            fileRemaining_ -= slice.size();
        } else if (!head_.isEmpty()) {
            send(std::exchange(head_, QByteArray()));
        } else {
            // The whole response is queued and the peer is keeping up: only
            // now may a pipelined request be read.
            finishResponse();
            return;
        }
    }
}

// One buffer for the head and the first slice, not a socket chunk for each.
void HttpConnection::sendBody(const char *data, qint64 size) {
    if (head_.isEmpty()) {
        send(data, size);
        return;
    }
    head_.append(data, size);
    send(std::exchange(head_, QByteArray()));
}

void HttpConnection::finishResponse() {
    body_.clear();
    bodyPos_ = 0;
    delete file_;
    file_ = nullptr;
    fileRemaining_ = 0;
    if (!keepAlive_) {
        state_ = State::Closing;
        socket_->disconnectFromHost();
        return;
    }
    state_ = State::Head;
    armIdle();
    // What arrived meanwhile was left in the socket, which signals it only once.
    if (!buffer_.isEmpty() || socket_->bytesAvailable() > 0)
        QTimer::singleShot(0, this, [this] {
            if (state_ == State::Head)
                processBuffer();
        });
}

void HttpConnection::writeStreamBytes(const QByteArray &bytes) {
    if (state_ != State::Streaming)
        return;
    // A reader that stopped reading must not make us buffer without end.
    if (socket_->bytesToWrite() > server_->limits.maxQueuedStreamBytes) {
        cutOff();
        return;
    }
    send(bytes);
}

void HttpConnection::finishStream() {
    if (state_ != State::Streaming)
        return;
    state_ = State::Closing;
    socket_->disconnectFromHost();
}

// ---------------------------------------------------------------- server

HttpServer::HttpServer(RequestHandler handler, RequestLogger logger, QObject *parent)
    : QObject(parent), server_(new QTcpServer(this)), handler_(std::move(handler)),
      logger_(std::move(logger)) {
    connect(server_, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

HttpServer::~HttpServer() {
    // Connections go first, while the counters and callbacks they use still exist.
    server_->close();
    const QObjectList children = this->children();
    for (QObject *child : children)
        if (child != server_)
            delete child;
}

bool HttpServer::listen(const QHostAddress &address, quint16 port, QString *error) {
    if (server_->listen(address, port))
        return true;
    if (error)
        *error = server_->errorString();
    return false;
}

quint16 HttpServer::port() const {
    return server_->serverPort();
}

void HttpServer::close() {
    server_->close();
}

void HttpServer::onNewConnection() {
    while (QTcpSocket *socket = server_->nextPendingConnection()) {
        if (connections_ < limits.maxConnections) {
            new HttpConnection(this, socket, false);
        } else if (refusals_ < limits.maxRefusals) {
            new HttpConnection(this, socket, true);
        } else {
            // Past both limits even a 503 costs more than we give a flood.
            socket->abort();
            delete socket;
        }
    }
}

} // namespace vexosvc
