#include "http_connection.h"

#include "gzip.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopedValueRollback>
#include <QTcpSocket>

#include <sys/socket.h>
#include <utility>

namespace vexosvc {

namespace {

// How long a refused client may go on sending after its answer is out.
constexpr int LingerMs = 2000;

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
    server_->connectionStarted(this, refusing_);
    waitingSince_ = server_->now();
    socket_->setParent(this);
    // Qt would otherwise read all a client sends into memory, whether or not
    // we are ready for it; left in the kernel, it holds back only the sender.
    socket_->setReadBufferSize(ReadChunkBytes);
    // The kernel would grow its own send buffer to megabytes for a peer that
    // does not read; this keeps it to what a loopback reader needs.
    if (server_->limits.socketSendBuffer > 0)
        socket_->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption,
                                 int(server_->limits.socketSendBuffer));
    // An answer's last, short segment would otherwise wait for the peer's
    // delayed acknowledgement of the one before (some 40 ms on loopback).
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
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
    // One that waited in the queue may have been left by its client meanwhile.
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        drop();
        return;
    }
    if (socket_->bytesAvailable() > 0)
        onReadyRead();
}

HttpConnection::~HttpConnection() {
    server_->connectionEnded(this, refusing_);
    delete file_;
}

qint64 HttpConnection::waitingSince() const {
    return state_ == State::Head || state_ == State::DiscardBody ? waitingSince_ : -1;
}

void HttpConnection::armIdle() {
    timerIsHead_ = false;
    timer_.start(server_->limits.idleTimeoutMs);
}

void HttpConnection::onTimeout() {
    if (state_ == State::Closing && lingering_) {
        drop();
        return;
    }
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
    else if (lingering_ && socket_->bytesToWrite() == 0)
        stopSending();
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
    const QByteArray head = buffer_.left(headEnd + terminatorLength / 2);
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
        // GET carries no meaning in a body; read past it to the next request,
        // telling a client that waits to be asked for it to go on.
        if (parsed.expectsContinue && buffer_.size() < parsed.contentLength)
            send(QByteArrayLiteral("HTTP/1.1 100 Continue\r\n\r\n"));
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
    request_ = readPartialRequestLine(buffer_);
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
    // A body, or a head cut short, may still be on its way.
    const bool more = !buffer_.isEmpty() || socket_->bytesAvailable() > 0 || status == 414 ||
                      status == 431 || !request_.header("content-length").isEmpty() ||
                      !request_.header("transfer-encoding").isEmpty();
    buffer_.clear();
    if (!more) {
        socket_->disconnectFromHost();
        return;
    }
    lingering_ = true;
    if (socket_->bytesToWrite() == 0)
        stopSending();
}

// Closing while the client's bytes lie unread would reset the connection, and
// the reset can overtake the answer on its way. So once the answer is out only
// our side is shut; what the client still sends is read and dropped until it
// closes too, for a short while at most. A refused request that was all there
// is closed at once, which costs less when refusals come by the thousand.
void HttpConnection::stopSending() {
    const qintptr fd = socket_->socketDescriptor();
    if (fd < 0 || timer_.isActive())
        return;
    ::shutdown(int(fd), SHUT_WR);
    timer_.start(LingerMs);
}

void HttpConnection::respond() {
    state_ = State::Writing;
    if (request_.method == "OPTIONS") {
        // What the server does is the same for every target.
        head_ = responseHead(200, QByteArray(), {{"Allow", AllowedMethods}}, 0, keepAlive_);
        if (server_->logger_)
            server_->logger_(request_, 200);
        pump();
        return;
    }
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
    // The flush below reports what it wrote through onBytesWritten, which
    // would come back here; this loop goes on by itself.
    if (pumping_)
        return;
    const QScopedValueRollback<bool> pumping(pumping_, true);
    const qint64 bound = server_->limits.maxQueuedBytes;
    // Topped up only once half has gone, so that slices stay large.
    while (state_ == State::Writing && socket_->bytesToWrite() <= bound / 2) {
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
        // Straight on into the kernel while it takes it: left to the socket,
        // each slice would wait for a turn of the event loop, whose every turn
        // costs more the more connections there are.
        socket_->flush();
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
    waitingSince_ = server_->now();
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

} // namespace vexosvc
