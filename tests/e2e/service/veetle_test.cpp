// The Veetle simulator: the listing as a lenient reader meets it, the stream
// location replies as the player cuts them apart, and the pages behind them.
#include "service_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

using namespace svctest;

namespace {

// The first complete JSON value of a document and what follows it.
struct Listing {
    QJsonArray entries;
    QByteArray trailing;
    // Set by any parse error, while entries and trailing are filled only when the error is text
    // after a complete value.
    bool strictParseFailed = false;
};

// Parses twice: the strict pass finds where the first value ends, the second reads just that part.
// For "[1];x" the offset is 3, so "[1]" is parsed and ";x" becomes trailing. A body that is valid
// JSON throughout, or broken inside the array, gives no entries.
Listing readListing(const QByteArray &body) {
    Listing l;
    QJsonParseError strict{};
    QJsonDocument::fromJson(body, &strict);
    l.strictParseFailed = strict.error != QJsonParseError::NoError;
    if (strict.error == QJsonParseError::GarbageAtEnd) {
        l.entries = QJsonDocument::fromJson(body.left(strict.offset)).array();
        l.trailing = body.mid(strict.offset);
    }
    return l;
}

// The player's cut of a stream-location reply.
QString cutLocation(QString reply) {
    reply.remove(QStringLiteral("{\"success\":true,\"payload\":\""));
    reply.remove(QStringLiteral("\"}"));
    reply.replace(QStringLiteral("\\/"), QStringLiteral("/"));
    const qsizetype sep = reply.indexOf(QStringLiteral("\",\""));
    return sep < 0 ? QString() : reply.left(sep);
}

} // namespace

// Adds the listing to the shared service fixture. Each call of listing() fetches it again, and any
// status but 200 gives an empty Listing, so callers assert on the entries before they use them.
class VeetleTest : public BuiltinService {
protected:
    static Listing listing() {
        const HttpResult r = httpGet(
            at(QStringLiteral("VeetleSiteBase"), QStringLiteral("/channel-listing-cross-site.js")));
        return r.status == 200 ? readListing(r.body) : Listing();
    }
};

TEST_F(VeetleTest, ListingIsOneArrayFollowedByScriptText) {
    const HttpResult r = httpGet(
        at(QStringLiteral("VeetleSiteBase"), QStringLiteral("/channel-listing-cross-site.js")));
    ASSERT_EQ(r.status, 200);
    ASSERT_TRUE(r.body.startsWith('['));
    const Listing l = readListing(r.body);
    EXPECT_TRUE(l.strictParseFailed) << "a reader that does not stop after the array must fail";
    EXPECT_GE(l.entries.size(), 200);
    EXPECT_FALSE(l.trailing.trimmed().isEmpty());
}

