/*
 * Checks how a picked list position becomes a stream-list request: the tables behind the two
 * lists, the URL and the stream maximum. The row tests compare every category and language
 * position with values written out here, so an item that is inserted, dropped or moved fails at
 * its position. Another test passes each category's URL to askSimulatedSite, which runs
 * vexo-service's handler in this process and reads the XML reply into ListedStream values, whose
 * titles are then matched against the item text. The remaining tests cover positions and load
 * modes outside the tables.
 */
#include "justin/justin_query.h"

#include "service_context.h"

#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <iterator>

namespace {
const QString kApi = QStringLiteral("http://api.example:81");

// What a stream of the stream-list reply says about where it is listed.
struct ListedStream {
    // Both titles are kept because some items select by category and others by subcategory, so a
    // match on either one counts.
    QString categoryTitle;
    QString subcategoryTitle;
    // Stays false for a stream whose reply carries no producer element.
    bool producer = false;
};

// vexo-service's Justin.tv interface answering `url` (the product's request)
// from its built-in catalogue: its own category keys and titles, written
// apart from the product's table.
QList<ListedStream> askSimulatedSite(const QString &url) {
    // Built by the first call and shared by the later ones, so that walking through 18 positions
    // does not build 18 catalogues.
    static const vexosvc::ServiceContext context = [] {
        vexosvc::ServiceContext c;
        c.catalogue = vexosvc::Catalogue::builtin({600, 1}, c.addresses);
        return c;
    }();
    vexosvc::HttpRequest request;
    request.method = "GET";
    request.version = "HTTP/1.1";
    const QUrl u(url);
    // The handler is given path and query without scheme and host, percent-encoded as they would
    // be sent. This has to be EXPECT: the ASSERT macros return without a value, which a function
    // with a result does not allow.
    EXPECT_TRUE(request.setTarget(u.path(QUrl::FullyEncoded).toLatin1() + '?' +
                                  u.query(QUrl::FullyEncoded).toLatin1()))
        << url.toStdString();
    const vexosvc::HttpResponse reply = vexosvc::handleJustinApi(context, request);
    EXPECT_EQ(reply.status, 200) << url.toStdString();

    QList<ListedStream> streams;
    QXmlStreamReader xml(reply.body);
    // Title and producer elements are stored in the stream opened last, so the reply must open a
    // stream element before the first of them; last() needs a non-empty list.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == QLatin1String("stream"))
            streams.append(ListedStream());
        else if (name == QLatin1String("category_title"))
            streams.last().categoryTitle = xml.readElementText();
        else if (name == QLatin1String("subcategory_title"))
            streams.last().subcategoryTitle = xml.readElementText();
        else if (name == QLatin1String("producer"))
            streams.last().producer = xml.readElementText() == QLatin1String("true");
    }
    // atEnd() is also true after a parse error, so this check is what tells a reply that broke off
    // from a complete one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return streams;
}

// The list names a category as the site titles it, give or take a trailing
// "Channels" and the "and" or "&" between two words: "News and Events" is
// "News & Events", "Movies Channels" is "Movies".
QStringList titleWords(const QString &text) {
    QStringList words = text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    words.removeAll(QStringLiteral("and"));
    words.removeAll(QStringLiteral("&"));
    // "Sports Channels" becomes [sports]. The size test keeps a title that is just "Channels" from
    // turning into an empty list.
    if (words.size() > 1 && words.last() == QLatin1String("channels"))
        words.removeLast();
    return words;
}
} // namespace

TEST(JustinQuery, EveryCategoryRow) {
    // Position, item text, selecting query, what the load-mode count L gets.
    struct Row {
        const char *item;
        const char *query;
        // Added to the load-mode count: Entertainment in mode 0 gives 50 + 50 = 100, All Channels
        // in mode 4 gives 600 + 100 = 700.
        int extra;
    } rows[] = {
        {"Entertainment", "category=entertainment", 50},
        {"Sports Channels", "category=sports", 50},
        {"News and Events", "category=news", 50},
        {"Gaming", "category=gaming", 0},
        {"Producers", "category=featured", 0},
        {"Social", "category=social", 0},
        {"Movies Channels", "subcategory=movies", 0},
        {"Comedy Channels", "subcategory=comedy", 0},
        {"Music Channels", "subcategory=music", 0},
        {"TV Series", "subcategory=series", 0},
        {"Documentary", "subcategory=documentary", 0},
        {"Sci Fi", "subcategory=sci_fi", 0},
        {"Science Tech", "category=science_tech", 0},
        {"Other Entertainment", "subcategory=other_entertainment", 0},
        {"Radio Stations", "subcategory=radio_stations", 0},
        {"Animals", "category=animals", 0},
        {"Other", "category=other", 0},
        {"All Channels", "", 100},
    };
    const int rowCount = int(std::size(rows));
    // Fatal, because at(position) in the loop would run past the end of a shorter list.
    ASSERT_EQ(JustinQuery::categoryItems().size(), rowCount);
    // Each row against two load modes (L = 50 and 600) and two languages, the
    // page size staying 100 throughout.
    for (int position = 0; position < rowCount; ++position) {
        const Row &row = rows[position];
        SCOPED_TRACE(row.item);
        EXPECT_EQ(JustinQuery::categoryItems().at(position), QLatin1String(row.item));
        // All Channels has an empty query, so its German URL ends in
        // "list.xml?&language=de&limit=100", with the ampersand right after the question mark.
        const QString base = kApi + "/api/stream/list.xml?" + QLatin1String(row.query);
        const JustinQuery::Request de = JustinQuery::buildRequest(kApi, position, "de", 0);
        EXPECT_TRUE(de.valid);
        EXPECT_EQ(de.url, base + "&language=de&limit=100");
        EXPECT_EQ(de.maximum, 50 + row.extra);
        // The code "none" leaves the language parameter out altogether, while the empty code
        // further down still sends "language=" without a value.
        const JustinQuery::Request all = JustinQuery::buildRequest(kApi, position, "none", 4);
        EXPECT_EQ(all.url, base + "&limit=100");
        EXPECT_EQ(all.maximum, 600 + row.extra);
    }
    // A language position that was never valid leaves the code empty.
    EXPECT_EQ(JustinQuery::buildRequest(kApi, 1, "", 1).url,
              kApi + "/api/stream/list.xml?category=sports&language=&limit=100");
}

