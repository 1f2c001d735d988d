/*
 * Hands a link from a newly started process to the player already running, over a local socket.
 * sendLink() writes the link as one UTF-8 line and waits for "OK" or "REFUSED". On the other side
 * LinkServer gathers the line in readFrom(), checks it with problemWith() and lets the acceptor
 * decide. pending_ holds the bytes of connections whose line is not complete; waiting_ holds good
 * links that came before an acceptor was set. Both sides compare the peer's user id with their own
 * before any link is exchanged.
 */
#include "core/link_handoff.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// A peer that connects and says nothing is not waited for longer.
constexpr int kLineTimeoutMs = 5000;
// How long a new process keeps trying to reach a player that holds the lock
// but does not listen yet (it is still starting).
constexpr int kConnectRetryMs = 10000;

bool hasControl(const QString &text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

} // namespace

namespace LinkHandoff {

// "player.lock" gives "player.link"; a path without that ending just gets ".link" appended.
QString socketPathFor(const QString &lockPath) {
    QString path = lockPath;
    if (path.endsWith(QLatin1String(".lock")))
        path.chop(5);
    return path + QStringLiteral(".link");
}

bool isLinkArgument(const QString &argument) {
    return !argument.isEmpty() && argument.at(0).isLetter() &&
           argument.contains(QLatin1String("://"));
}

QString problemWith(const QByteArray &line) {
    if (line.isEmpty())
        return QStringLiteral("empty");
    if (line.size() > MaxLinkBytes)
        return QStringLiteral("longer than %1 bytes").arg(MaxLinkBytes);
    // Stateless makes a character cut off at the end of the line an error instead of a state kept
    // for a next call.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(line);
    if (decode.hasError())
        return QStringLiteral("not UTF-8");
    if (hasControl(text))
        return QStringLiteral("holds a control character");
    if (!text.startsWith(QLatin1String("vexo://")) && !text.startsWith(QLatin1String("veet://")))
        return QStringLiteral("not a vexo:// or veet:// link");
    return {};
}

QString forLog(const QString &link) {
    constexpr int kShown = 200;
    QString shown = link.left(kShown);
    for (QChar &c : shown)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    if (link.size() > kShown)
        shown += QStringLiteral("... (%1 characters)").arg(link.size());
    return shown;
}

// The kernel supplies the uid, not the peer. The wide return type keeps -1 apart from every real
// uid, which is unsigned.
qint64 peerUid(qintptr socketDescriptor) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (socketDescriptor < 0 ||
        ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return -1;
    return qint64(credentials.uid);
}

// `detail` must not be null and should come in empty: the closing message is written only if
// nothing is there yet.
Delivery sendLink(const QStringList &socketPaths, const QString &link, QString *detail,
                  int timeoutMs) {
    const QByteArray line = link.toUtf8() + '\n';
    QDeadlineTimer connecting(std::min(timeoutMs, kConnectRetryMs));
    // Runs from the start of the call, so time spent on connecting is taken from the wait for the
    // reply.
    QDeadlineTimer answering(timeoutMs);
    QStringList tried;
    for (;;) {
        for (const QString &path : socketPaths) {
            QLocalSocket socket;
            socket.connectToServer(path);
            if (!socket.waitForConnected(1000)) {
                if (!tried.contains(path))
                    tried << path;
                continue;
            }
            // A socket in a shared folder may be anybody's: a link is told
            // to a player of this user only.
            if (peerUid(socket.socketDescriptor()) != qint64(::geteuid())) {
                socket.abort();
                *detail = path + QStringLiteral(" belongs to another user");
                continue;
            }
            socket.write(line);
            QByteArray reply;
            // Flushes the line first, then waits for the reply. The loop ends at a newline, a
            // disconnect, the deadline or a failed wait; the read after it picks up what came
            // along with the close.
            while (!reply.contains('\n') && socket.state() == QLocalSocket::ConnectedState &&
                   !answering.hasExpired() &&
                   (socket.bytesToWrite() > 0
                        ? socket.waitForBytesWritten(int(answering.remainingTime()))
                        : socket.waitForReadyRead(int(answering.remainingTime()))))
                reply += socket.readAll();
            reply += socket.readAll();
            if (reply.startsWith("OK\n"))
                return Delivery::Delivered;
            if (reply.startsWith("REFUSED\n")) {
                *detail = QStringLiteral("the running player refused the link");
                return Delivery::Refused;
            }
            *detail = QStringLiteral("the running player did not answer at ") + path;
            // No other path is tried: this player may have received the line already, and a second
            // one could then follow the link too.
            return Delivery::NoPlayer;
        }
        // Tested after a full round, so each path is tried at least once even with a timeout of 0.
        if (connecting.hasExpired())
            break;
        QThread::msleep(100);
    }
    if (detail->isEmpty())
        *detail =
            QStringLiteral("no running player listens at ") + tried.join(QStringLiteral(" or "));
    return Delivery::NoPlayer;
}

} // namespace LinkHandoff

