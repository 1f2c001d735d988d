#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

// A channel link opened from the desktop ("vexo-player vexo://Name") while a
// player already runs: the new process hands the link to the running one over
// a local socket beside the single-instance lock and ends. One line per
// connection, answered "OK" or "REFUSED".
namespace LinkHandoff {

// The longest link taken, in bytes of UTF-8.
constexpr int MaxLinkBytes = 2048;

// Where a player holding the lock file `lockPath` listens.
QString socketPathFor(const QString &lockPath);

// A command-line argument that is meant as a link (it names a scheme).
bool isLinkArgument(const QString &argument);

// Why `line` (without its newline) is no link the desktop may hand over, or
// empty when it is one: valid UTF-8 of at most MaxLinkBytes bytes, no control
// characters, starting with "vexo://" or "veet://".
QString problemWith(const QByteArray &line);

// A link as a log line may show it: control characters replaced, cut short.
QString forLog(const QString &link);

enum class Delivery {
    Delivered, // the running player took it
    Refused,   // the running player would not follow it
    NoPlayer,  // nobody of this user listens at any of the paths
};

// Hands `link` to the player listening at the first of `socketPaths` that
// answers, retrying for a while when a player is still starting (it holds the
// lock but does not listen yet). Only a listener of this user is told.
Delivery sendLink(const QStringList &socketPaths, const QString &link, QString *detail,
                  int timeoutMs = 20000);

// The user id of the process at the other end of a connected local socket,
// or -1 when the kernel does not say.
qint64 peerUid(qintptr socketDescriptor);

} // namespace LinkHandoff

// The running player's side: takes one well-formed line per connection from
// processes of the same user and hands it to the acceptor.
class LinkServer : public QObject {
    Q_OBJECT
public:
    explicit LinkServer(QObject *parent = nullptr);
    ~LinkServer() override;

    // Listens at `path` (a stale socket there is replaced when
    // `replaceStale`), the socket file for this user alone.
    bool listen(const QString &path, bool replaceStale, QString *problem);
    QString path() const;

    // Decides for a well-formed link whether it is followed (and does the
    // following). Links that arrive before there is one wait for it.
    void setAcceptor(std::function<bool(const QString &link)> acceptor);

signals:
    // A connection or a line that was turned away, and why (for the log).
    void refused(const QString &why);

private:
    void take(QLocalSocket *socket);
    void readFrom(QLocalSocket *socket);
    void answer(QLocalSocket *socket, bool ok);

    QLocalServer *server_;
    std::function<bool(const QString &)> acceptor_;
    QHash<QLocalSocket *, QByteArray> pending_;
    QList<QPair<QPointer<QLocalSocket>, QString>> waiting_;
};
