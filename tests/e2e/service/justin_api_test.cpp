// The Justin.tv simulator's stream list and search, read back the way the
// player reads them: element lists by tag name, in document order.
#include "service_fixture.h"

#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <functional>

using namespace svctest;

namespace {

// Fetches the simulator's stream XML over HTTP and checks its element counts, paging, filters,
// variety of content and search. fetchStreams turns one address into a StreamPage of string lists,
// and allPages repeats that with rising offsets until a page comes back short. The lists are
// parallel: entry i of status and login belongs to stream i, while embed and language carry two
// entries per stream, the stream's own at 2i and the nested channel's at 2i + 1. A failed fetch
// leaves the lists empty, so the tests look at parsed before they trust a count.
struct StreamPage {
    // Stays false for a status other than 200 as well as for malformed XML, so callers have one
    // flag to test.
    bool parsed = false;
    // Kept beside the flat lists because they lose the tree: the embed_enabled test needs the
    // nodes to ask for their parents.
    QDomDocument doc;
    QStringList status, login, categoryTitle, embed, language, category, subcategory, producer;
};

StreamPage fetchStreams(const QString &url) {
    StreamPage page;
    const HttpResult r = httpGet(url);
    if (r.status != 200)
        return page;
    // The explicit bool compiles whether setContent returns a plain bool, as in older Qt, or a
    // ParseResult, as in newer Qt 6.
    page.parsed = bool(page.doc.setContent(r.body));
    page.status = elementTexts(page.doc, QStringLiteral("status"));
    page.login = elementTexts(page.doc, QStringLiteral("login"));
    page.categoryTitle = elementTexts(page.doc, QStringLiteral("category_title"));
    page.embed = elementTexts(page.doc, QStringLiteral("embed_enabled"));
    page.language = elementTexts(page.doc, QStringLiteral("language"));
    page.category = elementTexts(page.doc, QStringLiteral("category"));
    page.subcategory = elementTexts(page.doc, QStringLiteral("subcategory"));
    page.producer = elementTexts(page.doc, QStringLiteral("producer"));
    return page;
}

} // namespace

class JustinApiTest : public BuiltinService {
protected:
    // The query goes straight after the "?". A query that starts with "&", such as "&limit=100",
    // only puts an empty first parameter in front.
    static QString list(const QString &query) {
        return at(QStringLiteral("JustinApiBase"), QStringLiteral("/api/stream/list.xml?") + query);
    }
    // Every stream of a query, page by page as the player loads it.
    static QList<StreamPage> allPages(const QString &query) {
        QList<StreamPage> pages;
        // The bound ends the walk after 1000 requests (offsets 0 to 99900), so a service that
        // ignored offset and kept sending full pages could not hold the test forever.
        for (int offset = 0; offset < 100000; offset += 100) {
            pages << fetchStreams(list(query + QStringLiteral("&limit=100&offset=%1").arg(offset)));
            // The page is appended before this check, so a failed one is the last in the result
            // and the callers' check of parsed sees it. Exactly 200 streams give three pages: 100,
            // 100 and an empty one.
            if (!pages.last().parsed || pages.last().status.size() < 100)
                break;
        }
        return pages;
    }
};

TEST_F(JustinApiTest, ReplyHoldsOneStatusLoginCategoryAndTwoEmbedAndLanguagePerStream) {
    const StreamPage page = fetchStreams(list(QStringLiteral("&limit=100")));
    ASSERT_TRUE(page.parsed);
    const qsizetype n = page.status.size();
    // A full page is required here, so the catalogue must hold at least 100 streams. The later
    // counts are measured against this n.
    ASSERT_EQ(n, 100);
    EXPECT_EQ(page.login.size(), n);
    EXPECT_EQ(page.categoryTitle.size(), n);
    // Fatal, because the loop below indexes embed up to 2n - 1, which is 199 for 100 streams.
    ASSERT_EQ(page.embed.size(), 2 * n);
    ASSERT_EQ(page.language.size(), 2 * n);

    // The stream's own flag comes first (position 2i); the nested channel's is
    // always on, so a reader taking the wrong one of the pair would accept
    // streams that may not be embedded.
    const QDomNodeList embeds = page.doc.elementsByTagName(QStringLiteral("embed_enabled"));
    int refused = 0;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(embeds.at(2 * i).parentNode().nodeName(), QStringLiteral("stream"));
        EXPECT_EQ(embeds.at(2 * i + 1).parentNode().nodeName(), QStringLiteral("channel"));
        EXPECT_EQ(page.embed[2 * i + 1], QStringLiteral("true"));
        // Upper-casing first makes "true", "True" and "TRUE" all count as on; any other text
        // counts as a refusal.
        if (page.embed[2 * i].toUpper() != QLatin1String("TRUE"))
            ++refused;
    }
    // At least one stream on this page must refuse embedding. Otherwise the page would hold no
    // pair whose two flags differ, and reading the wrong one would go unnoticed.
    EXPECT_GT(refused, 0);
}

