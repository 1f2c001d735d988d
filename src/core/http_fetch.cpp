#include "core/http_fetch.h"

#include "core/http_wire.h"
#include "core/log.h"
#include "core/whole_file.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <zlib.h>

#include <algorithm>

namespace {

// Never reaches a server: every caller sets its own agent before fetching.
const char kDefaultUserAgent[] = "Mozilla/3.0 (compatible; Tamsel Vexo Player)";

bool isHeaderSafe(const QByteArray &bytes) {
    return !bytes.contains('\r') && !bytes.contains('\n') && !bytes.contains('\0');
}

} // namespace

// --- VexoHttpClient ----------------------------------------------------------

VexoHttpClient VexoHttpClient::mainIdHTTP1() {
    return VexoHttpClient(QStringLiteral("IdHTTP1"), false, true);
}

VexoHttpClient VexoHttpClient::mainIdHTTP2() {
    return VexoHttpClient(QStringLiteral("IdHTTP2"), false, true);
}

VexoHttpClient VexoHttpClient::searchIdHTTP1() {
    return VexoHttpClient(QStringLiteral("IdHTTP1"), true, false);
}

VexoHttpClient::VexoHttpClient(QString name, bool keepCookies, bool decompress)
    : name_(std::move(name)), keepCookies_(keepCookies), decompress_(decompress),
      userAgent_(QString::fromLatin1(kDefaultUserAgent)) {}

VexoHttpClient::~VexoHttpClient() = default;
VexoHttpClient::VexoHttpClient(VexoHttpClient &&) noexcept = default;
VexoHttpClient &VexoHttpClient::operator=(VexoHttpClient &&) noexcept = default;

QByteArray VexoHttpClient::acceptEncoding() const {
    return decompress_ ? QByteArrayLiteral("deflate, gzip, identity")
                       : QByteArrayLiteral("identity");
}

void VexoHttpClient::setUserAgent(const QString &userAgent) {
    if (isHeaderSafe(userAgent.toUtf8()))
        userAgent_ = userAgent;
}

bool VexoHttpClient::setRequestHeader(const QByteArray &name, const QByteArray &value) {
    const QByteArray trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(':') || trimmed.contains(' ') ||
        !isHeaderSafe(trimmed) || !isHeaderSafe(value))
        return false;
    for (auto &header : headers_) {
        if (header.first.compare(trimmed, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return true;
        }
    }
    headers_.append({trimmed, value});
    return true;
}

void VexoHttpClient::removeRequestHeader(const QByteArray &name) {
    headers_.removeIf([&](const QPair<QByteArray, QByteArray> &header) {
        return header.first.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
    });
}

