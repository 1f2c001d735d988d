#include "core/http_fetch.h"

#include "core/http_inflate.h"
#include "core/http_wire.h"
#include "core/system_proxy.h"
#include "core/whole_file.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// Filled by fetchRaw only on success. The content type is kept because the text overload takes the
// charset from it.
struct RawResponse {
    QByteArray body;
    QByteArray contentType;
};

// Decides what the body of a successful response means to the caller.
bool decodeBody(const QByteArray &contentEncoding, qint64 cap, QByteArray &body,
                QString &errorText) {
    // Empty parts and "identity" change nothing and are left out, so "identity, gzip" counts as
    // the single coding gzip, and a missing header leaves the body as it is.
    QList<QByteArray> codings;
    for (const QByteArray &part : contentEncoding.split(',')) {
        const QByteArray coding = part.trimmed().toLower();
        if (!coding.isEmpty() && coding != "identity")
            codings.append(coding);
    }
    if (codings.isEmpty())
        return true;
    // Stacked codings would have to be undone one after another; they are refused by name and not
    // half decoded.
    if (codings.size() > 1) {
        errorText = QStringLiteral("Unsupported content encoding: %1")
                        .arg(QString::fromLatin1(contentEncoding));
        return false;
    }
    const QByteArray &coding = codings.first();
    bool gzip;
    if (coding == "gzip" || coding == "x-gzip")
        gzip = true;
    else if (coding == "deflate")
        gzip = false;
    else {
        errorText =
            QStringLiteral("Unsupported content encoding: %1").arg(QString::fromLatin1(coding));
        return false;
    }
    // A separate buffer, so body is replaced only once inflating has succeeded.
    QByteArray inflated;
    if (!InflateBody(body, gzip, cap, inflated, &errorText))
        return false;
    body = inflated;
    return true;
}

// What came back, before the status decides what it means.
struct Exchange {
    bool answered = false; // a complete response arrived
    bool timedOut = false;
    bool tooLarge = false;
    QString errorText;
    int status = 0;
    QByteArray reason;
    QByteArray contentType;
    QByteArray contentEncoding;
    QByteArray body;
};

// Our request headers in the order they go out; a header the caller set
// replaces the built-in one of the same name.
QList<QPair<QByteArray, QByteArray>> requestHeaders(const VexoHttpClient &client) {
    QList<QPair<QByteArray, QByteArray>> headers = {
        {"Content-Type", "text/html"},
        {"Accept", "text/html, */*"},
        // Setting Accept-Encoding ourselves: we inflate, under our size cap.
        {"Accept-Encoding", client.acceptEncoding()},
        {"User-Agent", client.userAgent().toUtf8()},
    };
    for (const auto &header : client.requestHeaders()) {
        // An override keeps the built-in's position and spelling; headers without a built-in
        // counterpart follow in the order the caller added them.
        auto same = std::find_if(headers.begin(), headers.end(), [&](const auto &h) {
            return h.first.compare(header.first, Qt::CaseInsensitive) == 0;
        });
        if (same != headers.end())
            same->second = header.second;
        else
            headers.append(header);
    }
    return headers;
}

// Plain http: our own request on its own socket, so one fetch is one request.
HttpWireGet::Options plainOptions(VexoHttpClient &client, const QUrl &url,
                                  const QString &proxyHost) {
    HttpWireGet::Options options;
    options.url = url;
    options.headers = requestHeaders(client);
    if (!proxyHost.isEmpty()) {
        options.proxyHost = proxyHost;
        options.proxyPort = quint16(client.proxyPort());
    }
    options.readTimeoutMs = client.readTimeout();
    options.deadlineMs = client.transferDeadline();
    options.maxBodySize = client.maxInflatedSize();
    if (client.keepsCookies())
        options.cookies = client.manager()->cookieJar();
    return options;
}

Exchange plainExchange(const HttpWireGet &get) {
    Exchange ex;
    const HttpWireGet::Response &r = get.response();
    ex.answered = get.ok();
    ex.timedOut = get.timedOut();
    ex.tooLarge = get.tooLarge();
    ex.errorText = get.errorText();
    ex.status = r.status;
    ex.reason = r.reason;
    ex.contentType = r.header("Content-Type");
    ex.contentEncoding = r.header("Content-Encoding");
    ex.body = r.body;
    return ex;
}

