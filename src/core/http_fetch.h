#pragma once

#include "core/http_client.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class HttpWireGet;
class QNetworkReply;
class QTimer;

// Outcome of one fetch. On failure the destination is left as it was.
struct FetchResult {
    bool ok = false;
    int httpStatus = 0; // 0 when no response status arrived
    QString errorText;
    explicit operator bool() const { return ok; }
};

// A file destination: the body is written to a temporary file beside it and
// renamed over `path` only when the whole fetch succeeded.
struct FetchToFile {
    QString path;
};

// One blocking GET with the client's current settings. While it waits, a
// nested event loop keeps timers and user input running, so a handler may
// start another fetch meanwhile. Fails on connection errors, read timeouts,
// transfers that outlast the client's deadline,
// any status outside 2xx (redirects are not followed), bodies that cannot
// be inflated and inflated bodies above the client's cap. Only http and
// https addresses are fetched.
FetchResult FetchUrl(VexoHttpClient &client, const QString &url, QByteArray &buffer);
FetchResult FetchUrl(VexoHttpClient &client, const QString &url, const FetchToFile &file);
// Text in the charset the response names, UTF-8 when it names none.
FetchResult FetchUrl(VexoHttpClient &client, const QString &url, QString &text);

// One GET with the same settings, checks and outcome as FetchUrl, that runs
// beside the event loop instead of waiting in a loop of its own: no other
// handler runs in the middle of the caller's. The client's settings are taken
// when it is made; `finished` comes once, always from the event loop (an
// address refused at once too), and a client closed meanwhile fails it.
// Deleting it cancels the request without a word.
class PendingFetch : public QObject {
    Q_OBJECT
public:
    PendingFetch(VexoHttpClient &client, const QString &url, QObject *parent = nullptr);
    ~PendingFetch() override;

    bool isFinished() const { return finished_; }
    const FetchResult &result() const { return result_; }
    // The body (inflated where the client inflates) of a successful fetch.
    const QByteArray &body() const { return body_; }

signals:
    void finished();

private:
    struct Exchanged;
    void complete(const Exchanged &ex);
    void fail(const QString &why);

    bool decompress_ = false;
    qint64 cap_ = 0;
    bool finished_ = false;
    FetchResult result_;
    QByteArray body_;
    QPointer<HttpWireGet> wire_;
    QPointer<QNetworkReply> reply_;
    QTimer *deadline_ = nullptr;
    struct TlsState;
    std::unique_ptr<TlsState> tls_;
};
