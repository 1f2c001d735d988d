#include "core/http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>

#include <utility>

namespace {

// Never reaches a server: every caller sets its own agent before fetching.
const char kDefaultUserAgent[] = "Mozilla/3.0 (compatible; Tamsel Vexo Player)";

bool isHeaderSafe(const QByteArray &bytes) {
    return !bytes.contains('\r') && !bytes.contains('\n') && !bytes.contains('\0');
}

} // namespace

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

// Defaulted here and not in the header, where QNetworkAccessManager is only declared: destroying
// the unique_ptr needs the complete type.
VexoHttpClient::~VexoHttpClient() = default;
VexoHttpClient::VexoHttpClient(VexoHttpClient &&) noexcept = default;
VexoHttpClient &VexoHttpClient::operator=(VexoHttpClient &&) noexcept = default;

// A client that does not decompress asks for identity, since fetchRaw hands its bodies on
// undecoded.
QByteArray VexoHttpClient::acceptEncoding() const {
    return decompress_ ? QByteArrayLiteral("deflate, gzip, identity")
                       : QByteArrayLiteral("identity");
}

// A refused agent leaves the old one without notice, unlike setRequestHeader, which reports it.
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

// The fetch code casts the port to quint16, where 65616 would turn into 80.
bool VexoHttpClient::hasProxy() const {
    // A port outside the TCP range would otherwise be truncated into some
    // other, unrelated port.
    return !proxyHost_.isEmpty() && proxyPort_ > 0 && proxyPort_ <= 65535;
}

// Built on first use and then kept, so cookies last from fetch to fetch. Manual redirects let a
// 3xx come back as the answer, and with strict transport security off, an http address is not
// changed to https by an earlier reply. The https path sets the proxy anew for each fetch.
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
