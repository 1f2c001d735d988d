#pragma once

// An in-process HTTP server on a free loopback port for the fetch tests. It
// records the raw bytes of every request head and answers each connection
// with one scripted reply, sent in timed pieces so tests can play slow,
// stalled or misbehaving servers. It also serves as a stand-in proxy: a
// proxied request arrives here with the absolute URI in its request line.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

namespace loopback {

struct Piece {
    int delayMs = 0; // after the previous piece (or after the request arrived)
    QByteArray bytes;
};

struct Reply {
    QList<Piece> pieces;
    bool closeAtEnd = true; // false leaves the connection open and silent
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

// A complete reply in one piece; the connection closes after it.
inline QByteArray response(int status, const QByteArray &reason, const Headers &headers,
                           const QByteArray &body) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    for (const auto &h : headers)
        out += h.first + ": " + h.second + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    return out + body;
}

inline Reply simple(int status, const QByteArray &reason, const QByteArray &body,
                    const Headers &headers = {}) {
    return Reply{{Piece{0, response(status, reason, headers, body)}}, true};
}

// A parsed request head.
struct Request {
    QByteArray raw;
    QByteArray requestLine;
    Headers headers;

    QByteArray header(const QByteArray &name) const {
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return {};
    }
    bool has(const QByteArray &name) const {
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    QList<QByteArray> names() const {
        QList<QByteArray> out;
        for (const auto &h : headers)
            out << h.first.toLower();
        return out;
    }

    static Request parse(const QByteArray &raw) {
        Request r;
        r.raw = raw;
        const QList<QByteArray> lines = raw.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            if (line.endsWith('\r'))
                line.chop(1);
            if (i == 0) {
                r.requestLine = line;
                continue;
            }
            if (line.isEmpty())
                break;
            const qsizetype colon = line.indexOf(':');
            r.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
        return r;
    }
};

class Server {
public:
    using Handler = std::function<Reply(const Request &)>;

    explicit Server(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost))
        : server_(std::make_unique<QTcpServer>()) {
        server_->listen(address, 0);
        QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(),
                         [this] { accept(); });
    }

    bool listening() const { return server_->isListening(); }
    quint16 port() const { return server_->serverPort(); }
    QString url(const QString &path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
    }
    // Every request gets the reply the handler picks for it.
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    void reply(const Reply &reply) {
        setHandler([reply](const Request &) { return reply; });
    }

    const QList<Request> &requests() const { return requests_; }
    int connectionCount() const { return connections_; }

private:
    void accept() {
        while (QTcpSocket *socket = server_->nextPendingConnection()) {
            ++connections_;
            auto buffer = std::make_shared<QByteArray>();
            auto answered = std::make_shared<bool>(false);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [=] {
                buffer->append(socket->readAll());
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (*answered || end < 0)
                    return;
                *answered = true;
                const Request request = Request::parse(buffer->left(end + 4));
                requests_.append(request);
                const Reply reply = handler_ ? handler_(request) : simple(200, "OK", "");
                send(socket, reply, 0);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    static void send(QTcpSocket *socket, const Reply &reply, int index) {
        if (index >= reply.pieces.size()) {
            if (reply.closeAtEnd)
                socket->disconnectFromHost();
            return;
        }
        const Piece piece = reply.pieces[index];
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(piece.delayMs, socket, [guard, reply, index, piece] {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState)
                return;
            guard->write(piece.bytes);
            guard->flush();
            send(guard, reply, index + 1);
        });
    }

    std::unique_ptr<QTcpServer> server_;
    Handler handler_;
    QList<Request> requests_;
    int connections_ = 0;
};

} // namespace loopback
