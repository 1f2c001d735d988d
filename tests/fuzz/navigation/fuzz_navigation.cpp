// The player view's navigation filter on any address a page can ask for,
// and the application-scheme links the service writes.
#include "fuzz_support.h"

#include "core/addresses.h"
#include "player/navigation_filter.h"

#include <QUrl>

using Command = NavDecision::Command;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const AddressTable addresses;
    const QString url = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const NavDecision d = DecideNavigation(url, addresses);
    FUZZ_CHECK(d.rule >= 1 && d.rule <= 14);
    // The first six rules are silent; every other decision is logged with the address.
    FUZZ_CHECK_EQ(d.logLine,
                  d.rule <= 6
                      ? QString()
                      : (d.cancel ? QStringLiteral("true ") : QStringLiteral("false ")) + url);
    static const Command kCommandOfRule[15] = {
        Command::None,           Command::None,       Command::None,       Command::None,
        Command::None,           Command::None,       Command::None,       Command::None,
        Command::None,           Command::PlayJustin, Command::PlayVeetle, Command::OpenJustinPage,
        Command::OpenVeetlePage, Command::AdClick,    Command::None};
    // A link that names no channel, or one with a control character in it,
    // runs nothing.
    bool names = d.rule == 9 || d.rule == 10;
    if (names) {
        names = !d.argument.isEmpty();
        for (const QChar c : d.argument)
            names = names && c.category() != QChar::Other_Control;
    }
    FUZZ_CHECK(d.command ==
               ((d.rule == 9 || d.rule == 10) && !names ? Command::None : kCommandOfRule[d.rule]));
    // A command only where the address starts with its scheme; the service's
    // own pages only on the service's host.
    static const char *const kSchemeOfRule[4] = {"vexo://", "veet://", "page://", "pagev://"};
    if (d.rule >= 9 && d.rule <= 12)
        FUZZ_CHECK(url.startsWith(QLatin1String(kSchemeOfRule[d.rule - 9])));
    if (d.rule == 8)
        FUZZ_CHECK_EQ(QUrl(url, QUrl::StrictMode).host(), QUrl(addresses.ServiceBase()).host());
    if (d.rule >= 9 && d.rule <= 12)
        FUZZ_CHECK_EQ(d.argument, SchemeArgument(url));
    else
        FUZZ_CHECK(d.argument.isEmpty());
    FUZZ_CHECK_EQ(d.page, d.rule == 11 || d.rule == 12 ? SchemePage(d.argument) : 0);
    if (d.rule <= 6)
        FUZZ_CHECK(!d.showCover && d.adReload == NavDecision::AdReload::None);
    if (d.rule >= 9)
        FUZZ_CHECK(!d.showCover && !d.hideWaitBoxOnly && d.adReload == NavDecision::AdReload::None);
    FUZZ_CHECK(!d.hideWaitBoxOnly ||
               url == addresses.ServiceBase() + QStringLiteral("/blank.html"));
    // Application links are always stopped, unless the like button is in them.
    if (d.command != Command::None && !url.contains(QStringLiteral("/plugins/like")))
        FUZZ_CHECK(d.cancel);

    // The service writes a channel name percent-encoded behind the scheme:
    // any name comes back whole.
    const QString name = url;
    for (const char *scheme : {"vexo://", "veet://", "page://", "pagev://"}) {
        const QString link =
            QLatin1String(scheme) + QString::fromLatin1(QUrl::toPercentEncoding(name));
        FUZZ_CHECK_EQ(SchemeArgument(link), name);
    }
    bool isNumber = false;
    const int n = name.toInt(&isNumber, 10);
    FUZZ_CHECK_EQ(SchemePage(name), isNumber ? n : 1);
    return 0;
}