QByteArray VexoHttpClient::requestHeader(const QByteArray &name) const {
    for (const auto &header : headers_) {
        if (header.first.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

void VexoHttpClient::setNoCacheHeaders() {
    setRequestHeader("Cache-Control", "no-cache");
    setRequestHeader("Pragma", "no-cache");
}

void VexoHttpClient::setReferer(const QString &referer) {
    setRequestHeader("Referer", referer.toUtf8());
}

void VexoHttpClient::setProxy(const QString &host, int port) {
    proxyHost_ = host;
    proxyPort_ = port;
}

void VexoHttpClient::clearProxy() {
    proxyHost_.clear();
    proxyPort_ = 0;
}

bool VexoHttpClient::hasProxy() const {
    // A port outside the TCP range would otherwise be truncated into some
    // other, unrelated port.
    return !proxyHost_.isEmpty() && proxyPort_ > 0 && proxyPort_ <= 65535;
}

QNetworkAccessManager *VexoHttpClient::manager() {
    if (!manager_) {
        manager_ = std::make_unique<QNetworkAccessManager>();
        manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        manager_->setStrictTransportSecurityEnabled(false);
        // Environment proxies are applied only through DetectProxy and its
        // kin; the manager must not pick them up on its own.
        manager_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }
    return manager_.get();
}

// --- Inflation ---------------------------------------------------------------

bool InflateBody(const QByteArray &body, bool gzip, qint64 maxSize, QByteArray &out,
                 QString *errorText) {
    auto fail = [&](const QString &why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    if (body.isEmpty()) {
        out.clear();
        return true;
    }

    int windowBits = 15 + 16; // gzip wrapper
    if (!gzip) {
        // "deflate" is meant to be zlib-wrapped, but many servers send the
        // raw stream; the zlib header is recognisable by its check bits.
        const auto b0 = static_cast<unsigned char>(body.at(0));
        const auto b1 = body.size() > 1 ? static_cast<unsigned char>(body.at(1)) : 0u;
        const bool zlibHeader =
            body.size() > 1 && (b0 & 0x0f) == 8 && (b0 >> 4) <= 7 && ((b0 << 8) | b1) % 31 == 0;
        windowBits = zlibHeader ? 15 : -15;
    }

    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK)
        return fail(QStringLiteral("Cannot start inflating the body"));
    struct Ender {
        z_stream *zs;
        ~Ender() { inflateEnd(zs); }
    } ender{&zs};

    const auto *input = reinterpret_cast<const Bytef *>(body.constData());
    qsizetype fed = 0;
    QByteArray result;
    constexpr int kChunk = 64 * 1024;
    unsigned char chunk[kChunk];

    for (;;) {
        if (zs.avail_in == 0 && fed < body.size()) {
            const qsizetype part = std::min<qsizetype>(body.size() - fed, 1 << 30);
            zs.next_in = const_cast<Bytef *>(input + fed);
            zs.avail_in = uInt(part);
            fed += part;
        }
        zs.next_out = chunk;
        zs.avail_out = kChunk;
        const int ret = inflate(&zs, Z_NO_FLUSH);
        if (ret == Z_NEED_DICT || ret == Z_DATA_ERROR || ret == Z_MEM_ERROR ||
            ret == Z_STREAM_ERROR)
            return fail(QStringLiteral("Corrupt %1 body").arg(gzip ? "gzip" : "deflate"));

        const qsizetype produced = kChunk - qsizetype(zs.avail_out);
        if (qint64(result.size()) + produced > maxSize)
            return fail(QStringLiteral("Inflated body exceeds %1 bytes").arg(maxSize));
        result.append(reinterpret_cast<const char *>(chunk), produced);

        const bool inputLeft = zs.avail_in > 0 || fed < body.size();
        if (ret == Z_STREAM_END) {
            // A gzip body may hold several members one after the other.
            if (gzip && inputLeft) {
                if (zs.avail_in == 0) {
                    const qsizetype part = std::min<qsizetype>(body.size() - fed, 1 << 30);
                    zs.next_in = const_cast<Bytef *>(input + fed);
                    zs.avail_in = uInt(part);
                    fed += part;
                }
                if (zs.avail_in >= 2 && zs.next_in[0] == 0x1f && zs.next_in[1] == 0x8b) {
                    inflateReset(&zs);
                    continue;
                }
            }
            break; // trailing padding after the stream is ignored
        }
        if (ret == Z_BUF_ERROR || (!inputLeft && zs.avail_out != 0))
            return fail(QStringLiteral("Truncated %1 body").arg(gzip ? "gzip" : "deflate"));
    }
    out = result;
    return true;
}

// --- FetchUrl ----------------------------------------------------------------

namespace {

struct RawResponse {
    QByteArray body;
    QByteArray contentType;
};

// Decides what the body of a successful response means to the caller.
bool decodeBody(const QByteArray &contentEncoding, qint64 cap, QByteArray &body,
                QString &errorText) {
    QList<QByteArray> codings;
    for (const QByteArray &part : contentEncoding.split(',')) {
        const QByteArray coding = part.trimmed().toLower();
        if (!coding.isEmpty() && coding != "identity")
            codings.append(coding);
    }
    if (codings.isEmpty())
        return true;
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
Exchange exchangePlain(VexoHttpClient &client, const QUrl &url, const QString &proxyHost) {
    Exchange ex;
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

    // Owned by the client's manager: a handler that destroys the client
    // while we wait takes the request with it.
    QPointer<HttpWireGet> get = new HttpWireGet(options, client.manager());
    {
        QEventLoop loop;
        QObject::connect(get, &HttpWireGet::finished, &loop, &QEventLoop::quit);
        QObject::connect(get, &QObject::destroyed, &loop, &QEventLoop::quit);
        get->start();
        if (!get->isFinished())
            loop.exec();
    }
    if (!get) {
        ex.errorText = QStringLiteral("The HTTP client was closed during the download");
        return ex;
    }
    // Not finished: the application asked every event loop to end.
    get->abort();
    const HttpWireGet::Response &r = get->response();
    ex.answered = get->ok();
    ex.timedOut = get->timedOut();
    ex.tooLarge = get->tooLarge();
    ex.errorText = get->errorText();
    ex.status = r.status;
    ex.reason = r.reason;
    ex.contentType = r.header("Content-Type");
    ex.contentEncoding = r.header("Content-Encoding");
    ex.body = r.body;
    delete get.data();
    return ex;
}

// https goes through Qt's stack (which may resend a request on its own).
Exchange exchangeTls(VexoHttpClient &client, const QUrl &url, const QString &proxyHost) {
    Exchange ex;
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
    const qint64 cap = client.maxInflatedSize();
    const int deadlineMs = client.transferDeadline();

    QPointer<QNetworkReply> reply = manager->get(request);
    bool tooLarge = false;
    bool overDeadline = false;
    {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, [&overDeadline, &reply] {
            overDeadline = true;
            if (reply)
                reply->abort();
        });
        if (deadlineMs > 0)
            deadline.start(deadlineMs);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
        // An endless or huge body is cut off as it arrives instead of being
        // gathered whole in memory first.
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
                         [&tooLarge, &reply, cap](qint64 received, qint64 total) {
                             if (tooLarge || !reply || (received <= cap && total <= cap))
                                 return;
                             tooLarge = true;
                             reply->abort();
                         });
        if (!reply->isFinished())
            loop.exec();
    }
    if (!reply) {
        ex.errorText = QStringLiteral("The HTTP client was closed during the download");
        return ex;
    }
    if (overDeadline) {
        delete reply.data();
        ex.timedOut = true;
        ex.errorText = QStringLiteral("The transfer took longer than %1 ms").arg(deadlineMs);
        return ex;
    }
    if (tooLarge) {
        delete reply.data();
        ex.tooLarge = true;
        ex.errorText = QStringLiteral("Body exceeds %1 bytes").arg(cap);
        return ex;
    }
    if (!reply->isFinished()) {
        reply->abort();
        delete reply.data();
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
            QStringLiteral("Read timed out (no data for %1 ms)").arg(client.readTimeout());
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
    delete reply.data();
    return ex;
}

FetchResult fetchRaw(VexoHttpClient &client, const QString &url, RawResponse &response) {
    FetchResult result;
    const QUrl qurl(url);
    const QString scheme = qurl.scheme().toLower();
    if (!qurl.isValid() || qurl.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        result.errorText = QStringLiteral("Not an http address: %1").arg(url);
        return result;
    }

    QString proxyHost;
    if (client.hasProxy() && !ProxyBypassedFor(qurl.host())) {
        proxyHost = client.proxyHost();
        // An IPv6 literal keeps its brackets in the list form only.
        if (proxyHost.startsWith(QLatin1Char('[')) && proxyHost.endsWith(QLatin1Char(']')))
            proxyHost = proxyHost.mid(1, proxyHost.size() - 2);
    }
    const bool decompress = client.decompresses();
    const qint64 cap = client.maxInflatedSize();
    const Exchange ex = scheme == QLatin1String("http") ? exchangePlain(client, qurl, proxyHost)
                                                        : exchangeTls(client, qurl, proxyHost);
    // The client may be gone by now; its settings were taken before the wait.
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

} // namespace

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
        result.ok = false;
        result.errorText = QStringLiteral("Cannot write %1: %2").arg(file.path, why);
    }
    return result;
}

FetchResult FetchUrl(VexoHttpClient &client, const QString &url, QString &text) {
    RawResponse response;
    FetchResult result = fetchRaw(client, url, response);
    if (!result.ok)
        return result;
    QByteArray charset;
    for (const QByteArray &param : response.contentType.split(';')) {
        const QByteArray p = param.trimmed();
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

// --- System proxy ------------------------------------------------------------

namespace {

// One proxy variable reduced to "host[:port]": the scheme, any user:password@
// and any path are dropped. Proxies of other kinds (SOCKS, TLS to the proxy)
// cannot be spoken to as a plain HTTP proxy and are ignored.
QString proxyEntry(const QString &value) {
    QString v = value.trimmed();
    if (v.isEmpty())
        return {};
    const qsizetype schemeEnd = v.indexOf(QLatin1String("://"));
    if (schemeEnd >= 0) {
        if (v.left(schemeEnd).compare(QLatin1String("http"), Qt::CaseInsensitive) != 0)
            return {};
        v = v.mid(schemeEnd + 3);
    }
    const qsizetype at = v.lastIndexOf(QLatin1Char('@'));
    const qsizetype pathStart = v.indexOf(QRegularExpression(QStringLiteral("[/?#]")), at + 1);
    if (pathStart >= 0)
        v.truncate(pathStart);
    if (at >= 0)
        v = v.mid(at + 1);
    // Characters of the list syntax inside a value would change what the
    // list says.
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('=')) ||
        v.contains(QRegularExpression(QStringLiteral("\\s"))))
        return {};
    return v;
}

QString proxyVariable(const char *lower, const char *upper) {
    QString value = qEnvironmentVariable(lower);
    if (value.trimmed().isEmpty())
        value = qEnvironmentVariable(upper);
    return proxyEntry(value);
}

} // namespace

QString GetSystemProxy() {
    const QString http = proxyVariable("http_proxy", "HTTP_PROXY");
    const QString https = proxyVariable("https_proxy", "HTTPS_PROXY");
    const QString all = proxyVariable("all_proxy", "ALL_PROXY");
    if (http.isEmpty() && https.isEmpty())
        return all;
    QStringList entries;
    const QString forHttp = http.isEmpty() ? all : http;
    const QString forHttps = https.isEmpty() ? all : https;
    // An https entry alone would be read as one whole entry for http (its
    // port text is a number), so an https-only setting would send every
    // plain request to a host named "https=...". An empty http entry keeps
    // http direct.
    entries << QStringLiteral("http=") + forHttp;
    if (!forHttps.isEmpty())
        entries << QStringLiteral("https=") + forHttps;
    return entries.join(QLatin1Char(';'));
}

void ProxyForProtocolFromList(const QString &list, const QString &protocol, QString &host,
                              int &port) {
    host.clear();
    port = 0;
    if (list.isEmpty())
        return;
    QString entry = list;
    const QString key = protocol + QLatin1Char('=');
    const qsizetype keyAt = list.indexOf(key, 0, Qt::CaseSensitive);
    if (keyAt >= 0) {
        entry = list.mid(keyAt + key.size());
        const qsizetype semicolon = entry.indexOf(QLatin1Char(';'));
        if (semicolon >= 0)
            entry.truncate(semicolon);
    }
    // An IPv6 literal is written in brackets; its port follows the "]".
    qsizetype colon;
    if (entry.startsWith(QLatin1Char('['))) {
        const qsizetype close = entry.indexOf(QLatin1Char(']'));
        colon = close < 0 ? -1 : entry.indexOf(QLatin1Char(':'), close);
        if (colon != close + 1)
            return;
    } else {
        colon = entry.indexOf(QLatin1Char(':'));
    }
    if (colon < 0)
        return;
    bool ok = false;
    const int value = entry.mid(colon + 1).toInt(&ok, 10);
    port = ok ? value : 0;
    host = entry.left(colon);
}

void GetProxyForProtocol(const QString &protocol, QString &host, int &port) {
    ProxyForProtocolFromList(GetSystemProxy(), protocol, host, port);
}

namespace {

QString bareHost(QString host) {
    host = host.trimmed().toLower();
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host;
}

// One no_proxy entry without its port: "[::1]:80" and "host:80" name the
// host, while a bare IPv6 address keeps all its colons.
QString entryHost(QString entry) {
    if (entry.startsWith(QLatin1Char('['))) {
        const qsizetype close = entry.indexOf(QLatin1Char(']'));
        return close < 0 ? QString() : entry.mid(1, close - 1);
    }
    if (entry.count(QLatin1Char(':')) == 1)
        entry.truncate(entry.indexOf(QLatin1Char(':')));
    return entry;
}

} // namespace

bool ProxyBypassedFor(const QString &host, const QString &noProxyList) {
    const QString name = bareHost(host);
    if (name.isEmpty())
        return false;
    QHostAddress address;
    const bool isAddress = address.setAddress(name);
    // The bundled service lives on loopback; a proxy elsewhere cannot reach
    // it, and no proxy has any business seeing it.
    if ((isAddress && address.isLoopback()) || name == QLatin1String("localhost") ||
        name.endsWith(QLatin1String(".localhost")))
        return true;

    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    for (const QString &raw : noProxyList.split(separators, Qt::SkipEmptyParts)) {
        if (raw == QLatin1String("*"))
            return true;
        if (isAddress && raw.contains(QLatin1Char('/'))) {
            const auto subnet = QHostAddress::parseSubnet(raw);
            if (subnet.second >= 0 && address.isInSubnet(subnet))
                return true;
            continue;
        }
        QString entry = bareHost(entryHost(raw));
        while (entry.startsWith(QLatin1Char('*')) || entry.startsWith(QLatin1Char('.')))
            entry.remove(0, 1);
        if (entry.isEmpty())
            continue;
        QHostAddress entryAddress;
        if (isAddress && entryAddress.setAddress(entry)) {
            if (entryAddress.isEqual(address, QHostAddress::TolerantConversion))
                return true;
            continue;
        }
        if (name == entry || name.endsWith(QLatin1Char('.') + entry))
            return true;
    }
    return false;
}

bool ProxyBypassedFor(const QString &host) {
    QString list = qEnvironmentVariable("no_proxy");
    if (list.trimmed().isEmpty())
        list = qEnvironmentVariable("NO_PROXY");
    return ProxyBypassedFor(host, list);
}

void ApplySystemProxy(VexoHttpClient &client) {
    QString host;
    int port = 0;
    GetProxyForProtocol(QStringLiteral("http"), host, port);
    client.clearProxy();
    if (!host.isEmpty() && port != 0)
        client.setProxy(host, port);
}

void DetectProxy(VexoHttpClient &client) {
    ApplySystemProxy(client);
    if (client.hasProxy())
        WriteLog(QStringLiteral("Inf - ProxyFound: ") + client.proxyHost() + QLatin1Char(':') +
                 QString::number(client.proxyPort()));
}