TEST_F(JustinApiTest, PagingWalksACategoryOnceWithAShortLastPage) {
    const QList<StreamPage> pages = allPages(QStringLiteral("category=entertainment"));
    // With a single page the offset would never be put to use, and the checks on repeats and full
    // pages would say nothing about paging.
    ASSERT_GE(pages.size(), 2) << "the category should need more than one page";
    QStringList logins;
    for (int i = 0; i < pages.size(); ++i) {
        ASSERT_TRUE(pages[i].parsed);
        // Only the last page may be short. A short one earlier would make a player that stops at
        // the first short page miss the rest.
        if (i + 1 < pages.size()) {
            EXPECT_EQ(pages[i].status.size(), 100);
        }
        logins << pages[i].login;
    }
    // Shows that the walk ended at a short page and not at the request limit of allPages. An empty
    // last page passes too.
    EXPECT_LT(pages.last().status.size(), 100);
    // A set drops duplicates, so the sizes differ as soon as one login turns up on two pages: 250
    // logins with one repeated leave 249.
    EXPECT_EQ(QSet<QString>(logins.begin(), logins.end()).size(), logins.size())
        << "repeated streams";

    // Past the end: an empty but well-formed list.
    const StreamPage beyond =
        fetchStreams(list(QStringLiteral("category=entertainment&limit=100&offset=100000")));
    EXPECT_TRUE(beyond.parsed);
    EXPECT_TRUE(beyond.status.isEmpty());
}

TEST_F(JustinApiTest, FiltersSelectCategorySubcategoryLanguageAndProducers) {
    struct Case {
        QString query;
        QString tag; // element whose every value must be `want` (empty: no check)
        QString want;
        // When set, each stream's own language must also equal the language parameter of the
        // query.
        bool languageToo;
    };
    // category=featured is the odd case: no stream is expected to carry that word as its category,
    // so the filter is checked through producer being "true".
    const QList<Case> cases = {
        {QStringLiteral("category=sports"), QStringLiteral("category"), QStringLiteral("sports"),
         false},
        {QStringLiteral("category=gaming&language=en"), QStringLiteral("category"),
         QStringLiteral("gaming"), true},
        {QStringLiteral("subcategory=music"), QStringLiteral("subcategory"),
         QStringLiteral("music"), false},
        {QStringLiteral("subcategory=series&language=de"), QStringLiteral("subcategory"),
         QStringLiteral("series"), true},
        {QStringLiteral("category=featured"), QStringLiteral("producer"), QStringLiteral("true"),
         false},
        {QStringLiteral("category=science_tech"), QStringLiteral("category"),
         QStringLiteral("science_tech"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        const StreamPage page = fetchStreams(list(c.query + QStringLiteral("&limit=100")));
        ASSERT_TRUE(page.parsed);
        // An empty reply would let the loops below pass without comparing anything.
        ASSERT_FALSE(page.status.isEmpty());
        for (const QString &v : elementTexts(page.doc, c.tag)) {
            EXPECT_EQ(v, c.want);
        }
        if (c.languageToo) {
            // The expected language is read back from the query, so it is written once per case:
            // "category=gaming&language=en" gives "en".
            const QString lang = QUrlQuery(c.query).queryItemValue(QStringLiteral("language"));
            for (int i = 0; i < page.status.size(); ++i) {
                // Only the stream's own language, at 2i, is held to the filter; the nested
                // channel's at 2i + 1 is left unchecked.
                EXPECT_EQ(page.language[2 * i], lang);
            }
        }
    }

    // "All Channels" crosses categories; an unknown category answers nothing.
    const StreamPage all = fetchStreams(list(QStringLiteral("&limit=100")));
    // More than three distinct values means at least four categories among the first 100 streams.
    EXPECT_GT(QSet<QString>(all.category.begin(), all.category.end()).size(), 3);
    const StreamPage none = fetchStreams(list(QStringLiteral("category=knitting&limit=100")));
    EXPECT_TRUE(none.parsed);
    EXPECT_TRUE(none.status.isEmpty());
}

TEST_F(JustinApiTest, CatalogueCarriesTheVarietyOfRealUserContent) {
    const QList<StreamPage> pages = allPages(QString());
    QStringList status, embed, language, category, subcategory;
    for (const StreamPage &p : pages) {
        ASSERT_TRUE(p.parsed);
        status << p.status;
        category << p.category;
        subcategory << p.subcategory;
        for (int i = 0; i < p.status.size(); ++i) {
            // Takes the even positions only, so the spellings looked for below must occur on the
            // streams themselves and not merely on their nested channels.
            embed << p.embed[2 * i];
            language << p.language[2 * i];
        }
    }
    EXPECT_GE(status.size(), 300);
    const QString site = at(QStringLiteral("JustinSiteBase"));
    // Captures status by reference and asks whether at least one stream fits, so each kind of
    // content below may come from a different stream.
    auto any = [&status](const std::function<bool(const QString &)> &pred) {
        return std::any_of(status.begin(), status.end(), pred);
    };
    EXPECT_TRUE(any([](const QString &s) { return s.isEmpty(); })) << "empty status";
    // Measured after trimming, so that a short text with much padding does not pass as a long one.
    EXPECT_TRUE(any([](const QString &s) { return s.trimmed().size() > 120; })) << "long status";
    EXPECT_TRUE(any([&site](const QString &s) { return s.contains(site + QLatin1Char('/')); }))
        << "status naming the site with its scheme";
    // The second condition leaves out statuses made of blanks alone, which trim to nothing and are
    // no example of padded text.
    EXPECT_TRUE(any([](const QString &s) { return s != s.trimmed() && !s.trimmed().isEmpty(); }))
        << "padded status";
    EXPECT_TRUE(any([](const QString &s) {
        return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() > 0x7f; });
    })) << "non-ASCII status";
    EXPECT_TRUE(any([](const QString &s) { return s.contains(QLatin1Char('<')); }))
        << "markup in a status";
    // The comparison is exact, so each of the four spellings must occur. A reader that knew only
    // the lower-case "true" would misjudge the other two that mean on.
    for (const char *e : {"true", "True", "TRUE", "false"}) {
        EXPECT_TRUE(embed.contains(QLatin1String(e))) << e;
    }
    for (const char *code : {"en", "de", "es", "fr", "it", "ar", "ja", "pl", "pt", "ru",
                             "sr", "ro", "hu", "bg", "da", "nl", "no", "sv", "tr", "pt-br"})
        EXPECT_TRUE(language.contains(QLatin1String(code))) << code;
    for (const char *c : {"entertainment", "sports", "news", "gaming", "social", "science_tech",
                          "animals", "other"})
        EXPECT_TRUE(category.contains(QLatin1String(c))) << c;
    for (const char *s : {"movies", "comedy", "music", "series", "documentary", "sci_fi",
                          "other_entertainment", "radio_stations"})
        EXPECT_TRUE(subcategory.contains(QLatin1String(s))) << s;
}

