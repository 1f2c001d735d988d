#include "veetle/veetle_playback.h"

#include "core/addresses.h"

#include <QUrl>

namespace VeetlePlayback {

namespace {
const QString kPrefix = QStringLiteral("{\"success\":true,\"payload\":\"");
const QString kClosing = QStringLiteral("\"}");
const QString kSeparator = QStringLiteral("\",\"");
} // namespace

QString viewPage(const AddressTable &a, const QString &channelId) {
    return a.VeetleSiteBase() + QStringLiteral("/index.php/channel/view#") + channelId;
}

QString streamLocationRequest(const AddressTable &a, const QString &channelId,
                              const QString &host) {
    return a.VeetleSiteBase() + QStringLiteral("/index.php/channel/ajaxStreamLocation/") +
           channelId + QStringLiteral("/flash/") + host;
}

QString locationFromReply(const QString &reply) {
    QString text = reply;
    text.remove(kPrefix);
    text.remove(kClosing);
    text.replace(QStringLiteral("\\/"), QStringLiteral("/"));
    const qsizetype separator = text.indexOf(kSeparator);
    return separator < 0 ? text : text.left(separator);
}

QString blankPage(const AddressTable &a) {
    return a.ServiceBase() + QStringLiteral("/blank.html");
}

QString targetForReply(const AddressTable &a, const QString &reply) {
    const QString blank = blankPage(a);
    if (reply.contains(QStringLiteral("backend failure")))
        return blank;
    // Only the site's success answer names a stream; a cut or foreign reply
    // would be handed to the flash page as an address.
    const QString trimmed = reply.trimmed();
    if (!trimmed.startsWith(kPrefix) ||
        (!trimmed.endsWith(kClosing) && trimmed.indexOf(kSeparator, kPrefix.size()) < 0))
        return blank;
    const QString location = locationFromReply(reply);
    if (location.trimmed().isEmpty())
        return blank; // nothing to play: an empty reply or a failed request
    // Bytes that did not decode, or control characters, are no address.
    for (const QChar c : location)
        if (c == QChar::ReplacementCharacter || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return blank;
    return a.ServiceBase() + QStringLiteral("/vexo_flash.php?l=") +
           QString::fromLatin1(QUrl::toPercentEncoding(location));
}

} // namespace VeetlePlayback