QString clientClosedText() {
    return QStringLiteral("The HTTP client was closed during the download");
}

Exchange exchangePlain(VexoHttpClient &client, const QUrl &url, const QString &proxyHost) {
    // Owned by the client's manager: a handler that destroys the client
    // while we wait takes the request with it.
    QPointer<HttpWireGet> get =
        new HttpWireGet(plainOptions(client, url, proxyHost), client.manager());
    {
        QEventLoop loop;
        QObject::connect(get, &HttpWireGet::finished, &loop, &QEventLoop::quit);
        QObject::connect(get, &QObject::destroyed, &loop, &QEventLoop::quit);
        get->start();
        if (!get->isFinished())
            loop.exec();
    }
    if (!get) {
        Exchange ex;
        ex.errorText = clientClosedText();
        return ex;
    }
    // Not finished: the application asked every event loop to end.
    get->abort();
    const Exchange ex = plainExchange(*get);
    delete get.data();
    return ex;
}

// https goes through Qt's stack (which may resend a request on its own).
QNetworkReply *startTls(VexoHttpClient &client, const QUrl &url, const QString &proxyHost) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::Http2CleartextAllowedAttribute, false);
    request.setAttribute(QNetworkRequest::Http2DirectAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (!client.keepsCookies()) {
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    }
    for (const auto &header : requestHeaders(client))
        request.setRawHeader(header.first, header.second);
    request.setTransferTimeout(client.readTimeout());

    QNetworkAccessManager *manager = client.manager();
    if (!proxyHost.isEmpty())
        manager->setProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, proxyHost, quint16(client.proxyPort())));
    else
        manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    return manager->get(request);
}

// Watches a reply for the whole transfer's deadline and the body's cap, each
// of which aborts it.
struct TlsWatch {
    bool tooLarge = false;
    bool overDeadline = false;
    int deadlineMs = 0;
    int readTimeoutMs = 0;
};

void watchTls(QNetworkReply *reply, QTimer &deadline, qint64 cap, TlsWatch &watch,
              QObject *context) {
    QPointer<QNetworkReply> guarded(reply);
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, context, [&watch, guarded] {
        watch.overDeadline = true;
        if (guarded)
            guarded->abort();
    });
    if (watch.deadlineMs > 0)
        deadline.start(watch.deadlineMs);
    // An endless or huge body is cut off as it arrives instead of being
    // gathered whole in memory first.
    QObject::connect(reply, &QNetworkReply::downloadProgress, context,
                     [&watch, guarded, cap](qint64 received, qint64 total) {
                         if (watch.tooLarge || !guarded || (received <= cap && total <= cap))
                             return;
                         watch.tooLarge = true;
                         guarded->abort();
                     });
}

// What an ended reply brought; the reply is deleted.
Exchange tlsExchange(QNetworkReply *reply, const TlsWatch &watch, qint64 cap) {
    Exchange ex;
    if (watch.overDeadline) {
        delete reply;
        ex.timedOut = true;
        ex.errorText = QStringLiteral("The transfer took longer than %1 ms").arg(watch.deadlineMs);
        return ex;
    }
    if (watch.tooLarge) {
        delete reply;
        ex.tooLarge = true;
        ex.errorText = QStringLiteral("Body exceeds %1 bytes").arg(cap);
        return ex;
    }
    if (!reply->isFinished()) {
        reply->abort();
        delete reply;
        ex.errorText = QStringLiteral("Download interrupted");
        return ex;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    ex.status = status.isValid() ? status.toInt() : 0;
    ex.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    ex.contentType = reply->rawHeader("Content-Type");
    ex.contentEncoding = reply->rawHeader("Content-Encoding");
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        // We abort only on our own paths above, so a cancel here is the
        // transfer timeout.
        ex.timedOut = true;
        ex.errorText =
            QStringLiteral("Read timed out (no data for %1 ms)").arg(watch.readTimeoutMs);
    } else if (error != QNetworkReply::NoError && ex.status == 0) {
        ex.errorText = reply->errorString();
    } else if (ex.status == 0) {
        ex.errorText = QStringLiteral("No HTTP response");
    } else {
        ex.answered = error == QNetworkReply::NoError || ex.status < 200 || ex.status > 299;
        if (!ex.answered)
            ex.errorText = reply->errorString();
    }
    ex.body = reply->readAll();
    delete reply;
    return ex;
}

