#include "justin/justin_query.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {
const QString kApi = QStringLiteral("http://api.example:81");
}

TEST(JustinQuery, EveryCategoryRow) {
    // Position, item text, selecting query, what the load-mode count L gets.
    struct Row {
        const char *item;
        const char *query;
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
    ASSERT_EQ(JustinQuery::categoryItems().size(), rowCount);
    // Each row against two load modes (L = 50 and 600) and two languages, the
    // page size staying 100 throughout.
    for (int position = 0; position < rowCount; ++position) {
        const Row &row = rows[position];
        SCOPED_TRACE(row.item);
        EXPECT_EQ(JustinQuery::categoryItems().at(position), QLatin1String(row.item));
        const QString base = kApi + "/api/stream/list.xml?" + QLatin1String(row.query);
        const JustinQuery::Request de = JustinQuery::buildRequest(kApi, position, "de", 0);
        EXPECT_TRUE(de.valid);
        EXPECT_EQ(de.url, base + "&language=de&limit=100");
        EXPECT_EQ(de.maximum, 50 + row.extra);
        const JustinQuery::Request all = JustinQuery::buildRequest(kApi, position, "none", 4);
        EXPECT_EQ(all.url, base + "&limit=100");
        EXPECT_EQ(all.maximum, 600 + row.extra);
    }
    // A language position that was never valid leaves the code empty.
    EXPECT_EQ(JustinQuery::buildRequest(kApi, 1, "", 1).url,
              kApi + "/api/stream/list.xml?category=sports&language=&limit=100");
}

TEST(JustinQuery, NoSelectionRequestsNothing) {
    for (int position : {-1, 18, 30})
        EXPECT_FALSE(JustinQuery::buildRequest(kApi, position, "en", 1).valid) << position;
}

TEST(JustinQuery, LoadModesAreTakenModulo256) {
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
    for (int outside : {-1, rowCount, 100})
        EXPECT_EQ(JustinQuery::languageCode(outside), "") << outside;
}
