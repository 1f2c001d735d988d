#pragma once

#include <QList>
#include <QString>

class AddressTable;

// The Top Channels preview requests, the advertisement page choice and the
// share addresses: what the promotion room sends, as pure functions.
namespace Promo {

// A title of 20 characters or more: its first 20 and "..." (19 when the
// 20th would be the first half of a surrogate pair).
QString ShortenTitle(const QString &title);

// One channel of a preview page.
struct PreviewChannel {
    QString id;    // Justin.tv name or Veetle channelId
    QString logo;  // Veetle only
    QString title; // the list line
};

// Page m (1 for the first) of the paged preview of a list of `count`.
struct TopPagePlan {
    bool opens = false;                     // false when page m would not be full
    int first = 0;                          // the page's first record
    int previous = 0, next = 0, number = 0; // the "p", "n" and "pg" values
};
TopPagePlan PlanTopPage(int count, int page);

// The preview a list of `count` opens first: 9 (paged, from 8 channels), 6
// (6 or 7), 3 (3 to 5), 0 (fewer: nothing).
int FirstPreviewType(int count);

// The preview address: type 9 with `plan`'s paging and the 8 channels, or
// type 6 or 3 with that many. Keys in their fixed order; every value
// percent-encoded as an RFC 3986 query value.
QString PreviewAddress(const QString &serviceBase, bool veetle, int type,
                       const QList<PreviewChannel> &channels, const QString &category,
                       const TopPagePlan &plan = {});

// The advertisement page for a reload: beside `adPageUrl` ("vexo_ad.html"),
// the wide form from a cover 741 pixels wide, the Veetle forms for Veetle.
QString AdPageFor(const QString &adPageUrl, bool veetle, int coverWidth);

// What the advertisement strip does with a navigation. It keeps to web
// pages (http, https) and its own blank page: anything else (the
// application's schemes, javascript:, file:, mailto:, smb:, ...) is refused
// and leaves the strip as it is. A click on an advertisement (a web address
// on `adClickHost`) opens the sponsor's page in the user's browser, where it
// has room, and leaves the strip too.
enum class AdStripStep { Follow, OpenInBrowser, Refuse };
AdStripStep DecideAdStripNavigation(const QString &url, const QString &adClickHost);

enum class ShareSite { Facebook, Twitter, Digg, StumbleUpon };
// The share page of `site` for `shareText` (percent-encoded); the product's
// home address goes in unchanged.
QString ShareAddress(ShareSite site, const AddressTable &addresses, const QString &shareText);

} // namespace Promo
