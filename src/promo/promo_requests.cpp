#include "promo/promo_requests.h"

#include "core/addresses.h"
#include "player/url_match.h"

#include <QUrl>

namespace Promo {

namespace {
QString enc(const QString &value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

QString ShortenTitle(const QString &title) {
    if (title.size() < 20)
        return title;
    // Half a surrogate pair would reach the preview page as a "?".
    qsizetype cut = 20;
    // The size test comes first because a title of exactly 20 units has nothing at index 20 to
    // look at.
    if (cut < title.size() && title.at(cut - 1).isHighSurrogate() && title.at(cut).isLowSurrogate())
        --cut;
    return title.left(cut) + QStringLiteral("...");
}

TopPagePlan PlanTopPage(int count, int page) {
    TopPagePlan plan;
    // The page comes from a link's text ("page://N"): any int. In 64 bits,
    // 8 * page can't wrap into a page that seems to open far outside the list.
    const qint64 end = 8 * qint64(page);
    // Only full pages open: with 20 channels, page 2 ends at 16 and opens with first 8 and next 0,
    // while page 3 would need 24. Past this test end is at most count, so narrowing it back to int
    // loses nothing.
    if (page < 1 || count < end)
        return plan;
    plan.opens = true;
    plan.first = int(end - 8);
    plan.previous = page - 1;
    plan.next = count >= end + 8 ? page + 1 : 0;
    plan.number = count >= 16 ? page : 0;
    return plan;
}

int FirstPreviewType(int count) {
    if (count >= 8)
        return 9;
    if (count >= 6)
        return 6;
    if (count >= 3)
        return 3;
    return 0;
}

QString PreviewAddress(const QString &serviceBase, bool veetle, int type,
                       const QList<PreviewChannel> &channels, const QString &category,
                       const TopPagePlan &plan) {
    // Types 6 and 3 are also their channel counts; type 9 carries 8.
    const int count = type == 9 ? 8 : type;
    QString q = QStringLiteral("type=") + QString::number(type);
    if (type == 9)
        q += QStringLiteral("&p=%1&n=%2&pg=%3").arg(plan.previous).arg(plan.next).arg(plan.number);
    // Indexes start at 0 and plan.first is not added, so the caller passes the channels of this
    // page alone. value() gives an empty channel past the end, so a short list leaves empty
    // values. Each arg() runs before the encoded text is appended, so its percent signs are not
    // taken for place markers.
    for (int k = 0; k < count; ++k)
        q += QStringLiteral("&e%1=").arg(k + 1) + enc(channels.value(k).id);
    if (veetle)
        for (int k = 0; k < count; ++k)
            q += QStringLiteral("&p%1=").arg(k + 1) + enc(channels.value(k).logo);
    q += QStringLiteral("&categ=") + enc(category);
    // Shortening comes before encoding, so the cut can't split a percent escape.
    for (int k = 0; k < count; ++k)
        q += QStringLiteral("&d%1=").arg(k + 1) + enc(ShortenTitle(channels.value(k).title));
    return serviceBase +
           (veetle ? QStringLiteral("/vexo_preview3.php?")
                   : QStringLiteral("/vexo_preview2.php?")) +
           q;
}

QString AdPageFor(const QString &adPageUrl, bool veetle, int coverWidth) {
    const bool wide = coverWidth >= 741;
    const QString name =
        veetle ? (wide ? QStringLiteral("vexo_ad3.html") : QStringLiteral("vexo_ad2.html"))
               : (wide ? QStringLiteral("vexo_ad1.html") : QStringLiteral("vexo_ad.html"));
    const qsizetype slash = adPageUrl.lastIndexOf(QLatin1Char('/'));
    // Without a slash the bare file name is returned.
    return (slash < 0 ? QString() : adPageUrl.left(slash + 1)) + name;
}

QString ShareAddress(ShareSite site, const AddressTable &a, const QString &shareText) {
    const QString home = a.ProductHomeUrl();
    switch (site) {
    case ShareSite::Facebook:
        return a.FacebookSiteBase() + QStringLiteral("/share.php?u=") + home +
               QStringLiteral("&t=") + enc(shareText);
    case ShareSite::Twitter:
        return a.value(QStringLiteral("TwitterSiteBase")) + QStringLiteral("/home?status=") +
               enc(shareText);
    case ShareSite::Digg:
        return a.value(QStringLiteral("DiggSiteBase")) + QStringLiteral("/submit?url=") + home +
               QStringLiteral("&title=") + enc(shareText);
    case ShareSite::StumbleUpon:
        return a.value(QStringLiteral("StumbleUponSiteBase")) + QStringLiteral("/submit?url=") +
               home + QStringLiteral("&title=") + enc(shareText);
    }
    return {};
}

AdStripStep DecideAdStripNavigation(const QString &url, const QString &adClickHost) {
    // Its own blank page, and the blank and inline frames of an ad.
    if (url == QLatin1String("about:blank") || url.startsWith(QLatin1String("about:blank#")) ||
        url.startsWith(QLatin1String("about:blank?")) || url == QLatin1String("about:srcdoc"))
        return AdStripStep::Follow;
    // Read strictly, as the browser reads it: a scheme hidden behind white
    // space or a backslash is no web address.
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() || url != url.trimmed() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return AdStripStep::Refuse;
    if (UrlMatch::onHost(url, adClickHost))
        return AdStripStep::OpenInBrowser;
    return AdStripStep::Follow;
}

} // namespace Promo
