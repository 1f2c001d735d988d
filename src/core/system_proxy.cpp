#include "core/system_proxy.h"

#include "core/http_client.h"
#include "core/log.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>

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