TEST_F(VeetleTest, EntriesHoldEveryMemberWithTheVarietyOfTheRealSite) {
    const Listing l = listing();
    ASSERT_FALSE(l.entries.isEmpty());
    // The sets and flags collect over the whole listing and are judged after the loop. One entry
    // is enough to turn a flag on, and a member name has to occur in only one entry to be in the
    // set.
    QSet<QString> ids, members, categories;
    bool numericCategory = false, textCategory = false, noLogo = false, logoWithoutSm = false,
         noFlash = false, flashAsText = false, flashFalse = false, longTitle = false,
         foreignTitle = false, hugeViews = false, noDescription = false, noBitrate = false;
    for (const QJsonValue &v : l.entries) {
        ASSERT_TRUE(v.isObject());
        const QJsonObject o = v.toObject();
        // toString() gives an empty string for a missing member and for one that is not a string,
        // so the next check rejects both.
        const QString id = o.value(QLatin1String("channelId")).toString();
        EXPECT_FALSE(id.isEmpty());
        EXPECT_LE(id.size(), 20);
        ids.insert(id);
        for (const QString &k : o.keys())
            members.insert(k);
        const QJsonValue cat = o.value(QLatin1String("categoryId"));
        numericCategory |= cat.isDouble();
        textCategory |= cat.isString();
        // Brings both spellings to text, so a category sent as the number 10 and one sent as "10"
        // count as the same.
        categories.insert(cat.isDouble() ? QString::number(cat.toInt()) : cat.toString());
        noLogo |= !o.contains(QLatin1String("logo"));
        // Entries without a logo are left out here; they belong to noLogo. The two flags stand for
        // different cases that a reader has to survive.
        logoWithoutSm |= o.contains(QLatin1String("logo")) &&
                         !o.value(QLatin1String("logo")).toObject().contains(QLatin1String("sm"));
        // Three separate cases: member absent, member a string, member the boolean false. An
        // absent member reads as undefined, which is neither a string nor equal to false, so it
        // sets only the first flag.
        noFlash |= !o.contains(QLatin1String("flashEnabled"));
        flashAsText |= o.value(QLatin1String("flashEnabled")).isString();
        flashFalse |= o.value(QLatin1String("flashEnabled")) == QJsonValue(false);
        const QString title = o.value(QLatin1String("title")).toString();
        longTitle |= title.size() > 100;
        foreignTitle |=
            std::any_of(title.begin(), title.end(), [](QChar c) { return c.unicode() > 0x7f; });
        // 2147483647 is the largest signed 32-bit integer, so at least one count must not fit an
        // int. It is read as a double because toInt() would fall back to 0 for such a value.
        hugeViews |= o.value(QLatin1String("numberOfViews")).toDouble() > 2147483647.0;
        noDescription |= !o.contains(QLatin1String("description"));
        noBitrate |= !o.contains(QLatin1String("bitrate"));
    }
    // The set drops duplicates: ids a, b, a would give 2 against 3 entries.
    EXPECT_EQ(ids.size(), l.entries.size()) << "channel ids must be unique";
    for (const char *m :
         {"isPublic", "Host", "channelId", "categoryId", "title", "description", "signalQuality",
          "creationTime", "numberOfViews", "startTime", "homeChannelHost", "chost", "bitrate",
          "popularityIndex", "broadcastStartedTime", "flashEnabled", "logo"})
        EXPECT_TRUE(members.contains(QLatin1String(m))) << m;
    for (const char *c : {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "110"}) {
        EXPECT_TRUE(categories.contains(QLatin1String(c))) << c;
    }
    EXPECT_TRUE(numericCategory && textCategory);
    EXPECT_TRUE(noLogo && logoWithoutSm);
    EXPECT_TRUE(noFlash && flashAsText && flashFalse);
    EXPECT_TRUE(longTitle && foreignTitle);
    EXPECT_TRUE(hugeViews && noDescription && noBitrate);
}

