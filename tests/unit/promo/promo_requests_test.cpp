#include "promo/promo_requests.h"

#include "core/addresses.h"

#include "test_env.h"

#include <gtest/gtest.h>

using namespace Promo;

TEST(Promo, ShortenTitle) {
    EXPECT_EQ(ShortenTitle(QString(19, 'a')), QString(19, 'a'));
    EXPECT_EQ(ShortenTitle(QString(20, 'a')), QString(20, 'a') + "...");
    EXPECT_EQ(ShortenTitle(QString(29, 'b')), QString(20, 'b') + "...");
    EXPECT_EQ(ShortenTitle(""), "");
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(ShortenTitle(QString(19, 'c') + face + "d"), QString(19, 'c') + "...");
    EXPECT_EQ(ShortenTitle(QString(18, 'c') + face + "d"), QString(18, 'c') + face + "...");
}

TEST(Promo, PagePlansAndTheFirstPreview) {
    const struct {
        int count, page;
        bool opens;
        int first, previous, next, number;
    } cases[] = {
        {20, 1, true, 0, 0, 2, 1},
        {20, 2, true, 8, 1, 0, 2},
        {20, 3, false, 0, 0, 0, 0},
        {8, 1, true, 0, 0, 0, 0},
        {16, 1, true, 0, 0, 2, 1},
        {16, 2, true, 8, 1, 0, 2},
        {24, 2, true, 8, 1, 3, 2},
        {7, 1, false, 0, 0, 0, 0},
        {20, 0, false, 0, 0, 0, 0},
        {100, -1, false, 0, 0, 0, 0},
        // Pages from a link's text far beyond any list, where 8 * page
        // leaves the int range.
        {20, 268435457, false, 0, 0, 0, 0},
        {20, 999999999, false, 0, 0, 0, 0},
        {20, 2147483647, false, 0, 0, 0, 0},
        {2147483647, 268435455, true, 2147483632, 268435454, 0, 268435455},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " channels, page " << c.page);
        const TopPagePlan plan = PlanTopPage(c.count, c.page);
        EXPECT_EQ(plan.opens, c.opens);
        if (c.opens) {
            EXPECT_EQ(plan.first, c.first);
            EXPECT_EQ(plan.previous, c.previous);
            EXPECT_EQ(plan.next, c.next);
            EXPECT_EQ(plan.number, c.number);
        }
    }
    const int types[][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 3},  {5, 3},
                            {6, 6}, {7, 6}, {8, 9}, {200, 9}};
    for (const auto &t : types)
        EXPECT_EQ(FirstPreviewType(t[0]), t[1]) << t[0];
}

TEST(Promo, PreviewAddressesKeepTheirKeyOrderAndEncodeEveryValue) {
    QList<PreviewChannel> channels;
    for (int i = 1; i <= 8; ++i)
        channels.append({QStringLiteral("chan%1").arg(i),
                         QStringLiteral("http://logo.example/%1.png").arg(i),
                         QStringLiteral("Title %1").arg(i)});
    channels[0].title = QString::fromUtf8("Ταινίες & news + more / all ? 1234567890");
    channels[1].id = "a b";
    const QString base = "http://svc.example:81";
    EXPECT_EQ(PreviewAddress(base, false, 3, channels, "Sports Channels"),
              "http://svc.example:81/vexo_preview2.php?type=3&e1=chan1&e2=a%20b&e3=chan3"
              "&categ=Sports%20Channels"
              "&d1=%CE%A4%CE%B1%CE%B9%CE%BD%CE%AF%CE%B5%CF%82%20%26%20news%20%2B%20mor..."
              "&d2=Title%202&d3=Title%203");
    EXPECT_EQ(PreviewAddress(base, true, 6, channels, "Movies"),
              "http://svc.example:81/vexo_preview3.php?type=6&e1=chan1&e2=a%20b&e3=chan3"
              "&e4=chan4&e5=chan5&e6=chan6"
              "&p1=http%3A%2F%2Flogo.example%2F1.png&p2=http%3A%2F%2Flogo.example%2F2.png"
              "&p3=http%3A%2F%2Flogo.example%2F3.png&p4=http%3A%2F%2Flogo.example%2F4.png"
              "&p5=http%3A%2F%2Flogo.example%2F5.png&p6=http%3A%2F%2Flogo.example%2F6.png"
              "&categ=Movies"
              "&d1=%CE%A4%CE%B1%CE%B9%CE%BD%CE%AF%CE%B5%CF%82%20%26%20news%20%2B%20mor..."
              "&d2=Title%202&d3=Title%203&d4=Title%204&d5=Title%205&d6=Title%206");
    const QString paged = PreviewAddress(base, false, 9, channels, "All", PlanTopPage(20, 2));
    EXPECT_TRUE(paged.startsWith(
        "http://svc.example:81/vexo_preview2.php?type=9&p=1&n=0&pg=2&e1=chan1&e2=a%20b"));
    EXPECT_TRUE(paged.contains("&e8=chan8&categ=All&d1="));
    EXPECT_TRUE(paged.endsWith("&d8=Title%208"));
    const QString pagedVeetle = PreviewAddress(base, true, 9, channels, "All", PlanTopPage(8, 1));
    EXPECT_TRUE(pagedVeetle.contains("?type=9&p=0&n=0&pg=0&e1="));
    EXPECT_TRUE(pagedVeetle.contains("&e8=chan8&p1=http%3A"));
    EXPECT_TRUE(pagedVeetle.contains("&p8=http%3A%2F%2Flogo.example%2F8.png&categ=All&d1="));
}

