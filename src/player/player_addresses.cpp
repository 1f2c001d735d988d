#include "player/player_addresses.h"

#include "core/addresses.h"
#include "player/url_match.h"

#include <QUrl>

namespace PlayerAddresses {

namespace {
QString queryValue(const QString &text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
} // namespace

QString embedPage(const AddressTable &addresses, int width, int height, const QString &channel) {
    return addresses.ServiceBase() + QStringLiteral("/tv_vexo.php?h=") + QString::number(height) +
           QStringLiteral("&w=") + QString::number(width) + QStringLiteral("&name=") +
           queryValue(channel);
}

QString blankPage(const AddressTable &addresses) {
    return addresses.ServiceBase() + QStringLiteral("/blank.html");
}

QString emptyChatPage(const AddressTable &addresses) {
    return addresses.ServiceBase() + QStringLiteral("/blank2.html");
}

QString chatPage(const AddressTable &addresses, const QString &channel) {
    return addresses.JustinSiteBase() + QStringLiteral("/chat/embed?channel=") +
           queryValue(channel) +
           QStringLiteral(
               "&hide_chat=myspace,facebook&default_chat=dud&popout_chat=true&over18=true");
}

QString shareText(const AddressTable &addresses, const QString &watching, const QString &line) {
    return watching + QLatin1Char(' ') + line + QStringLiteral(" with Vexo Player, ") +
           addresses.ProductHomeUrl();
}

bool chatNavigationAllowed(const AddressTable &addresses, const QString &url) {
    return UrlMatch::startsWithAddress(url, addresses.JustinSiteBase() +
                                                QStringLiteral("/chat/embed?channel=")) ||
           UrlMatch::startsWithAddress(url, emptyChatPage(addresses));
}

} // namespace PlayerAddresses
