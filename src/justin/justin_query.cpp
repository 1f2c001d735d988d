#include "justin/justin_query.h"

#include "core/category_items.h"
#include "core/xml_text.h"

#include <QSet>
#include <QUrl>

namespace JustinQuery {

namespace {
struct Category {
    const char *item;
    const char *query;
    int extra; // added to L for the maximum
};

const Category kCategories[] = {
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
constexpr int kCategoryCount = int(sizeof(kCategories) / sizeof(kCategories[0]));
const int kLoadModes[] = {50, 100, 200, 300, 600};
} // namespace

const QStringList &categoryItems() {
    static const QStringList items = CategoryItems(kCategories);
    return items;
}

const QStringList &languageItems() {
    static const QStringList items = {
        "English", "German",    "Spanish",   "French",  "Italian",  "Arabic",       "Japanese",
        "Polish",  "Portugues", "Russian",   "Serbian", "Romanian", "Hungarian",    "Bulgarian",
        "Danish",  "Dutch",     "Norwegian", "Swedish", "Turkish",  "All Languages"};
    return items;
}

// Runs parallel to languageItems: position 1 is "German" there and "de" here. The last entry,
// "none", makes buildRequest leave out the language filter.
const QStringList &languageCodes() {
    static const QStringList codes = {"en", "de", "es", "fr", "it", "ar", "ja", "pl", "pt", "ru",
                                      "sr", "ro", "hu", "bg", "da", "nl", "no", "sv", "tr", "none"};
    return codes;
}

QString languageCode(int position) {
    return position >= 0 && position < languageCodes().size() ? languageCodes().at(position)
                                                              : QString();
}

int loadModeCount(int storedValue) {
    // Only the low byte counts: 258 becomes 2 and gives 200, while -1 becomes 255 and falls back
    // to 100.
    const int mode = storedValue & 0xFF;
    return mode <= 4 ? kLoadModes[mode] : kLoadModes[1];
}

Request buildRequest(const QString &apiBase, int categoryPosition, const QString &justinLanguage,
                     int storedLoadMode) {
    Request r;
    if (categoryPosition < 0 || categoryPosition >= kCategoryCount)
        return r;
    const Category &c = kCategories[categoryPosition];
    r.valid = true;
    // "All Channels" has an empty query, so its URL continues directly with "&language=" or
    // "&limit=".
    r.url = apiBase + QStringLiteral("/api/stream/list.xml?") + QLatin1String(c.query);
    if (justinLanguage != QLatin1String("none"))
        r.url += QStringLiteral("&language=") + justinLanguage;
    r.url += QStringLiteral("&limit=") + QString::number(PageSize);
    // Sports Channels with load mode 2 may gather 200 + 50 = 250 channels, more than one page of
    // 100 holds.
    r.maximum = loadModeCount(storedLoadMode) + c.extra;
    return r;
}

QList<LiveCheckRequest> buildLiveCheckRequests(const QString &apiBase, const QStringList &names,
                                               int maxUrl) {
    const QString head = apiBase + QStringLiteral("/api/stream/list.xml?channel=");
    const QString tail = QStringLiteral("&limit=") + QString::number(PageSize);
    QList<LiveCheckRequest> requests;
    QString list;
    QStringList inList;
    auto close = [&] {
        if (!inList.isEmpty())
            requests.append({head + list + tail, inList});
        list.clear();
        inList.clear();
    };
    QSet<QString> asked;
    for (const QString &raw : names) {
        const QString name = TrimReplyText(raw);
        if (name.isEmpty() || asked.contains(name.toCaseFolded()))
            continue;
        asked.insert(name.toCaseFolded());
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(name));
        if (!inList.isEmpty() &&
            (inList.size() == PageSize ||
             head.size() + list.size() + 1 + encoded.size() + tail.size() > maxUrl))
            close();
        if (!inList.isEmpty())
            list += QLatin1Char(',');
        list += encoded;
        inList.append(name);
    }
    close();
    return requests;
}

} // namespace JustinQuery