TEST_F(VeetleTest, StreamLocationRepliesHaveTheShapesThePlayerCutsApart) {
    const Listing l = listing();
    // The loop below indexes the first 20 entries without further checks.
    ASSERT_GE(l.entries.size(), 20);
    const QString site = at(QStringLiteral("VeetleSiteBase"));
    const QString prefix = QStringLiteral("{\"success\":true,\"payload\":\"");
    // Pins the exact wrapper text: 16 characters for {"success":true, then 10 for "payload": and 1
    // for the opening quote make 27. A space added after a colon or comma would already break this
    // form.
    ASSERT_EQ(prefix.size(), 27);
    int failures = 0, played = 0;
    for (int i = 0; i < 20; ++i) {
        const QJsonObject o = l.entries[i].toObject();
        const QString id = o.value(QLatin1String("channelId")).toString();
        const QString host = o.value(QLatin1String("Host")).toString();
        const HttpResult r =
            httpGet(site + QStringLiteral("/index.php/channel/ajaxStreamLocation/") + id +
                    QStringLiteral("/flash/") + host);
        ASSERT_EQ(r.status, 200);
        const QString reply = QString::fromUtf8(r.body);
        // A failure also arrives with status 200, so it can be told only by its text. It has no
        // location to cut and is counted and skipped.
        if (reply.contains(QLatin1String("backend failure"))) {
            ++failures;
            continue;
        }
        ++played;
        EXPECT_TRUE(reply.startsWith(prefix)) << reply.toStdString();
        EXPECT_FALSE(reply.contains(QStringLiteral("http://"))) << "slashes must be escaped";
        const QString location = cutLocation(reply);
        EXPECT_EQ(location, site + QStringLiteral("/stream/") + id + QStringLiteral(".flv"));

        // The product's flash page names the channel behind that location.
        const HttpResult page =
            httpGet(at(QStringLiteral("ServiceBase"), QStringLiteral("/vexo_flash.php?l=")) +
                    QString::fromLatin1(QUrl::toPercentEncoding(location)));
        EXPECT_EQ(page.status, 200);
        EXPECT_TRUE(page.body.contains(id.toUtf8()));
    }
    // Both kinds of reply must turn up among the first 20 channels, so a smaller loop or a
    // reordered listing can make these fail.
    EXPECT_GT(failures, 0);
    EXPECT_GT(played, 0);

    const HttpResult unknown = httpGet(
        site + QStringLiteral("/index.php/channel/ajaxStreamLocation/nosuchchannel/flash/x"));
    EXPECT_TRUE(unknown.body.contains("backend failure"));
    // This path stops after the id, without the /flash/ part and the host, and is refused as a
    // path; an unknown id in a complete path gets a failure reply instead.
    EXPECT_EQ(httpGet(site + QStringLiteral("/index.php/channel/ajaxStreamLocation/abc")).status,
              404);
}

TEST_F(VeetleTest, ViewPageChannelInfoLogosAndDownloadPagesAnswer) {
    const Listing l = listing();
    ASSERT_FALSE(l.entries.isEmpty());
    const QString site = at(QStringLiteral("VeetleSiteBase"));
    // The listing has entries with no logo or with a logo lacking "sm", so the first entry that
    // has one is searched for instead of taking entry 0.
    QJsonObject withLogo;
    for (const QJsonValue &v : l.entries)
        if (v.toObject().value(QLatin1String("logo")).toObject().contains(QLatin1String("sm"))) {
            withLogo = v.toObject();
            break;
        }
    const QString id = withLogo.value(QLatin1String("channelId")).toString();

    const HttpResult view = httpGet(site + QStringLiteral("/index.php/channel/view#") + id);
    ASSERT_EQ(view.status, 200);
    // No script runs here, so only the page source can be checked; what the page does with the id
    // after the # needs a browser.
    EXPECT_TRUE(view.body.contains("VEETLE.Bootstrap"));

    const HttpResult info = httpGet(site + QStringLiteral("/index.php/channel/info/") + id);
    ASSERT_EQ(info.status, 200);
    // Unlike the listing, this reply is one plain JSON object and is parsed whole; its title must
    // match the one the listing gave for the same id.
    const QJsonObject o = QJsonDocument::fromJson(info.body).object();
    EXPECT_EQ(o.value(QLatin1String("title")).toString(),
              withLogo.value(QLatin1String("title")).toString());
    EXPECT_EQ(httpGet(site + QStringLiteral("/index.php/channel/info/nosuchchannel")).status, 404);

    // The logo address is used just as the listing gives it, without the site in front, so it has
    // to be complete in itself.
    const HttpResult logo = httpGet(
        withLogo.value(QLatin1String("logo")).toObject().value(QLatin1String("sm")).toString());
    EXPECT_EQ(logo.status, 200);
    // startsWith leaves room for a parameter such as a charset after the type.
    EXPECT_TRUE(logo.header("Content-Type").startsWith("image/svg+xml"));
    EXPECT_EQ(httpGet(site + QStringLiteral("/images/logos/nosuch_sm.svg")).status, 404);

    EXPECT_EQ(httpGet(site + QStringLiteral("/download.php/")).status, 200);
    EXPECT_EQ(httpGet(site + QStringLiteral("/download.php/broadcaster")).status, 200);
}
