#include "http_server.h"

#include "http_connection.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <cmath>
#include <unistd.h>
#include <utility>

namespace vexosvc {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 100:
        return "Continue";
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
    case 411:
        return "Length Required";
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
    // For 404 the body is "404 Not Found" and a line feed, with the detail on a second line if
    // there is one.
    r.body = QByteArray::number(status) + ' ' + reasonPhrase(status) + '\n';
    if (!detail.isEmpty())
        r.body += detail.toUtf8() + '\n';
    return r;
}

namespace {

// Takes one connection off the kernel's queue at a time, and only while the
// server has somewhere to put it: the one it holds is all it has read of a
// flood, and it reads no more of what that client sends than a connection would.
class Listener : public QTcpServer {
public:
    explicit Listener(QObject *parent) : QTcpServer(parent) { setMaxPendingConnections(1); }

protected:
    void incomingConnection(qintptr descriptor) override {
        auto *socket = new QTcpSocket(this);
        socket->setReadBufferSize(HttpConnection::ReadChunkBytes);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            ::close(int(descriptor));
            return;
        }
        addPendingConnection(socket);
    }
};

} // namespace

HttpServer::HttpServer(RequestHandler handler, RequestLogger logger, QObject *parent)
    : QObject(parent), server_(new Listener(this)), handler_(std::move(handler)),
      logger_(std::move(logger)) {
    clock_.start();
    refusalBudget_ = limits.maxRefusals;
    admitTimer_.setSingleShot(true);
    connect(&admitTimer_, &QTimer::timeout, this, &HttpServer::admitWaiting);
    connect(server_, &QTcpServer::newConnection, this, &HttpServer::admitWaiting);
}

HttpServer::~HttpServer() {
    // Connections go first, while the counters and callbacks they use still exist.
    closing_ = true;
    admitTimer_.stop();
    server_->close();
    const QObjectList children = this->children();
    for (QObject *child : children)
        if (child != server_)
            delete child;
}

bool HttpServer::listen(const QHostAddress &address, quint16 port, QString *error) {
    server_->setListenBacklogSize(qMax(1, limits.listenBacklog));
    if (server_->listen(address, port))
        return true;
    if (error)
        *error = server_->errorString();
    return false;
}

quint16 HttpServer::port() const {
    // After listening on port 0 this is the port the system picked; it is 0 while not listening.
    return server_->serverPort();
}

void HttpServer::close() {
    // Ends listening only; connections already handed over are not touched.
    server_->close();
}

void HttpServer::connectionStarted(HttpConnection *connection, bool refusing) {
    if (refusing)
        ++refusals_;
    else
        served_.append(connection);
}

void HttpServer::connectionEnded(HttpConnection *connection, bool refusing) {
    if (refusing)
        --refusals_;
    else
        served_.removeOne(connection);
    // The one held back takes the place at once; the rest follow through the
    // listening socket, which taking it reopens.
    if (closing_ || admitQueued_ || !server_->hasPendingConnections())
        return;
    admitQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            admitQueued_ = false;
            admitWaiting();
        },
        Qt::QueuedConnection);
}

HttpConnection *HttpServer::longestWaiting() const {
    HttpConnection *found = nullptr;
    qint64 since = 0;
    for (HttpConnection *c : served_) {
        const qint64 s = c->waitingSince();
        if (s >= 0 && (!found || s < since))
            found = c, since = s;
    }
    return found;
}

// A client turned away reconnects at once, and a 503 costs about as much as a
// small answer: refusals come from a bucket that refills at a set pace.
bool HttpServer::takeRefusal() {
    const qint64 t = now();
    refusalBudget_ =
        qMin<double>(limits.maxRefusals, refusalBudget_ + double(t - refusalBudgetAt_) *
                                                              limits.maxRefusalsPerSecond / 1000.0);
    refusalBudgetAt_ = t;
    if (refusalBudget_ < 1)
        return false;
    refusalBudget_ -= 1;
    return true;
}

void HttpServer::admitWaiting() {
    admitTimer_.stop();
    while (!closing_ && server_->hasPendingConnections()) {
        bool refusing = false;
        if (served_.size() >= limits.maxConnections) {
            HttpConnection *oldest = longestWaiting();
            const qint64 waited = oldest ? now() - oldest->waitingSince() : 0;
            if (oldest && waited >= limits.evictAfterMs) {
                // Its client may still be there; an idle one simply reconnects,
                // a slow one had its fair share.
                delete oldest;
            } else if (refusals_ < limits.maxRefusals && takeRefusal()) {
                refusing = true;
            } else {
                // Left in the queue; places also free as connections end.
                qint64 wait = oldest ? limits.evictAfterMs - waited : limits.evictAfterMs;
                if (refusals_ < limits.maxRefusals)
                    wait =
                        qMin<qint64>(wait, qint64(std::ceil((1 - refusalBudget_) * 1000 /
                                                            qMax(1, limits.maxRefusalsPerSecond))));
                admitTimer_.start(int(qMax<qint64>(1, wait)));
                return;
            }
        }
        new HttpConnection(this, server_->nextPendingConnection(), refusing);
    }
}

} // namespace vexosvc