TEST(JustinQuery, EveryCategoryAsksTheSiteForWhatItsItemNames) {
    // Each position's request, answered by the simulated site: only streams
    // the item names, and some of them. A misspelt or swapped key selects
    // nothing or another category there.
    const QStringList items = JustinQuery::categoryItems();
    ASSERT_EQ(items.size(), 18);
    for (int position = 0; position < items.size(); ++position) {
        const QString &item = items.at(position);
        SCOPED_TRACE(item.toStdString());
        // The load mode changes the maximum and not the URL, so one mode is enough here; "none"
        // avoids a language filter that could thin out the reply.
        const QList<ListedStream> streams =
            askSimulatedSite(JustinQuery::buildRequest(kApi, position, "none", 1).url);
        // An empty reply has no strays and would pass the check below, so it is reported by
        // itself. The loop then goes on, and one bad key does not hide the others.
        if (streams.isEmpty()) {
            ADD_FAILURE() << "the site lists nothing for this request";
            continue;
        }
        QSet<QString> categories;
        QStringList strays; // streams the item does not name, by their titles
        for (const ListedStream &s : streams) {
            categories.insert(s.categoryTitle);
            const QString where = s.categoryTitle + " / " + s.subcategoryTitle;
            // Producers are recognised by their flag, since their titles can be those of any
            // category. All Channels accepts every title and is checked by counts further down.
            if (item == QLatin1String("Producers")) {
                if (!s.producer)
                    strays << where;
            } else if (item != QLatin1String("All Channels") &&
                       titleWords(item) != titleWords(s.categoryTitle) &&
                       titleWords(item) != titleWords(s.subcategoryTitle)) {
                strays << where;
            }
        }
        // Up to a whole page of streams can share one wrong title pair; the message needs it once.
        strays.removeDuplicates();
        EXPECT_TRUE(strays.isEmpty()) << "also listed: " << strays.join(", ").toStdString();
        if (item == QLatin1String("All Channels")) {
            // With no filter the reply must fill the page, and more than four categories show that
            // it is not just one category's streams.
            EXPECT_EQ(streams.size(), JustinQuery::PageSize);
            EXPECT_GT(categories.size(), 4);
        }
        if (item == QLatin1String("Producers")) {
            EXPECT_GT(categories.size(), 1) << "producers come from every category";
        }
    }
}

TEST(JustinQuery, NoSelectionRequestsNothing) {
    // The 18 items sit at 0 to 17, so 18 is the first position past the end.
    for (int position : {-1, 18, 30})
        EXPECT_FALSE(JustinQuery::buildRequest(kApi, position, "en", 1).valid) << position;
}

TEST(JustinQuery, LoadModesAreTakenModulo256) {
    // 260 wraps to 4 and gives 600. 1000 wraps to 232 and -1 to 255; neither is a mode, so both
    // fall back to 100, as 5 does.
    struct Case {
        int stored;
        int count;
    } cases[] = {{0, 50},   {1, 100},   {2, 200}, {3, 300},  {4, 600},
                 {256, 50}, {260, 600}, {5, 100}, {-1, 100}, {1000, 100}};
    for (const Case &c : cases)
        EXPECT_EQ(JustinQuery::loadModeCount(c.stored), c.count) << c.stored;
}

TEST(JustinQuery, EveryLanguageRow) {
    const struct {
        const char *item;
        const char *code;
    } rows[] = {
        {"English", "en"},   {"German", "de"},    {"Spanish", "es"},  {"French", "fr"},
        {"Italian", "it"},   {"Arabic", "ar"},    {"Japanese", "ja"}, {"Polish", "pl"},
        {"Portugues", "pt"}, {"Russian", "ru"},   {"Serbian", "sr"},  {"Romanian", "ro"},
        {"Hungarian", "hu"}, {"Bulgarian", "bg"}, {"Danish", "da"},   {"Dutch", "nl"},
        {"Norwegian", "no"}, {"Swedish", "sv"},   {"Turkish", "tr"},  {"All Languages", "none"},
    };
    const int rowCount = int(std::size(rows));
    ASSERT_EQ(JustinQuery::languageItems().size(), rowCount);
    for (int position = 0; position < rowCount; ++position) {
        SCOPED_TRACE(rows[position].item);
        EXPECT_EQ(JustinQuery::languageItems().at(position), QLatin1String(rows[position].item));
        EXPECT_EQ(JustinQuery::languageCode(position), QLatin1String(rows[position].code));
    }
    // rowCount itself is the first position past the end. The empty code returned here is what
    // buildRequest turns into an empty "language=" value.
    for (int outside : {-1, rowCount, 100})
        EXPECT_EQ(JustinQuery::languageCode(outside), "") << outside;
}
