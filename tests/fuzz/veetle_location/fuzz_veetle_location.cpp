// The stream-location reply of the Veetle site and the page it leads to.
#include "fuzz_support.h"

#include "core/addresses.h"
#include "veetle/veetle_playback.h"

#include <QUrl>
#include <QUrlQuery>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const AddressTable addresses;
    const QString reply = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString blank = addresses.ServiceBase() + QStringLiteral("/blank.html");
    const QString flash = addresses.ServiceBase() + QStringLiteral("/vexo_flash.php?l=");

    const QString location = VeetlePlayback::locationFromReply(reply);
    FUZZ_CHECK(location.size() <= reply.size());
    const QString target = VeetlePlayback::targetForReply(addresses, reply);
    if (reply.contains(QStringLiteral("backend failure")) || location.trimmed().isEmpty())
        FUZZ_CHECK_EQ(target, blank);
    // Anything else that is not the site's success answer, or whose location
    // did not decode cleanly, also gets the blank page; what does reach the
    // flash page is the location whole.
    FUZZ_CHECK(target == blank || target.startsWith(flash));
    if (target != blank) {
        for (const QChar c : location)
            FUZZ_CHECK(c != QChar::ReplacementCharacter && c.unicode() >= 0x20 &&
                       c.unicode() != 0x7F);
        const QUrl url(target, QUrl::StrictMode);
        FUZZ_CHECK(url.isValid());
        const QUrlQuery query(url);
        FUZZ_CHECK_EQ(query.queryItems().size(), 1);
        FUZZ_CHECK_EQ(fuzzsupport::queryValueAsServed(url, QStringLiteral("l")), location);
    }

    // A reply in the site's own form gives back the location it carries.
    QString carried = reply;
    carried.remove(QLatin1Char('"')).remove(QLatin1Char('\\'));
    QString escaped = carried;
    escaped.replace(QLatin1Char('/'), QStringLiteral("\\/"));
    const QString wellFormed = QStringLiteral("{\"success\":true,\"payload\":\"") + escaped +
                               QStringLiteral("\",\"hint\":\"x\\/y\"}");
    FUZZ_CHECK_EQ(VeetlePlayback::locationFromReply(wellFormed), carried);
    return 0;
}
