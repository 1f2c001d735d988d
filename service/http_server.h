#pragma once

#include "http_request.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QTcpServer;

namespace vexosvc {

class HttpConnection;

// Handed to a streaming response: the body goes out as it is written, until
// the response or the peer ends it.
class StreamWriter : public QObject {
    Q_OBJECT
public:
    explicit StreamWriter(QObject *parent) : QObject(parent) {}
    virtual void write(const QByteArray &bytes) = 0;
    virtual void finish() = 0;
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    HeaderList headers;
    QByteArray body;
    // Only sent when the client takes gzip; saves compressing a big, fixed
    // body (the Veetle listing) for every request.
    QByteArray gzipBody;
    bool compressible = false;
    // A file body (media): sent in slices, honouring a single byte range.
    QString filePath;
    // An endless body (chat events): called once the head is out.
    std::function<void(StreamWriter *)> stream;

    static HttpResponse html(const QString &page, int status = 200);
    static HttpResponse text(const QByteArray &body, const QByteArray &type, int status = 200);
    static HttpResponse error(int status, const QString &detail = QString());
};

using RequestHandler = std::function<HttpResponse(const HttpRequest &)>;
// Gets every answered request (with its method and target even when the
// request was refused before it could be read whole) and the status sent.
using RequestLogger = std::function<void(const HttpRequest &, int status)>;

QByteArray reasonPhrase(int status);
// A small HTTP/1.1 server over QTcpServer: persistent connections, HEAD,
// gzip, single byte ranges for files, endless bodies. Everything runs on the
// thread that owns it without ever blocking, so a never-ending chat stream or
// a slow reader holds up nobody else.
//
// When every place is taken, a newcomer gets the place of the connection that
// has waited longest for a request (idle, or its head still coming) once that
// wait passes limits.evictAfterMs; else one of limits.maxRefusals places that
// answer 503 (at most limits.maxRefusalsPerSecond); else it stays in the kernel's queue, accepted
// only when a place frees, so a flood costs us nothing and a client waits instead of being reset.
class HttpServer : public QObject {
    Q_OBJECT
public:
    using Limits = HttpLimits;

    HttpServer(RequestHandler handler, RequestLogger logger, QObject *parent = nullptr);
    ~HttpServer() override;

    bool listen(const QHostAddress &address, quint16 port, QString *error);
    quint16 port() const;
    void close();

    Limits limits;

private:
    friend class HttpConnection;
    void admitWaiting();
    HttpConnection *longestWaiting() const;
    bool takeRefusal();
    void connectionStarted(HttpConnection *connection, bool refusing);
    void connectionEnded(HttpConnection *connection, bool refusing);
    qint64 now() const { return clock_.elapsed(); }

    QTcpServer *server_;
    RequestHandler handler_;
    RequestLogger logger_;
    QList<HttpConnection *> served_;
    int refusals_ = 0;
    double refusalBudget_ = 0;
    qint64 refusalBudgetAt_ = 0;
    QElapsedTimer clock_;
    // Looks again at a newcomer left in the queue once a place may be free.
    QTimer admitTimer_;
    bool admitQueued_ = false;
    bool closing_ = false;
};

} // namespace vexosvc
