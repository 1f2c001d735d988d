#include "justin/justin_query.h"

#include <gtest/gtest.h>

namespace {
const QString kApi = QStringLiteral("http://api.example:81");
}

TEST(JustinQuery, RequestTable) {
    struct Case {
        int category;
        const char *language;
        int loadMode;
        const char *url; // after the API base
        int maximum;
    } cases[] = {
        {0, "en", 1, "/api/stream/list.xml?category=entertainment&language=en&limit=100", 150},
        {0, "en", 4, "/api/stream/list.xml?category=entertainment&language=en&limit=100", 650},
        {2, "de", 0, "/api/stream/list.xml?category=news&language=de&limit=100", 100},
        {3, "fr", 2, "/api/stream/list.xml?category=gaming&language=fr&limit=100", 200},
        {4, "en", 3, "/api/stream/list.xml?category=featured&language=en&limit=100", 300},
        {9, "de", 1, "/api/stream/list.xml?subcategory=series&language=de&limit=100", 100},
        {11, "ja", 1, "/api/stream/list.xml?subcategory=sci_fi&language=ja&limit=100", 100},
        {13, "ro", 1, "/api/stream/list.xml?subcategory=other_entertainment&language=ro&limit=100",
         100},
        {16, "en", 1, "/api/stream/list.xml?category=other&language=en&limit=100", 100},
        // All Languages with All Channels: no language parameter at all.
        {17, "none", 1, "/api/stream/list.xml?&limit=100", 200},
        // A language position that was never valid leaves the code empty.
        {1, "", 1, "/api/stream/list.xml?category=sports&language=&limit=100", 150},
    };
    for (const Case &c : cases) {
        const JustinQuery::Request r = JustinQuery::buildRequest(
            kApi, c.category, QString::fromLatin1(c.language), c.loadMode);
        EXPECT_TRUE(r.valid) << c.category;
        EXPECT_EQ(r.url, kApi + QString::fromLatin1(c.url)) << c.category;
        EXPECT_EQ(r.maximum, c.maximum) << c.category;
    }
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

TEST(JustinQuery, LanguageCodes) {
    EXPECT_EQ(JustinQuery::languageCode(0), "en");
    EXPECT_EQ(JustinQuery::languageCode(8), "pt");
    EXPECT_EQ(JustinQuery::languageCode(19), "none");
    EXPECT_EQ(JustinQuery::languageCode(20), "");
    EXPECT_EQ(JustinQuery::languageCode(-1), "");
    EXPECT_EQ(JustinQuery::categoryItems().size(), 18);
    EXPECT_EQ(JustinQuery::languageItems().size(), 20);
}
