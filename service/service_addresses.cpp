/*
 * Turns a listening address and one port per role into the URLs and host:port strings that name
 * the roles, and into the player's settings text. The constructor settles the host text once;
 * authority() joins it with a port, base() adds the scheme, and the page addresses and iniText()
 * build on these. portsClash() needs only the bare ports, so it can be asked before an object is
 * built.
 */
#include "service_addresses.h"

namespace vexosvc {

const char *roleName(int role) {
    static const char *names[RoleCount] = {"service",     "ads",    "adclick",     "justin-api",
                                           "justin-site", "veetle", "flashplayer", "facebook"};
    // The bounds test comes first, so -1 or RoleCount gives "?" instead of a read outside the
    // table.
    return role >= 0 && role < RoleCount ? names[role] : "?";
}

ServiceAddresses::ServiceAddresses(const QHostAddress &bound,
                                   const std::array<quint16, RoleCount> &ports)
    : ports_(ports) {
    QHostAddress named = bound;
    if (bound == QHostAddress::AnyIPv4 || bound == QHostAddress::Any)
        named = QHostAddress(QHostAddress::LocalHost);
    else if (bound == QHostAddress::AnyIPv6)
        named = QHostAddress(QHostAddress::LocalHostIPv6);
    const QString text = named.toString();
    // An IPv6 literal needs brackets, or its own colons would run into the one before the port:
    // ::1 with port 4000 becomes [::1]:4000.
    host_ = named.protocol() == QAbstractSocket::IPv6Protocol
                ? QLatin1Char('[') + text + QLatin1Char(']')
                : text;
}

ServiceAddresses ServiceAddresses::consecutive(const QHostAddress &bound, quint16 firstPort) {
    std::array<quint16, RoleCount> ports{};
    // The cast wraps above 65535, so with eight roles firstPort may be at most 65528.
    for (int i = 0; i < RoleCount; ++i)
        ports[i] = quint16(firstPort + i);
    return ServiceAddresses(bound, ports);
}

QString ServiceAddresses::authority(int role) const {
    return host_ + QLatin1Char(':') + QString::number(ports_[role]);
}

QString ServiceAddresses::base(int role) const {
    return QStringLiteral("http://") + authority(role);
}

QString ServiceAddresses::adPageUrl(int page) const {
    // The player recognises advertisement pages by ".com/vexo_ad" in their
    // address; on loopback the path carries the ".com".
    const QString name =
        page == 0 ? QStringLiteral("vexo_ad.html") : QStringLiteral("vexo_ad%1.html").arg(page);
    return base(AdHostRole) + QStringLiteral("/ads.vexo.com/") + name;
}

QByteArray ServiceAddresses::iniText() const {
    // The Twitter, Digg and StumbleUpon entries share the Facebook role's port and are told apart
    // by path alone.
    const QList<QPair<const char *, QString>> lines = {
        {"ServiceBase", base(ProductRole)},
        {"ServiceDomain", authority(ProductRole)},
        {"ProductHomeUrl", base(ProductRole) + QLatin1Char('/')},
        {"AdPageUrl", adPageUrl(0)},
        {"FacebookPageUrl", base(FacebookRole) + QStringLiteral("/tamselvexoplayer")},
        {"JustinApiBase", base(JustinApiRole)},
        {"JustinSiteBase", base(JustinSiteRole)},
        {"JustinDomain", authority(JustinSiteRole)},
        {"VeetleSiteBase", base(VeetleSiteRole)},
        {"FlashPlayerDomain", authority(FlashPlayerRole)},
        {"AdClickHost", authority(AdClickRole)},
        {"FacebookSiteBase", base(FacebookRole)},
        {"TwitterSiteBase", base(FacebookRole) + QStringLiteral("/twitter")},
        {"DiggSiteBase", base(FacebookRole) + QStringLiteral("/digg")},
        {"StumbleUponSiteBase", base(FacebookRole) + QStringLiteral("/stumbleupon")},
        {"ForumUrl", base(ProductRole) + QStringLiteral("/forum.html")},
    };
    QByteArray out = "[Addresses]\n";
    for (const auto &l : lines)
        out += QByteArray(l.first) + '=' + l.second.toUtf8() + '\n';
    return out;
}

bool ServiceAddresses::portsClash(const std::array<quint16, RoleCount> &ports) {
    for (int i = 0; i < RoleCount; ++i)
        for (int j = 0; j < RoleCount; ++j) {
            if (i == j)
                continue;
            if (ports[i] == ports[j])
                return true;
            const QString a = QString::number(ports[i]);
            const QString b = QString::number(ports[j]);
            // A prefix test is enough because the same host and colon precede every port: ":4000"
            // is found in ":40001", but ":4001" is not in ":14001". Both orders of a pair get
            // tested, as i and j each run over all roles.
            if (b.startsWith(a))
                return true;
        }
    return false;
}

} // namespace vexosvc