Exchange exchangeTls(VexoHttpClient &client, const QUrl &url, const QString &proxyHost) {
    const qint64 cap = client.maxInflatedSize();
    TlsWatch watch;
    watch.deadlineMs = client.transferDeadline();
    watch.readTimeoutMs = client.readTimeout();
    QPointer<QNetworkReply> reply = startTls(client, url, proxyHost);
    {
        QEventLoop loop;
        QTimer deadline;
        watchTls(reply, deadline, cap, watch, &loop);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
    }
    if (!reply) {
        Exchange ex;
        ex.errorText = clientClosedText();
        return ex;
    }
    return tlsExchange(reply.data(), watch, cap);
}

// Where a fetch goes: the address checked and the proxy it goes through.
struct Target {
    QUrl url;
    bool plain = false; // http (else https)
    QString proxyHost;  // empty: direct
    QString error;      // not an address we fetch
};

Target targetOf(const VexoHttpClient &client, const QString &url) {
    Target t;
    t.url = QUrl(url);
    const QString scheme = t.url.scheme().toLower();
    if (!t.url.isValid() || t.url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        t.error = QStringLiteral("Not an http address: %1").arg(url);
        return t;
    }
    t.plain = scheme == QLatin1String("http");
    if (client.hasProxy() && !ProxyBypassedFor(t.url.host())) {
        t.proxyHost = client.proxyHost();
        // An IPv6 literal keeps its brackets in the list form only.
        if (t.proxyHost.startsWith(QLatin1Char('[')) && t.proxyHost.endsWith(QLatin1Char(']')))
            t.proxyHost = t.proxyHost.mid(1, t.proxyHost.size() - 2);
    }
    return t;
}

// What an exchange means to the caller.
FetchResult judge(const Exchange &ex, bool decompress, qint64 cap, RawResponse &response) {
    FetchResult result;
    result.httpStatus = ex.status;
    if (!ex.answered) {
        result.errorText = ex.errorText;
        return result;
    }
    if (ex.status < 200 || ex.status > 299) {
        result.errorText = QStringLiteral("HTTP %1 %2")
                               .arg(ex.status)
                               .arg(QString::fromLatin1(ex.reason))
                               .trimmed();
        if (ex.status >= 300 && ex.status <= 399)
            result.errorText += QStringLiteral(" (redirects are not followed)");
        return result;
    }
    QByteArray body = ex.body;
    if (decompress && !decodeBody(ex.contentEncoding, cap, body, result.errorText))
        return result;
    response.contentType = ex.contentType;
    response.body = body;
    result.ok = true;
    return result;
}

FetchResult fetchRaw(VexoHttpClient &client, const QString &url, RawResponse &response) {
    const Target target = targetOf(client, url);
    if (!target.error.isEmpty()) {
        FetchResult result;
        result.errorText = target.error;
        return result;
    }
    const bool decompress = client.decompresses();
    const qint64 cap = client.maxInflatedSize();
    const Exchange ex = target.plain ? exchangePlain(client, target.url, target.proxyHost)
                                     : exchangeTls(client, target.url, target.proxyHost);
    // The client may be gone by now; its settings were taken before the wait.
    return judge(ex, decompress, cap, response);
}

} // namespace

// On failure buffer keeps its earlier content.
FetchResult FetchUrl(VexoHttpClient &client, const QString &url, QByteArray &buffer) {
    RawResponse response;
    FetchResult result = fetchRaw(client, url, response);
    if (result.ok)
        buffer = response.body;
    return result;
}