TEST_F(JustinApiTest, SearchMatchesNamesAndTitlesWhateverTheCase) {
    const StreamPage sample = fetchStreams(list(QStringLiteral("&limit=100")));
    ASSERT_TRUE(sample.parsed);
    // value(0) gives an empty string for an empty list instead of failing on the index; the next
    // check catches that.
    const QString login = sample.login.value(0);
    ASSERT_FALSE(login.isEmpty());
    auto search = [](const QString &text, int limit) {
        // The text becomes part of the path, so blanks, slashes and Cyrillic letters have to be
        // percent-encoded. arg is applied to the ".xml?limit=%1" piece alone, before the joining,
        // so the percent signs of the encoded text are never taken for place markers.
        return fetchStreams(at(QStringLiteral("JustinApiBase"),
                               QStringLiteral("/api/stream/search/") +
                                   QString::fromLatin1(QUrl::toPercentEncoding(text)) +
                                   QStringLiteral(".xml?limit=%1").arg(limit)));
    };
    struct Case {
        QString text;
        bool expectHits;
    };
    const QList<Case> cases = {{login.toUpper(), true},
                               {QStringLiteral("RaDiO"), true},
                               {QStringLiteral("Прямой эфир"), true},
                               {QStringLiteral("no such channel anywhere"), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const StreamPage found = search(c.text, 100);
        ASSERT_TRUE(found.parsed);
        // Compares two booleans, so the same line demands hits for the first three texts and none
        // for the last.
        EXPECT_EQ(!found.status.isEmpty(), c.expectHits);
        EXPECT_EQ(found.login.size(), found.status.size());
        EXPECT_EQ(found.categoryTitle.size(), found.status.size());
        EXPECT_EQ(found.embed.size(), 2 * found.status.size());
        EXPECT_EQ(found.language.size(), 2 * found.status.size());
        // Each hit must hold the text in its login or its status. With no hits the loop has
        // nothing to do.
        for (int i = 0; i < found.status.size(); ++i) {
            EXPECT_TRUE(found.login[i].contains(c.text, Qt::CaseInsensitive) ||
                        found.status[i].contains(c.text, Qt::CaseInsensitive))
                << found.login[i].toStdString();
        }
    }
    // The search for the upper-cased login must bring back the very stream it was taken from, not
    // just some other one that matches.
    EXPECT_TRUE(search(login.toUpper(), 100).login.contains(login));
    EXPECT_LE(search(QStringLiteral("a"), 5).status.size(), 5);
}
