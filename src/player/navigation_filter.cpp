#include "player/navigation_filter.h"

#include "core/addresses.h"
#include "player/url_match.h"

#include <QUrl>

namespace {

bool isLikePlugin(const QString &url, const AddressTable &a) {
    const QString like = a.FacebookSiteBase() + QStringLiteral("/plugins/like.php?href=");
    for (const char *scheme : {"http%3A%2F%2F", "https%3A%2F%2F"})
        if (UrlMatch::startsWithAddress(url, like + QLatin1String(scheme)))
            return true;
    return UrlMatch::startsWithAddress(url, a.FacebookSiteBase() +
                                                QStringLiteral("/plugins/like/connect"));
}

// A channel a link names must be a name: something, and nothing that cuts
// a caption or a log line short.
bool namesSomething(const QString &argument) {
    if (argument.isEmpty())
        return false;
    for (const QChar c : argument)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

} // namespace

bool IsVeetleViewPage(const QString &url, const AddressTable &a) {
    return UrlMatch::onHostAt(url, AddressTable::hostOf(a.VeetleSiteBase()),
                              QStringLiteral("/index.php/channel/view#"));
}

bool IsTopChannelsPage(const QString &url, const AddressTable &a) {
    return UrlMatch::onHostAt(url, a.ServiceDomain(), QStringLiteral("/vexo_preview"));
}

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
    using UrlMatch::onHost;
    using UrlMatch::onHostAt;
    using UrlMatch::startsWithAddress;
    NavDecision d;
    auto silent = [&](int rule, bool cancel) {
        d.rule = rule;
        d.cancel = cancel;
        return d;
    };
    auto starts = [&](const char *text) { return url.startsWith(QLatin1String(text)); };

    if (onHostAt(url, a.FlashPlayerDomain(), QStringLiteral("/flashplayer/")))
        return silent(1, false);
    if (onHostAt(url, AddressTable::hostOf(a.ServiceBase()), QStringLiteral("/vexo_trouble.html")))
        return silent(2, false);
    if (startsWithAddress(url, a.JustinSiteBase()))
        return silent(3, true);
    if (url == QLatin1String("about:blank") || starts("about:blank#") || starts("about:blank?"))
        return silent(4, false);
    if (startsWithAddress(url, a.VeetleSiteBase() + QStringLiteral("/download.php/")))
        return silent(5, false);
    if (starts("javascript:VEETLE.Bootstrap."))
        return silent(6, false);

    // Whether the page was reached through an advertisement: that only
    // spares the ad strip a reload, so the text may sit anywhere.
    auto mentions = [&](const QString &text) { return !text.isEmpty() && url.contains(text); };
    const bool adClick = mentions(QStringLiteral("http://") + a.AdClickHost()) ||
                         mentions(QStringLiteral("https://") + a.AdClickHost());
    if (IsVeetleViewPage(url, a) ||
        onHostAt(url, a.ServiceDomain(), QStringLiteral("/vexo_preview3"))) {
        d.rule = 7;
        d.showCover = true;
        if (!adClick)
            d.adReload = NavDecision::AdReload::Veetle;
    } else if (onHost(url, a.ServiceDomain())) {
        d.rule = 8;
        if (url == a.ServiceBase() + QStringLiteral("/blank.html")) {
            d.hideWaitBoxOnly = true;
        } else {
            d.showCover = true;
            if (!mentions(a.AdClickHost()))
                d.adReload = NavDecision::AdReload::General;
        }
    } else if (starts("vexo://") || starts("veet://")) {
        const bool justin = starts("vexo://");
        d.rule = justin ? 9 : 10;
        d.cancel = true;
        d.argument = SchemeArgument(url);
        if (namesSomething(d.argument))
            d.command =
                justin ? NavDecision::Command::PlayJustin : NavDecision::Command::PlayVeetle;
    } else if (starts("page://") || starts("pagev://")) {
        const bool justin = starts("page://");
        d.rule = justin ? 11 : 12;
        d.cancel = true;
        d.command =
            justin ? NavDecision::Command::OpenJustinPage : NavDecision::Command::OpenVeetlePage;
        d.argument = SchemeArgument(url);
        d.page = SchemePage(d.argument);
    } else if (onHost(url, a.AdClickHost())) {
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
