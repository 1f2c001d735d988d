/*
 * Compares web addresses by their parsed parts instead of as raw text, so a host name inside a
 * path or query does not count as the host. Each address goes through strictly() first, whose
 * empty result matches nothing.
 */
#include "player/url_match.h"

#include <QUrl>

namespace UrlMatch {

namespace {

bool isWeb(const QUrl &url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

int effectivePort(const QUrl &url) {
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

QUrl strictly(const QString &text) {
    // QUrl tolerates a backslash where browsers read a slash; such an address
    // could name one host to us and another to the engine.
    if (text.isEmpty() || text.contains(QLatin1Char('\\')))
        return {};
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

QString afterAuthority(const QUrl &url) {
    return url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded);
}

} // namespace

bool onHost(const QString &url, const QString &host) {
    if (host.isEmpty())
        return false;
    const QUrl u = strictly(url);
    const QUrl site = strictly(QStringLiteral("http://") + host);
    if (!isWeb(u) || site.host().isEmpty() || u.host() != site.host())
        return false;
    // A host given without a port accepts any port. With "example.com:80", an http address that
    // names no port matches too, as it counts as 80.
    return site.port() == -1 || effectivePort(u) == site.port();
}

bool onHostAt(const QString &url, const QString &host, const QString &rest) {
    return onHost(url, host) && afterAuthority(strictly(url)).startsWith(rest);
}

bool startsWithAddress(const QString &url, const QString &prefix) {
    const QUrl u = strictly(url);
    const QUrl p = strictly(prefix);
    if (u.isEmpty() || p.isEmpty() || p.host().isEmpty())
        return false;
    return u.scheme() == p.scheme() && u.host() == p.host() &&
           effectivePort(u) == effectivePort(p) && afterAuthority(u).startsWith(afterAuthority(p));
}

} // namespace UrlMatch
