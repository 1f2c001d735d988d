#pragma once

// A loopback HTTP server that misbehaves on purpose: it answers each request
// with whatever the test's handler picks, and can send an endless or huge
// body without holding it in memory, drip its bytes one at a time, stop
// after the head and stay silent, or close half-way. It counts what went out
// and notices when the client hangs up before the end.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace hostile {

using Headers = QList<QPair<QByteArray, QByteArray>>;

struct Answer {
    QByteArray head;         // status line, headers and the blank line, sent at once
    QByteArray body;         // then this
    QByteArray repeat;       // then this again and again ...
    qint64 repeatBytes = 0;  // ... until this many bytes of it went out
    int dripMs = 0;          // > 0: everything after the head one byte per dripMs
    bool stayOpen = false;   // after the last byte: open and silent
    bool closeEarly = false; // close once `body` is out, whatever the head promised
};

// A status line and headers; `contentLength` < 0 leaves the length out (the
// body then ends when the connection closes).
inline QByteArray head(int status, const QByteArray &reason, const Headers &headers,
                       qint64 contentLength) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    for (const auto &h : headers)
        out += h.first + ": " + h.second + "\r\n";
    if (contentLength >= 0)
        out += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    return out + "Connection: close\r\n\r\n";
}

// A complete, honest reply.
inline Answer plain(int status, const QByteArray &reason, const QByteArray &body,
                    const Headers &headers = {}) {
    return Answer{head(status, reason, headers, body.size()), body, {}, 0, 0, false, false};
}

class Server {
public:
    // The request target ("/path?query") decides the answer.
    using Handler = std::function<Answer(const QByteArray &target)>;

    Server() : server_(std::make_unique<QTcpServer>()) {
        server_->listen(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(),
                         [this] { accept(); });
    }
    ~Server() {
        // Connections still dripping or stalled go with the server.
        for (const auto &c : connections_)
            if (c->socket)
                c->socket->abort();
    }

    quint16 port() const { return server_->serverPort(); }
    QString url(const QString &path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
    }
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    const QList<QByteArray> &targets() const { return targets_; }
    // Bytes after the head that went to the newest connection, and whether
    // its client hung up before the answer was all out.
    qint64 lastBodyBytesSent() const {
        return connections_.isEmpty() ? 0 : connections_.last()->sent;
    }
    bool lastClientHungUpEarly() const {
        return !connections_.isEmpty() && connections_.last()->hungUpEarly;
    }

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QByteArray request;
        Answer answer;
        bool answering = false;
        bool done = false;
        bool hungUpEarly = false;
        qint64 sent = 0; // bytes after the head
        std::unique_ptr<QTimer> drip;

        qint64 total() const {
            return answer.closeEarly ? answer.body.size() : answer.body.size() + answer.repeatBytes;
        }
        // `count` bytes of the body-then-repeat sequence from `sent` on.
        QByteArray next(qint64 count) const {
            QByteArray out;
            qint64 at = sent;
            while (count > 0 && at < total()) {
                if (at < answer.body.size()) {
                    const qint64 n = qMin<qint64>(count, answer.body.size() - at);
                    out += answer.body.mid(at, n);
                    at += n;
                    count -= n;
                    continue;
                }
                const qint64 r = at - answer.body.size();
                const qint64 offset = r % answer.repeat.size();
                const qint64 n = std::min<qint64>(
                    {count, qint64(answer.repeat.size()) - offset, answer.repeatBytes - r});
                out += answer.repeat.mid(offset, n);
                at += n;
                count -= n;
            }
            return out;
        }
    };

    void accept() {
        while (QTcpSocket *socket = server_->nextPendingConnection()) {
            auto c = std::make_shared<Connection>();
            c->socket = socket;
            connections_.append(c);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, c] { onRead(c); });
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, c] { pump(c); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [c] {
                if (c->answering && !c->done)
                    c->hungUpEarly = true;
                c->done = true;
                if (c->drip)
                    c->drip->stop();
                if (c->socket)
                    c->socket->deleteLater();
            });
        }
    }

    void onRead(const std::shared_ptr<Connection> &c) {
        c->request += c->socket->readAll();
        if (c->answering || !c->request.contains("\r\n\r\n"))
            return;
        c->answering = true;
        const QByteArray target = c->request.left(c->request.indexOf("\r\n")).split(' ').value(1);
        targets_.append(target);
        c->answer = handler_ ? handler_(target) : plain(200, "OK", "");
        c->socket->write(c->answer.head);
        if (c->answer.dripMs > 0) {
            c->drip = std::make_unique<QTimer>();
            std::weak_ptr<Connection> weak = c;
            QObject::connect(c->drip.get(), &QTimer::timeout, c->drip.get(), [this, weak] {
                const auto conn = weak.lock();
                if (!conn || conn->done || !conn->socket)
                    return;
                const QByteArray one = conn->next(1);
                conn->sent += one.size();
                conn->socket->write(one);
                if (conn->sent >= conn->total())
                    finish(conn);
            });
            c->drip->start(c->answer.dripMs);
            return;
        }
        pump(c);
    }

    // Keeps a little in the socket's buffer at a time, so a huge answer never
    // sits in memory whole.
    void pump(const std::shared_ptr<Connection> &c) {
        if (c->done || !c->socket || c->answer.dripMs > 0)
            return;
        constexpr qint64 kLowWater = 256 * 1024;
        constexpr qint64 kChunk = 64 * 1024;
        while (c->sent < c->total() && c->socket->bytesToWrite() < kLowWater) {
            const QByteArray piece = c->next(kChunk);
            c->sent += piece.size();
            c->socket->write(piece);
        }
        if (c->sent >= c->total() && c->socket->bytesToWrite() == 0)
            finish(c);
    }

    void finish(const std::shared_ptr<Connection> &c) {
        if (c->drip)
            c->drip->stop();
        if (c->answer.stayOpen)
            return;
        c->done = true;
        c->socket->disconnectFromHost();
    }

    std::unique_ptr<QTcpServer> server_;
    Handler handler_;
    QList<QByteArray> targets_;
    QList<std::shared_ptr<Connection>> connections_;
};

} // namespace hostile
