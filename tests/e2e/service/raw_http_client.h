#pragma once

// Talking to a server under test below Qt: a bare socket client, and the
// body length a response it got declares.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QString>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace svctest {

// A client socket outside Qt: nothing is read from it unless the test says
// so, and a reset can be told from a clean close.
class RawClient {
public:
    RawClient() = default;
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;
    ~RawClient() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // A small receive buffer makes a client that does not read stall soon.
    bool connectTo(quint16 port, int receiveBuffer = 0, int timeoutMs = 5000) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0)
            return false;
        if (receiveBuffer > 0)
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
            return true;
        if (errno != EINPROGRESS)
            return false;
        pollfd p{fd_, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        return ::poll(&p, 1, timeoutMs) == 1 &&
               ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }

    bool send(const QByteArray &bytes, int timeoutMs = 5000) {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n =
                ::send(fd_, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n > 0) {
                sent += n;
                continue;
            }
            pollfd p{fd_, POLLOUT, 0};
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            if (::poll(&p, 1, timeoutMs) != 1)
                return false;
        }
        return true;
    }

    // Both look without reading, so they suit a server in this very process.
    bool answered() const { return events() & (POLLIN | POLLRDHUP | POLLHUP | POLLERR); }
    bool closedByPeer() const { return events() & (POLLRDHUP | POLLHUP | POLLERR); }

    struct Reply {
        QByteArray bytes;
        bool closed = false; // a clean end of the stream
        bool reset = false;
    };
    // Blocks, so only for a server in another process.
    Reply readToEnd(int timeoutMs) {
        Reply r;
        QDeadlineTimer deadline(timeoutMs);
        char buffer[65536];
        while (!deadline.hasExpired()) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(qMax<qint64>(1, deadline.remainingTime()))) < 1)
                continue;
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n > 0) {
                r.bytes.append(buffer, n);
            } else if (n == 0) {
                r.closed = true;
                break;
            } else if (errno != EAGAIN && errno != EINTR) {
                r.reset = errno == ECONNRESET;
                break;
            }
        }
        return r;
    }

private:
    short events() const {
        pollfd p{fd_, POLLIN | POLLRDHUP, 0};
        return ::poll(&p, 1, 0) == 1 ? p.revents : 0;
    }

    int fd_ = -1;
};

// The declared length of a response's body, and the body that came; -1 for a
// response without a complete head.
inline qint64 declaredLength(const QByteArray &response, QByteArray *body) {
    const qsizetype end = response.indexOf("\r\n\r\n");
    if (end < 0)
        return -1;
    *body = response.mid(end + 4);
    static const QRegularExpression re(QStringLiteral("\r\nContent-Length: *(\\d+)\r\n"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(response.left(end + 2)));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

} // namespace svctest