TEST(Promo, AdvertisementPagesByKindAndWidth) {
    const QString ad = "http://127.0.0.1:18481/ads.vexo.com/vexo_ad.html";
    EXPECT_EQ(AdPageFor(ad, false, 740), "http://127.0.0.1:18481/ads.vexo.com/vexo_ad.html");
    EXPECT_EQ(AdPageFor(ad, false, 741), "http://127.0.0.1:18481/ads.vexo.com/vexo_ad1.html");
    EXPECT_EQ(AdPageFor(ad, true, 740), "http://127.0.0.1:18481/ads.vexo.com/vexo_ad2.html");
    EXPECT_EQ(AdPageFor(ad, true, 800), "http://127.0.0.1:18481/ads.vexo.com/vexo_ad3.html");
}

TEST(Promo, ShareAddresses) {
    AddressTable a;
    a.set("ProductHomeUrl", "http://home.example/");
    a.set("FacebookSiteBase", "http://fb.example");
    a.set("TwitterSiteBase", "http://tw.example");
    a.set("DiggSiteBase", "http://digg.example");
    a.set("StumbleUponSiteBase", "http://su.example");
    const QString text = "Watching Tom & Jerry with Vexo Player, http://home.example/";
    const QString enc = "Watching%20Tom%20%26%20Jerry%20with%20Vexo%20Player%2C%20"
                        "http%3A%2F%2Fhome.example%2F";
    EXPECT_EQ(ShareAddress(ShareSite::Facebook, a, text),
              "http://fb.example/share.php?u=http://home.example/&t=" + enc);
    EXPECT_EQ(ShareAddress(ShareSite::Twitter, a, text), "http://tw.example/home?status=" + enc);
    EXPECT_EQ(ShareAddress(ShareSite::Digg, a, text),
              "http://digg.example/submit?url=http://home.example/&title=" + enc);
    EXPECT_EQ(ShareAddress(ShareSite::StumbleUpon, a, text),
              "http://su.example/submit?url=http://home.example/&title=" + enc);
}

TEST(Promo, TheAdStripKeepsToWebPagesAndSendsAdClicksToTheBrowser) {
    using Step = AdStripStep;
    const QString click = "click.example:8080";
    const struct {
        const char *url;
        Step step;
    } cases[] = {
        {"http://127.0.0.1:18481/ads.vexo.com/vexo_ad.html", Step::Follow},
        {"https://sponsor.example/landing", Step::Follow},
        {"about:blank", Step::Follow},
        {"http://click.example:8080/click?ad=1", Step::OpenInBrowser},
        {"https://click.example:8080/click?ad=2", Step::OpenInBrowser},
        // Only mentioning the click host is no click.
        {"http://other.example/?u=http://click.example:8080/", Step::Follow},
        {"http://click.example:9090/click?ad=1", Step::Follow},
        {"about:blank#x", Step::Follow},
        {"about:srcdoc", Step::Follow},
        {"about:settings", Step::Refuse},
        {"smb://server/share", Step::Refuse},
        {"mailto:someone@example.com", Step::Refuse},
        {"tel:+40123", Step::Refuse},
        {"irc://irc.example/chan", Step::Refuse},
        {"ssh://host", Step::Refuse},
        {"sftp://host/x", Step::Refuse},
        {"ftp://host/x", Step::Refuse},
        {"news:comp.lang", Step::Refuse},
        {"magnet:?xt=urn:btih:abc", Step::Refuse},
        {"made-up-scheme:whatever", Step::Refuse},
        {"vexo://evil", Step::Refuse},
        {"pagev://2", Step::Refuse},
        {"javascript:alert(1)", Step::Refuse},
        {"file:///etc/passwd", Step::Refuse},
        {"data:text/html,hi", Step::Refuse},
        {"view-source:http://x.example/", Step::Refuse},
        {" http://sponsor.example/", Step::Refuse},
        {"", Step::Refuse},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecideAdStripNavigation(c.url, click), c.step) << c.url;
}