FetchResult FetchUrl(VexoHttpClient &client, const QString &url, const FetchToFile &file) {
    RawResponse response;
    FetchResult result = fetchRaw(client, url, response);
    if (!result.ok)
        return result;
    // Written beside the target and renamed over it, so a failed fetch or a
    // failed write never leaves a partial file behind.
    QString why;
    if (!SaveWholeFile(file.path, response.body, &why)) {
        // Only ok and the text change: httpStatus keeps its 2xx value, which tells a failed save
        // from a failed download.
        result.ok = false;
        result.errorText = QStringLiteral("Cannot write %1: %2").arg(file.path, why);
    }
    return result;
}

// Decodes with the charset named in Content-Type, or as UTF-8 if there is none or Qt does not know
// it. On failure text is left alone.
FetchResult FetchUrl(VexoHttpClient &client, const QString &url, QString &text) {
    RawResponse response;
    FetchResult result = fetchRaw(client, url, response);
    if (!result.ok)
        return result;
    QByteArray charset;
    for (const QByteArray &param : response.contentType.split(';')) {
        const QByteArray p = param.trimmed();
        // Lower case is used for the comparison only. mid(8) skips "charset=", and quotes around
        // the name are removed, so a quoted "windows-1251" gives the bare name. If the parameter
        // is repeated, the last one counts.
        if (p.toLower().startsWith("charset=")) {
            charset = p.mid(8).trimmed();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            text = decoder.decode(response.body);
            return result;
        }
    }
    text = QString::fromUtf8(response.body);
    return result;
}

// ---------------------------------------------------------------- beside the loop

struct PendingFetch::Exchanged {
    Exchange ex;
};

struct PendingFetch::TlsState {
    TlsWatch watch;
};

PendingFetch::PendingFetch(VexoHttpClient &client, const QString &url, QObject *parent)
    : QObject(parent) {
    const Target target = targetOf(client, url);
    if (!target.error.isEmpty()) {
        fail(target.error);
        return;
    }
    decompress_ = client.decompresses();
    cap_ = client.maxInflatedSize();
    if (target.plain) {
        // Owned by the client's manager, as a blocking fetch's is: a client
        // closed meanwhile takes the request with it.
        wire_ =
            new HttpWireGet(plainOptions(client, target.url, target.proxyHost), client.manager());
        const auto ended = [this] {
            if (finished_)
                return;
            if (!wire_) {
                fail(clientClosedText());
                return;
            }
            complete({plainExchange(*wire_)});
            wire_->deleteLater();
        };
        connect(wire_, &HttpWireGet::finished, this, ended);
        connect(wire_, &QObject::destroyed, this, ended);
        wire_->start();
        return;
    }
    tls_ = std::make_unique<TlsState>();
    tls_->watch.deadlineMs = client.transferDeadline();
    tls_->watch.readTimeoutMs = client.readTimeout();
    reply_ = startTls(client, target.url, target.proxyHost);
    deadline_ = new QTimer(this);
    watchTls(reply_, *deadline_, cap_, tls_->watch, this);
    const auto ended = [this] {
        if (finished_)
            return;
        deadline_->stop();
        if (!reply_) {
            fail(clientClosedText());
            return;
        }
        QNetworkReply *reply = reply_.data();
        reply_ = nullptr;
        complete({tlsExchange(reply, tls_->watch, cap_)});
    };
    connect(reply_, &QNetworkReply::finished, this, ended);
    connect(reply_, &QObject::destroyed, this, ended);
    if (reply_->isFinished())
        QMetaObject::invokeMethod(this, ended, Qt::QueuedConnection);
}

PendingFetch::~PendingFetch() {
    if (wire_) {
        wire_->disconnect(this);
        wire_->abort();
        delete wire_.data();
    }
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        delete reply_.data();
    }
}

void PendingFetch::fail(const QString &why) {
    Exchanged failed;
    failed.ex.errorText = why;
    complete(failed);
}

void PendingFetch::complete(const Exchanged &exchanged) {
    finished_ = true;
    RawResponse response;
    result_ = judge(exchanged.ex, decompress_, cap_, response);
    body_ = response.body;
    // Always from the event loop, never from inside the caller's own call.
    QMetaObject::invokeMethod(this, &PendingFetch::finished, Qt::QueuedConnection);
}
