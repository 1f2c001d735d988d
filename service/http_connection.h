#pragma once

#include "http_server.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QFile;
class QTcpSocket;

namespace vexosvc {

// One client's connection: reads its requests, writes the answers in slices
// the peer takes, and ends itself when the peer goes or a limit is passed.
class HttpConnection : public QObject {
public:
    // A refusing connection only reads a request head, to answer it with a
    // 503 instead of resetting a client whose request is still unread.
    HttpConnection(HttpServer *server, QTcpSocket *socket, bool refusing);
    ~HttpConnection() override;

    // The most a socket holds of what a client sent before we take it; the
    // rest waits in the kernel, where it slows down only that client.
    static constexpr qint64 ReadChunkBytes = 16 * 1024;

    // Since when (on the server's clock) it has waited for a request or the
    // rest of one; -1 while it is being answered.
    qint64 waitingSince() const;

    void writeStreamBytes(const QByteArray &bytes);
    void finishStream();

private:
    enum class State { Head, DiscardBody, Writing, Streaming, Closing };

    void onReadyRead();
    void onBytesWritten();
    void processBuffer();
    bool parseHead(int headEnd, int terminatorLength);
    void fail(int status, const QByteArray &extraHeaders = {});
    void stopSending();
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
    bool pumping_ = false;
    bool lingering_ = false; // refused: reading what still comes, sending no more
    State state_ = State::Head;
    qint64 waitingSince_ = 0;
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

} // namespace vexosvc
