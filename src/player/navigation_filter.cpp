#include "player/navigation_filter.h"

#include "core/addresses.h"

#include <QUrl>

namespace {

bool isLikePlugin(const QString &url, const AddressTable &a) {
    const QString like = a.FacebookSiteBase() + QStringLiteral("/plugins/like.php?href=");
    for (const char *scheme : {"http%3A%2F%2F", "https%3A%2F%2F"})
        if (url.contains(like + QLatin1String(scheme), Qt::CaseSensitive))
            return true;
    return url.contains(a.FacebookSiteBase() + QStringLiteral("/plugins/like/connect"));
}

} // namespace

QString SchemeArgument(const QString &url) {
    QString rest = url.mid(6);
    rest.remove(QLatin1Char('/'));
    return QUrl::fromPercentEncoding(rest.toUtf8());
}

int SchemePage(const QString &argument) {
    bool ok = false;
    const int page = argument.toInt(&ok, 10);
    return ok ? page : 1;
}

NavDecision DecideNavigation(const QString &url, const AddressTable &a) {
    NavDecision d;
    auto silent = [&](int rule, bool cancel) {
        d.rule = rule;
        d.cancel = cancel;
        return d;
    };
    auto has = [&](const QString &text) { return !text.isEmpty() && url.contains(text); };

    if (has(a.FlashPlayerDomain() + QStringLiteral("/flashplayer/")))
        return silent(1, false);
    if (has(AddressTable::hostOf(a.ServiceBase()) + QStringLiteral("/vexo_trouble.html")))
        return silent(2, false);
    if (has(a.JustinSiteBase()))
        return silent(3, true);
    if (has(QStringLiteral("about:blank")))
        return silent(4, false);
    if (has(a.VeetleSiteBase() + QStringLiteral("/download.php/")))
        return silent(5, false);
    if (has(QStringLiteral("javascript:VEETLE.Bootstrap.")))
        return silent(6, false);

    const bool adClick = has(QStringLiteral("http://") + a.AdClickHost()) ||
                         has(QStringLiteral("https://") + a.AdClickHost());
    if (has(AddressTable::hostOf(a.VeetleSiteBase()) +
            QStringLiteral("/index.php/channel/view#")) ||
        has(a.ServiceDomain() + QStringLiteral("/vexo_preview3"))) {
        d.rule = 7;
        d.showCover = true;
        if (!adClick)
            d.adReload = NavDecision::AdReload::Veetle;
    } else if (has(a.ServiceDomain())) {
        d.rule = 8;
        if (url == a.ServiceBase() + QStringLiteral("/blank.html")) {
            d.hideWaitBoxOnly = true;
        } else {
            d.showCover = true;
            if (!has(a.AdClickHost()))
                d.adReload = NavDecision::AdReload::General;
        }
    } else if (url.contains(QStringLiteral("vexo://"))) {
        d.rule = 9;
        d.cancel = true;
        d.command = NavDecision::Command::PlayJustin;
        d.argument = SchemeArgument(url);
    } else if (url.contains(QStringLiteral("veet://"))) {
        d.rule = 10;
        d.cancel = true;
        d.command = NavDecision::Command::PlayVeetle;
        d.argument = SchemeArgument(url);
    } else if (url.contains(QStringLiteral("page://"))) {
        d.rule = 11;
        d.cancel = true;
        d.command = NavDecision::Command::OpenJustinPage;
        d.argument = SchemeArgument(url);
        d.page = SchemePage(d.argument);
    } else if (url.contains(QStringLiteral("pagev://"))) {
        d.rule = 12;
        d.cancel = true;
        d.command = NavDecision::Command::OpenVeetlePage;
        d.argument = SchemeArgument(url);
        d.page = SchemePage(d.argument);
    } else if (has(a.AdClickHost())) {
        d.rule = 13;
        d.cancel = true;
        d.command = NavDecision::Command::AdClick;
    } else {
        d.rule = 14;
        d.cancel = true;
    }

    // The like button lives in a frame of the pages and must load.
    if (d.cancel && isLikePlugin(url, a))
        d.cancel = false;
    d.logLine = (d.cancel ? QStringLiteral("true ") : QStringLiteral("false ")) + url;
    return d;
}