LinkServer::LinkServer(QObject *parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_->nextPendingConnection())
            take(socket);
    });
}

LinkServer::~LinkServer() {
    server_->close();
}

// A socket file left by a crash would block listening. Removing it also cuts off a player that
// still listens there, so pass replaceStale only when none can be running.
bool LinkServer::listen(const QString &path, bool replaceStale, QString *problem) {
    if (replaceStale)
        QLocalServer::removeServer(path);
    if (server_->listen(path))
        return true;
    *problem = path + QStringLiteral(": ") + server_->errorString();
    return false;
}

QString LinkServer::path() const {
    return server_->fullServerName();
}

void LinkServer::setAcceptor(std::function<bool(const QString &)> acceptor) {
    // An empty acceptor leaves the links waiting. Otherwise waiting_ is emptied before the first
    // call, so an acceptor that comes back in here cannot handle a link twice.
    acceptor_ = std::move(acceptor);
    if (!acceptor_)
        return;
    // Lines that came while there was nobody to follow them.
    const auto waiting = std::exchange(waiting_, {});
    for (const auto &[socket, link] : waiting)
        if (socket)
            answer(socket, acceptor_(link));
}

void LinkServer::take(QLocalSocket *socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // The socket's file is this user's alone; the kernel's word on who
    // connected is checked all the same.
    const qint64 uid = LinkHandoff::peerUid(socket->socketDescriptor());
    if (uid != qint64(::geteuid())) {
        emit refused(QStringLiteral("a connection of user %1").arg(uid));
        socket->abort();
        return;
    }
    // Nothing more than one link and its newline is ever read.
    socket->setReadBufferSize(LinkHandoff::MaxLinkBytes + 2);
    // Must come before the first readFrom(), which ignores sockets without an entry.
    pending_.insert(socket, {});
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        if (!pending_.contains(socket))
            return;
        const QByteArray partial = pending_.take(socket) + socket->readAll();
        if (!partial.isEmpty())
            emit refused(QStringLiteral("a link without its end of line: ") +
                         LinkHandoff::forLog(QString::fromUtf8(partial)));
    });
    QTimer::singleShot(kLineTimeoutMs, socket, [this, socket] {
        // No entry means the line was already dealt with. Removing it before the abort keeps the
        // disconnected handler from reporting the same connection again.
        if (pending_.remove(socket)) {
            emit refused(QStringLiteral("no link within %1 seconds").arg(kLineTimeoutMs / 1000));
            socket->abort();
        }
    });
    // Bytes may have arrived before readyRead was connected, and no new signal would announce
    // them.
    readFrom(socket);
}

void LinkServer::readFrom(QLocalSocket *socket) {
    auto it = pending_.find(socket);
    if (it == pending_.end())
        return;
    QByteArray &buffer = it.value();
    // Room for the longest link, its newline and one byte more, which is enough to show that
    // something follows.
    buffer += socket->read(LinkHandoff::MaxLinkBytes + 2 - buffer.size());
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0) {
        if (buffer.size() > LinkHandoff::MaxLinkBytes) {
            emit refused(
                QStringLiteral("a link longer than %1 bytes: ").arg(LinkHandoff::MaxLinkBytes) +
                LinkHandoff::forLog(QString::fromUtf8(buffer)));
            answer(socket, false);
        }
        return;
    }
    // Copied out, since answer() removes the entry that `buffer` refers to.
    const QByteArray line = buffer.left(end);
    const bool more = end + 1 < buffer.size() || socket->bytesAvailable() > 0;
    QString problem = more ? QStringLiteral("more than one line") : LinkHandoff::problemWith(line);
    if (!problem.isEmpty()) {
        emit refused(problem + QStringLiteral(": ") + LinkHandoff::forLog(QString::fromUtf8(line)));
        answer(socket, false);
        return;
    }
    const QString link = QString::fromUtf8(line);
    if (!acceptor_) {
        // Out of pending_, the link is no longer subject to the line timeout; the sender gets its
        // reply once setAcceptor() runs.
        pending_.remove(socket);
        waiting_.append({socket, link});
        return;
    }
    answer(socket, acceptor_(link));
}

void LinkServer::answer(QLocalSocket *socket, bool ok) {
    pending_.remove(socket);
    if (socket->state() != QLocalSocket::ConnectedState)
        return;
    socket->write(ok ? "OK\n" : "REFUSED\n");
    // Closes only after the reply has been written out, so the sender still gets it.
    socket->disconnectFromServer();
}
