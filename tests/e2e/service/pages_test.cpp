// The product's pages: Top Channels previews, the embed and blank pages, the
// advertisement pages and the help pages.
#include "service_fixture.h"

#include <QUrl>

using namespace svctest;

namespace {

// Requests the service's HTML pages and checks their links, echoed texts, escaping and status
// codes. For the previews, channelNames makes a list, previewQuery turns one page of it into an
// address the way the player does, and the test works out from the same list which links must come
// back. Values pass through enc so that "&", quotes or blanks can't break a query apart; the
// plus-sign test writes its query by hand instead. Most tests compare the body as text, and hrefs
// supplies the links in page order.
QString enc(const QString &v) {
    return QString::fromLatin1(QUrl::toPercentEncoding(v));
}

// The query the player builds for a preview of `channels`, page `m` (type 9),
// or the first 6 / 3 channels.
QString previewQuery(bool veetle, const QStringList &channels, int type, int m) {
    QString q = QStringLiteral("type=%1").arg(type);
    // Type 9 shows eight channels to a page; for the other types the number is itself the count,
    // so type 6 sends six.
    int first = 0, count = type == 9 ? 8 : type;
    if (type == 9) {
        const qsizetype c = channels.size();
        // A next page is offered only if it can be filled: 20 channels give n = 2 on page 1 (20 >=
        // 16) but 0 on page 2 (20 < 24), so the last four are not reached. pg stays 0 unless there
        // are two full pages, and p is 0 on the first.
        const int p = m - 1, n = c >= 8 * m + 8 ? m + 1 : 0, pg = c >= 16 ? m : 0;
        q += QStringLiteral("&p=%1&n=%2&pg=%3").arg(p).arg(n).arg(pg);
        // Page 2 starts at index 8.
        first = 8 * (m - 1);
    }
    // The caller must pass at least first + count channels, since the index is not checked. The
    // numbers in the names start again at 1 on each page, so page 2 sends channels[8] as e1.
    for (int k = 1; k <= count; ++k)
        q += QStringLiteral("&e%1=").arg(k) + enc(channels[first + k - 1]);
    // Only the Veetle form carries logo addresses. Their names p1, p2 and so on are distinct from
    // the plain p that holds the previous page.
    if (veetle)
        for (int k = 1; k <= count; ++k)
            q += QStringLiteral("&p%1=").arg(k) +
                 enc(QStringLiteral("http://logos.example/") + channels[first + k - 1] +
                     QStringLiteral(".png"));
    q += QStringLiteral("&categ=") + enc(QStringLiteral("Music Channels"));
    for (int k = 1; k <= count; ++k)
        q += QStringLiteral("&d%1=").arg(k) +
             enc(QStringLiteral("Title of ") + channels[first + k - 1]);
    return q;
}

QStringList channelNames(int count) {
    QStringList out;
    // Padded to two digits, so chan_01 is not the beginning of chan_10 and a text search for one
    // can't hit the other.
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("chan_%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

} // namespace

class PagesTest : public BuiltinService {};

TEST_F(PagesTest, PreviewPagesLinkEveryChannelAndTheNeighbourPages) {
    struct Case {
        bool veetle;
        int listSize, type, page;
        int prev, next, pg; // expected paging: 0 = none
    };
    const QList<Case> cases = {
        {false, 3, 3, 0, 0, 0, 0},  {false, 7, 6, 0, 0, 0, 0}, {true, 7, 6, 0, 0, 0, 0},
        {false, 8, 9, 1, 0, 0, 0},  {true, 8, 9, 1, 0, 0, 0},  {false, 20, 9, 1, 0, 2, 1},
        {false, 20, 9, 2, 1, 0, 2}, {true, 20, 9, 1, 0, 2, 1}, {true, 20, 9, 2, 1, 0, 2},
        {false, 24, 9, 2, 1, 3, 2},
    };
    for (const Case &c : cases) {
        const QString page =
            c.veetle ? QStringLiteral("/vexo_preview3.php") : QStringLiteral("/vexo_preview2.php");
        SCOPED_TRACE(QStringLiteral("%1 list %2 type %3 page %4")
                         .arg(page)
                         .arg(c.listSize)
                         .arg(c.type)
                         .arg(c.page)
                         .toStdString());
        const QStringList channels = channelNames(c.listSize);
        const HttpResult r =
            httpGet(at(QStringLiteral("ServiceBase"),
                       page + QLatin1Char('?') + previewQuery(c.veetle, channels, c.type, c.page)));
        ASSERT_EQ(r.status, 200);
        const QString scheme = c.veetle ? QStringLiteral("veet://") : QStringLiteral("vexo://");
        const QString pageScheme =
            c.veetle ? QStringLiteral("pagev://") : QStringLiteral("page://");
        QStringList expected;
        const int count = c.type == 9 ? 8 : c.type;
        const int first = c.type == 9 ? 8 * (c.page - 1) : 0;
        for (int k = 0; k < count; ++k)
            expected << scheme + channels[first + k];
        if (c.prev)
            expected << pageScheme + QString::number(c.prev);
        if (c.next)
            expected << pageScheme + QString::number(c.next);
        EXPECT_EQ(hrefs(r.body), expected);

        const QString body = QString::fromUtf8(r.body);
        // The number, and the text marked for the player's language.
        EXPECT_EQ(
            body.contains(QStringLiteral("id=\"pageNumber\"><span data-vexo-text=\"Page %1\"")),
            c.pg != 0);
        if (c.pg) {
            EXPECT_TRUE(body.contains(QStringLiteral("data-vexo-arg=\"%1\">Page %1<").arg(c.pg)));
        }
        EXPECT_TRUE(body.contains(QStringLiteral("Music Channels")));
        EXPECT_TRUE(body.contains(QStringLiteral("Title of ") + channels[first]));
        if (c.veetle) {
            EXPECT_TRUE(body.contains(QStringLiteral("src=\"http://logos.example/") +
                                      channels[first] + QStringLiteral(".png\"")));
        }
    }
}

TEST_F(PagesTest, PlusInAQueryValueIsAPlusSignNotABlank) {
    // Query values are RFC 3986 percent-encoded: "+" may come literally or as
    // %2B, and either way it stays a plus sign.
    for (const char *plus : {"+", "%2B"}) {
        SCOPED_TRACE(plus);
        const QString p = QLatin1String(plus);
        // Put together without enc, which would turn each "+" into %2B and leave the literal form
        // untested.
        const QString query = QStringLiteral("type=3&e1=a") + p + QStringLiteral("b&e2=c") + p + p +
                              QStringLiteral("&e3=plain&categ=Sport") + p +
                              QStringLiteral("Games&d1=Learn C") + p + p + QStringLiteral("&d2=1") +
                              p + QStringLiteral("1");
        const HttpResult r = httpGet(
            at(QStringLiteral("ServiceBase"), QStringLiteral("/vexo_preview2.php?") + query));
        ASSERT_EQ(r.status, 200);
        const QStringList links = hrefs(r.body);
        ASSERT_EQ(links.size(), 3);
        // The link may carry the plus as it is or as %2B, so it is decoded before the comparison.
        // fromPercentEncoding leaves a literal "+" alone.
        EXPECT_EQ(QUrl::fromPercentEncoding(links[0].toUtf8()), QStringLiteral("vexo://a+b"));
        EXPECT_EQ(QUrl::fromPercentEncoding(links[1].toUtf8()), QStringLiteral("vexo://c++"));
        const QString body = QString::fromUtf8(r.body);
        // Titles and the category are plain text on the page, so here the sign must appear
        // undecorated. Form decoding would have produced "Learn C" followed by two blanks.
        EXPECT_TRUE(body.contains(QStringLiteral("Learn C++"))) << qPrintable(body);
        EXPECT_TRUE(body.contains(QStringLiteral("1+1")));
        EXPECT_TRUE(body.contains(QStringLiteral("Sport+Games")));
    }
}

TEST_F(PagesTest, HostileValuesAreShownAsTextNeverAsMarkupOrScript) {
    const QString script = QStringLiteral("<script>alert(1)</script>");
    // Each value aims at a different place: e1 at the link, p1 at the scheme of a logo address, p2
    // at the quotes around an attribute, categ and d1 at the text. d2 is an ordinary title with
    // characters that need escaping. Only two of the eight channels are given.
    const QString query =
        QStringLiteral("type=9&p=0&n=0&pg=0&e1=") +
        enc(QStringLiteral("x\"><script>alert(3)</script>")) + QStringLiteral("&e2=ok&p1=") +
        enc(QStringLiteral("javascript:alert(4)")) + QStringLiteral("&p2=") +
        enc(QStringLiteral("http://logo.example/a.png\" onerror=\"alert(5)")) +
        QStringLiteral("&categ=") + enc(QStringLiteral("\"><img src=x onerror=alert(2)>")) +
        QStringLiteral("&d1=") + enc(script) + QStringLiteral("&d2=") +
        enc(QStringLiteral("Tom & Jerry's 'show'"));
    // Both pages get the logo values, though previewQuery sends them only to the second.
    for (const char *page : {"/vexo_preview2.php", "/vexo_preview3.php"}) {
        SCOPED_TRACE(page);
        const HttpResult r = httpGet(
            at(QStringLiteral("ServiceBase"), QLatin1String(page) + QLatin1Char('?') + query));
        ASSERT_EQ(r.status, 200);
        const QString body = QString::fromUtf8(r.body);
        EXPECT_FALSE(body.contains(QStringLiteral("<script")))
            << "the preview page has no script at all";
        EXPECT_FALSE(body.contains(QStringLiteral("<img src=x")));
        EXPECT_FALSE(body.contains(QStringLiteral("javascript:")));
        // Looks for the quote together with the attribute. The word onerror alone may appear as
        // harmless text once the quote is escaped.
        EXPECT_FALSE(body.contains(QStringLiteral("\" onerror=")));
        // The absence checks above would also pass if the value were simply dropped; this one
        // requires it to be shown.
        EXPECT_TRUE(body.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
        EXPECT_TRUE(body.contains(QStringLiteral("Tom &amp; Jerry&#39;s")));
        // The channel link keeps the hostile id inside its URL, percent-encoded.
        const QStringList links = hrefs(r.body);
        ASSERT_FALSE(links.isEmpty());
        // Quotes, angle brackets, parentheses and the slash must all be encoded: the slash of
        // "</script>" appears as %2F, so it can't start a new path segment.
        EXPECT_TRUE(links.first().endsWith(
            QStringLiteral("x%22%3E%3Cscript%3Ealert%283%29%3C%2Fscript%3E")))
            << links.first().toStdString();
    }

    // The embed page puts the name into text, an attribute and a script.
    const HttpResult embed = httpGet(
        at(QStringLiteral("ServiceBase"), QStringLiteral("/tv_vexo.php?h=480&w=640&name=")) +
        enc(QStringLiteral("</script><script>alert(6)</script>\u2028")));
    ASSERT_EQ(embed.status, 200);
    const QString body = QString::fromUtf8(embed.body);
    // Inside a script HTML entities are not decoded, and the first closing tag ends the element
    // whatever quotes surround it. The raw tag must therefore not appear anywhere.
    EXPECT_FALSE(body.contains(QStringLiteral("alert(6)</script>")));
    EXPECT_TRUE(body.contains(QStringLiteral("\\u003c/script\\u003e")));

    // The chat page echoes its channel into the header and its script.
    const HttpResult chat = httpGet(
        at(QStringLiteral("JustinSiteBase"), QStringLiteral("/chat/embed?channel=")) + enc(script) +
        QStringLiteral(
            "&hide_chat=myspace,facebook&default_chat=dud&popout_chat=true&over18=true"));
    ASSERT_EQ(chat.status, 200);
    EXPECT_FALSE(chat.body.contains("<script>alert(1)"));
    // In the chat header the same kind of value is plain HTML text, so it takes entities and not
    // JavaScript escapes.
    EXPECT_TRUE(chat.body.contains("&lt;script&gt;alert(1)"));

    // The other pages that echo a value from their address: the flash page's
    // stream location, a channel page's name (also in its "not found" text),
    // the test card's captions and the plug-in and ad-click pages.
    const QString payload = QStringLiteral("</script><script>alert(7)</script>\"'<img src=x>");
    const QStringList echoing = {
        at(QStringLiteral("ServiceBase"), QStringLiteral("/vexo_flash.php?l=")) + enc(payload),
        at(QStringLiteral("ServiceBase"), QStringLiteral("/testcard.html?name=")) + enc(payload) +
            QStringLiteral("&service=") + enc(payload) + QStringLiteral("&subtitle=") +
            enc(payload),
        // A path segment: no "/" in the name, or it is no channel page at all.
        at(QStringLiteral("JustinSiteBase"), QStringLiteral("/")) +
            enc(QStringLiteral("\"'><script>alert(7)<img src=x>")),
        at(QStringLiteral("FacebookSiteBase"), QStringLiteral("/plugins/like.php?href=")) +
            enc(payload),
        QStringLiteral("http://") +
            at(QStringLiteral("AdClickHost"), QStringLiteral("/click?ad=")) + enc(payload),
    };
    for (const QString &url : echoing) {
        SCOPED_TRACE(url.toStdString());
        const HttpResult r = httpGet(url);
        EXPECT_TRUE(r.status == 200 || r.status == 404) << r.status;
        EXPECT_FALSE(r.body.contains("<script>alert(7)"));
        EXPECT_FALSE(r.body.contains("<img src=x"));
        // Guards the two checks before it, which a page that left the value out would pass as
        // well.
        EXPECT_TRUE(r.body.contains("alert(7)")) << "the value is shown, escaped";
    }
}

TEST_F(PagesTest, EmbedPageFillsItsViewAndNamesTheChannel) {
    // Takes a login from the running service instead of a fixed name, so the test does not depend
    // on what the built-in catalogue contains.
    const HttpResult list =
        httpGet(at(QStringLiteral("JustinApiBase"),
                   QStringLiteral("/api/stream/list.xml?category=gaming&limit=1")));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(list.body));
    const QString login = elementTexts(doc, QStringLiteral("login")).value(0);
    ASSERT_FALSE(login.isEmpty());

    struct Case {
        QString query;
        QString css;
    };
    // A landscape size, a portrait size and values that are no usable size at all must lead to the
    // same style.
    const QList<Case> cases = {
        // Asked with the player's size at the start of playback, the card
        // then follows its view, whatever was asked.
        {QStringLiteral("h=480&w=640&name=") + login,
         QStringLiteral("width: 100vw; height: 100vh")},
        {QStringLiteral("h=600&w=400&name=") + login,
         QStringLiteral("width: 100vw; height: 100vh")},
        {QStringLiteral("h=abc&w=-5&name=") + login, QStringLiteral("width: 100vw; height: 100vh")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const HttpResult r =
            httpGet(at(QStringLiteral("ServiceBase"), QStringLiteral("/tv_vexo.php?") + c.query));
        ASSERT_EQ(r.status, 200);
        EXPECT_TRUE(r.body.contains(c.css.toUtf8()));
        EXPECT_TRUE(r.body.contains(login.toUtf8()));
        // The channel's page has to contain the drawn card, not just its name.
        EXPECT_TRUE(r.body.contains("<canvas id=\"card\""));
    }
    const HttpResult unknown = httpGet(
        at(QStringLiteral("ServiceBase"), QStringLiteral("/tv_vexo.php?h=1&w=1&name=nobody_here")));
    // A name that no channel has still gets a page, with this text to explain it.
    EXPECT_TRUE(unknown.body.contains("off the air"));
}

TEST_F(PagesTest, FixedPagesAnswerWhereThePlayerLooksForThem) {
    const HttpResult blank =
        httpGet(at(QStringLiteral("ServiceBase"), QStringLiteral("/blank.html")));
    EXPECT_EQ(blank.status, 200);
    EXPECT_TRUE(blank.body.contains("background:#000"));
    const HttpResult blank2 =
        httpGet(at(QStringLiteral("ServiceBase"), QStringLiteral("/blank2.html")));
    EXPECT_EQ(blank2.status, 200);
    EXPECT_TRUE(blank2.body.contains("<body></body>"));

    const HttpResult trouble =
        httpGet(at(QStringLiteral("ServiceBase"), QStringLiteral("/vexo_trouble.html")));
    EXPECT_EQ(trouble.status, 200);
    // Counts section headings, so a page with a title and a line or two would not do.
    EXPECT_GE(trouble.body.count("<h2>"), 5) << "a real help page, not a placeholder";
    // The help text must name the address this service really uses, which a fixed text could not
    // know.
    EXPECT_TRUE(trouble.body.contains(at(QStringLiteral("JustinApiBase")).toUtf8()));

    // These values are complete addresses and are fetched without a path added.
    for (const char *name : {"ProductHomeUrl", "ForumUrl", "FacebookPageUrl"}) {
        EXPECT_EQ(httpGet(at(QLatin1String(name))).status, 200) << name;
    }
    // This value is a bare host name, so both the scheme and the path are supplied here.
    EXPECT_EQ(httpGet(QStringLiteral("http://") +
                      at(QStringLiteral("FlashPlayerDomain"), QStringLiteral("/flashplayer/")))
                  .status,
              200);
    EXPECT_EQ(httpGet(at(QStringLiteral("FacebookSiteBase"),
                         QStringLiteral("/plugins/like.php?href=http%3A%2F%2Fx")))
                  .status,
              200);

    // The unknown gets a plain 404 on every role.
    for (const char *name :
         {"ServiceBase", "JustinApiBase", "JustinSiteBase", "VeetleSiteBase", "FacebookSiteBase"}) {
        // An unknown path must not fall back to a front page or an empty 200 on one of the sites.
        EXPECT_EQ(httpGet(at(QLatin1String(name), QStringLiteral("/no/such/page"))).status, 404)
            << name;
    }
}

TEST_F(PagesTest, AdvertisementPagesSitUnderDotComVexoAdAndLinkToTheClickHost) {
    const QString first = at(QStringLiteral("AdPageUrl"));
    // Fatal, because the folder and the addresses of the other pages are derived from this one.
    ASSERT_TRUE(first.contains(QStringLiteral(".com/vexo_ad")));
    // Keeps the closing slash, so a file name can be appended directly: ".../vexo_ad.html" becomes
    // ".../".
    const QString folder = first.left(first.lastIndexOf(QLatin1Char('/')) + 1);
    // The closing slash is part of the prefix, so a host or port that merely begins with the same
    // characters does not match.
    const QString click =
        QStringLiteral("http://") + at(QStringLiteral("AdClickHost")) + QLatin1Char('/');
    // Each page is paired with the width its banner must mention; the two widths alternate.
    const QList<QPair<QString, QString>> pages = {
        {QStringLiteral("vexo_ad.html"), QStringLiteral("468px")},
        {QStringLiteral("vexo_ad1.html"), QStringLiteral("728px")},
        {QStringLiteral("vexo_ad2.html"), QStringLiteral("468px")},
        {QStringLiteral("vexo_ad3.html"), QStringLiteral("728px")}};
    for (const auto &p : pages) {
        SCOPED_TRACE(p.first.toStdString());
        const QString url = folder + p.first;
        EXPECT_TRUE(url.contains(QStringLiteral(".com/vexo_ad")));
        const HttpResult r = httpGet(url);
        ASSERT_EQ(r.status, 200);
        EXPECT_TRUE(r.body.contains(p.second.toUtf8()));
        const QStringList links = hrefs(r.body);
        // A page without links would pass the loop below unchecked.
        ASSERT_FALSE(links.isEmpty());
        for (const QString &l : links) {
            EXPECT_TRUE(l.startsWith(click)) << l.toStdString();
            // The target is fetched too, so a link that has the right beginning but leads nowhere
            // fails.
            EXPECT_EQ(httpGet(l).status, 200);
        }
    }
    // The numbering ends at 3; the next one up must be missing and not answered with some default
    // advertisement.
    EXPECT_EQ(httpGet(folder + QStringLiteral("vexo_ad4.html")).status, 404);
}

TEST_F(PagesTest, TheSharePagesShowWhatTheyWereSent) {
    // Every path ends with the parameter that takes the shared text, so the encoded title only has
    // to be appended.
    const struct {
        const char *name;
        const char *path;
    } sites[] = {{"FacebookSiteBase", "/share.php?u=http://home.example/&t="},
                 {"TwitterSiteBase", "/home?status="},
                 {"DiggSiteBase", "/submit?url=http://home.example/&title="},
                 {"StumbleUponSiteBase", "/submit?url=http://home.example/&title="}};
    for (const auto &s : sites) {
        SCOPED_TRACE(s.name);
        // Unencoded, the "&" in the title would end the value early and the page would receive
        // only its first half.
        const HttpResult r =
            httpGet(at(QLatin1String(s.name),
                       QLatin1String(s.path) + enc(QStringLiteral("Watching <b>Tom & Jerry</b>"))));
        ASSERT_EQ(r.status, 200);
        // The whole title must come back as text: both tags and the ampersand escaped, nothing cut
        // off and nothing escaped twice.
        EXPECT_TRUE(r.body.contains("Watching &lt;b&gt;Tom &amp; Jerry&lt;/b&gt;"))
            << r.body.constData();
    }
}
