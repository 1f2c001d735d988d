#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkCookieJar;
class QTcpSocket;
class QTimer;

// One plain-http GET on a socket of its own, written by hand because Qt's
// HTTP stack sends an idempotent request again, unasked, when a server
// closes or answers with something that is not HTTP: here one fetch is one
// request. HTTP/1.1 with "Connection: close"; bodies by length, chunks or
// close; no redirects; a read timeout per wait, a deadline for the whole
// exchange and a cap on the body.
class HttpWireGet : public QObject {
    Q_OBJECT
public:
    struct Options {
        QUrl url;                                     // http only
        QList<QPair<QByteArray, QByteArray>> headers; // sent after Host, in order
        QString proxyHost;                            // empty: direct
        quint16 proxyPort = 0;
        int readTimeoutMs = 0; // 0 waits for ever
        int deadlineMs = 0;    // the whole exchange; 0: none
        qint64 maxBodySize = 0;
        QNetworkCookieJar *cookies = nullptr; // sends and keeps cookies when set
    };

    struct Response {
        int status = 0;
        QByteArray reason;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray &name) const; // first of that name
    };

    HttpWireGet(Options options, QObject *parent = nullptr);
    ~HttpWireGet() override;

    void start();
    void abort();
    bool isFinished() const { return finished_; }
    bool ok() const { return finished_ && error_.isEmpty(); }
    const QString &errorText() const { return error_; }
    bool timedOut() const { return timedOut_; }
    bool tooLarge() const { return tooLarge_; }
    const Response &response() const { return response_; }

    // The request head exactly as it goes on the wire (for tests and logs).
    static QByteArray requestHead(const Options &options);

signals:
    void finished();

private:
    void onReadable();
    void onTimeout();
    void onDeadline();
    void parse();
    bool parseHead(qsizetype end);
    bool parseBody();
    void fail(const QString &why);
    void succeed();
    void finish();
    void touch();

    Options options_;
    QTcpSocket *socket_ = nullptr;
    QTimer *timer_ = nullptr;
    QTimer *deadline_ = nullptr;
    QByteArray buffer_;
    Response response_;
    enum class Stage { Head, Body, Done } stage_ = Stage::Head;
    enum class Framing { Length, Chunked, Close, None } framing_ = Framing::Close;
    qint64 remaining_ = 0;  // Length: body bytes still to come
    qint64 chunkLeft_ = -1; // Chunked: bytes left in the chunk, -1 before its size line
    bool trailers_ = false; // Chunked: reading the trailer after the last chunk
    bool finished_ = false;
    bool timedOut_ = false;
    bool tooLarge_ = false;
    QString error_;
};
