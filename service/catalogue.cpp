#include "catalogue.h"

#include "gzip.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace vexosvc {

namespace {

// splitmix64: tiny, and the same sequence on every platform and library,
// which std's distributions do not promise.
class Rng {
public:
    // The two generators below start from separate seeds, so changing the draws for one list
    // leaves the other as it was.
    explicit Rng(quint64 seed) : s_(seed) {}
    // Moves the state on by a fixed step and mixes a copy of it; unsigned arithmetic wraps at 64
    // bits by definition, and the mixing depends on that. Adding, dropping or reordering a draw
    // shifts the values of the draws after it, and so changes the rest of that generated list.
    quint64 next() {
        quint64 z = (s_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. For n of zero or less it returns 0 without drawing, which also keeps the
    // remainder from dividing by zero.
    int below(int n) { return n <= 0 ? 0 : int(next() % quint64(n)); }
    // below(100) gives 0 to 99, so p = 30 holds for 0 to 29, p = 0 never holds and p = 100 always
    // does. One number is drawn whatever p is.
    bool percent(int p) { return below(100) < p; }
    // The tables picked from and weighed are a few dozen entries, well within int.
    template <typename T> const T &pick(const QList<T> &list) {
        // The list must not be empty: below(0) gives 0, and element 0 would not exist. The result
        // refers into the list, so a caller that passes a temporary list has to copy the element
        // in the same statement.
        return list[below(static_cast<int>(list.size()))];
    }
    // Index into a table of weights.
    int weighted(const QList<int> &weights) {
        // Weights are relative shares; they need not add up to 100.
        int total = 0;
        for (int w : weights)
            total += w;
        // Each weight is taken off r until r falls inside one. With weights 34, 10, 8, a draw of
        // 40 is past 34, becomes 6, and 6 < 10 picks index 1.
        int r = below(total);
        for (int i = 0; i < weights.size(); ++i) {
            if (r < weights[i])
                return i;
            r -= weights[i];
        }
        // Reached when the weights are all zero, as r is then 0 and no weight exceeds it. An empty
        // table gives -1.
        return static_cast<int>(weights.size()) - 1;
    }

private:
    quint64 s_;
};

// The bar is the separator, so no phrase may contain one. The text is read as UTF-8, which the
// foreign titles need.
QStringList words(const char *text) {
    return QString::fromUtf8(text).split(QLatin1Char('|'));
}

// One row of the language table; the weight is the share of generated streams that get this
// language.
struct LanguageInfo {
    const char *code;
    int weight;
    const char *phrase; // a live-stream title in that language
};

// Built once and shared. builtinJustin() copies the weights out in this order and uses the drawn
// index on this same table, so rows can be added or moved here without touching anything else,
// though the generated streams will change.
const QList<LanguageInfo> &justinLanguages() {
    static const QList<LanguageInfo> list = {
        {"en", 40, "Live from the studio"},
        {"de", 6, "Live aus Zürich – Straßenmusik am Abend"},
        {"es", 7, "Música en directo desde Bogotá"},
        {"fr", 5, "Débat en direct : l'économie à la française"},
        {"it", 4, "Diretta da Milano — città e cultura"},
        {"ar", 3, "بث مباشر من القاهرة"},
        {"ja", 3, "東京ライブカメラ 24時間"},
        {"pl", 3, "Na żywo z Krakowa – rynek główny"},
        {"pt", 3, "Futebol ao vivo — Lisboa"},
        {"pt-br", 3, "Ao vivo do Rio de Janeiro — samba"},
        {"ru", 5, "Прямой эфир — новости дня"},
        {"sr", 2, "Уживо из Београда"},
        {"ro", 3, "În direct din București"},
        {"hu", 2, "Élő adás Budapestről"},
        {"bg", 2, "На живо от София"},
        {"da", 1, "Direkte fra København"},
        {"nl", 2, "Live vanuit Amsterdam – grachten"},
        {"no", 1, "Direkte fra Tromsø – nordlys"},
        {"sv", 2, "Direktsänt från Göteborg"},
        {"tr", 3, "Canlı yayın – İstanbul Boğazı"},
    };
    return list;
}

// Replaces each known marker wherever it occurs in the text; a marker with another name stays as
// written.
QString placeholders(QString text, const ServiceAddresses &a) {
    text.replace(QLatin1String("${ServiceBase}"), a.serviceBase());
    text.replace(QLatin1String("${JustinSiteBase}"), a.justinSiteBase());
    text.replace(QLatin1String("${JustinApiBase}"), a.base(JustinApiRole));
    text.replace(QLatin1String("${VeetleSiteBase}"), a.veetleSiteBase());
    return text;
}

// Rebuilds the value from the inside out, treating strings at any depth. Object keys are copied
// untouched, and numbers, booleans and null come back as they were.
QJsonValue substitute(const QJsonValue &v, const ServiceAddresses &a) {
    if (v.isString())
        return placeholders(v.toString(), a);
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : v.toArray())
            out.append(substitute(item, a));
        return out;
    }
    if (v.isObject()) {
        QJsonObject out;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out.insert(it.key(), substitute(it.value(), a));
        return out;
    }
    return v;
}

// The "text form" a member has for the player's reader.
QString textForm(const QJsonValue &v) {
    if (v.isString())
        return v.toString();
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Whole numbers go through qint64 because QString::number on a double keeps six significant
    // digits: 5000000123 would come out as 5e+09. A value such as 2.5 takes the second form.
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == qint64(d) ? QString::number(qint64(d)) : QString::number(d);
    }
    // Null, arrays, objects and absent members all end as an empty string, so callers that need a
    // default test contains() first.
    return {};
}

// A linear search, enough for tables this short; an unknown key gives an empty title.
QString titleOf(const QList<QPair<QString, QString>> &table, const QString &key) {
    for (const auto &p : table)
        if (p.first == key)
            return p.second;
    return {};
}

// ------------------------------------------------------------ Justin.tv

QList<JustinStream> builtinJustin(int count, const ServiceAddresses &addresses) {
    Rng rng(0x7A3511ULL);
    const auto &cats = Catalogue::justinCategories();
    const auto &subs = Catalogue::justinSubcategories();
    const QList<int> catWeights = {34, 10, 8, 16, 12, 6, 5, 9};
    const QList<int> langWeights = [] {
        QList<int> w;
        for (const auto &l : justinLanguages())
            w << l.weight;
        return w;
    }();

    const QStringList first = words("retro|night|live|super|daily|mega|urban|happy|wild|the|"
                                    "cosmic|lazy|midnight|pixel|sunny|real|planet|good|big|tiny");
    const QStringList second = words("gamer|radio|cam|news|beats|kitchen|arena|talk|cinema|"
                                     "garage|studio|lounge|zone|channel|tv|show|station|den|lab");
    QHash<QString, QStringList> phrases;
    phrases[QStringLiteral("movies")] =
        words("Classic movie marathon|Film noir night|B-movie madness|Indie film premiere|"
              "Silent films with live piano|Cult classics all week");
    phrases[QStringLiteral("comedy")] =
        words("Stand-up open mic|Improv night|Sketch comedy hour|Prank call radio|"
              "Late night laughs");
    phrases[QStringLiteral("music")] =
        words("Live DJ set|Acoustic session|Jazz from the cellar|Metal rehearsal|"
              "Piano requests|Hip hop cypher|Synthwave radio");
    phrases[QStringLiteral("series")] =
        words("Sitcom reruns 24/7|Cartoon classics|Sci-fi series marathon|Soap opera hour|"
              "Detective series night");
    phrases[QStringLiteral("documentary")] =
        words("Nature documentaries|History hour|Space documentaries|Ocean life|"
              "Travel diaries");
    phrases[QStringLiteral("sci_fi")] = words("Star trek marathon|Alien invasion films|"
                                              "Retro sci-fi serials|Robots and rockets");
    phrases[QStringLiteral("other_entertainment")] =
        words("Magic tricks live|Karaoke party|Talent show|Dance practice|Puppet theatre");
    phrases[QStringLiteral("radio_stations")] =
        words("24h rock radio|Oldies radio|Talk radio|Chill-out radio|Classical radio");
    phrases[QStringLiteral("sports")] =
        words("Sunday league football|Basketball highlights|Boxing night|Skate park cam|"
              "Cycling tour live|Cricket commentary|Ice hockey");
    phrases[QStringLiteral("news")] =
        words("World news live|City council session|Election coverage|Weather watch|"
              "Breaking news desk|Press conference");
    phrases[QStringLiteral("gaming")] =
        words("Speedrun attempts|Retro gaming night|Strategy tournament|Racing league|"
              "Puzzle marathon|Co-op campaign|Chess blitz");
    phrases[QStringLiteral("social")] =
        words("Just chatting|Coffee with friends|Ask me anything|Office cam|Study with me|"
              "Road trip");
    phrases[QStringLiteral("science_tech")] =
        words("Soldering workshop|Coding live|Telescope night|Robot building|Linux install party");
    phrases[QStringLiteral("animals")] =
        words("Puppy cam|Kitten nursery|Bird feeder cam|Aquarium live|Horse stable cam");
    phrases[QStringLiteral("other")] =
        words("Traffic cam|Harbour webcam|Construction site cam|Random stuff|Rain on the window");

    QList<JustinStream> out;
    QSet<QString> logins;
    for (int i = 0; i < count; ++i) {
        JustinStream s;
        s.id = 100000 + i;
        const int c = rng.weighted(catWeights);
        s.category = cats[c].first;
        s.categoryTitle = cats[c].second;
        if (s.category == QLatin1String("entertainment")) {
            const auto &sub = rng.pick(subs);
            s.subcategory = sub.first;
            s.subcategoryTitle = sub.second;
        }
        s.featured = rng.percent(10);
        const LanguageInfo &lang = justinLanguages()[rng.weighted(langWeights)];
        s.language = QString::fromLatin1(lang.code);
        s.channelLanguage = i % 7 == 3 ? QStringLiteral("en") : s.language;

        QString login = rng.pick(first) + (rng.percent(30) ? QStringLiteral("_") : QString()) +
                        rng.pick(second);
        if (rng.percent(40))
            login += QString::number(rng.below(100));
        while (logins.contains(login))
            login += QString::number(rng.below(10));
        logins.insert(login);
        s.login = login;

        const QString &key = s.subcategory.isEmpty() ? s.category : s.subcategory;
        QString status = rng.pick(phrases.value(key));
        if (s.language != QLatin1String("en") && rng.percent(60))
            status = QString::fromUtf8(lang.phrase);
        if (rng.percent(30))
            status += QStringLiteral(" #%1").arg(rng.below(500) + 1);
        if (rng.percent(20))
            status += QStringLiteral(" with ") + login;

        // The variety real user content brought along.
        if (i % 37 == 3)
            status = QStringLiteral("Watch %1 in HD at %2/%1 - tell your friends")
                         .arg(login, addresses.justinSiteBase());
        else if (i % 19 == 5)
            status += QStringLiteral(
                " | all day, every day, with the best guests, the longest sessions, the "
                "loudest chat and prizes for everyone who stays until the very end of the "
                "broadcast");
        else if (i % 29 == 7)
            status = QStringLiteral("  \t") + status + QStringLiteral(" \r\n ");
        if (i % 23 == 11)
            status.clear();
        if (i == 11)
            status = QStringLiteral("<script>alert('vexo')</script> Night stream");
        if (i == 41)
            status = QStringLiteral("\"><img src=x onerror=alert(1)> Tom & Jerry's \"fan\" cam");
        s.status = status;

        if (rng.percent(12))
            s.embedEnabled = QStringLiteral("false");
        else if (i % 20 == 1)
            s.embedEnabled = QStringLiteral("True");
        else if (i % 33 == 2)
            s.embedEnabled = QStringLiteral("TRUE");
        else
            s.embedEnabled = QStringLiteral("true");
        s.viewers = int(5000.0 / (1.0 + i * 0.05)) + rng.below(40);
        out.append(s);
    }
    // After the random draws, so the rest of the catalogue stays as it was.
    const QList<int> &timetable = Catalogue::timetableIndexes();
    for (int k = 0; k < timetable.size(); ++k) {
        if (timetable[k] >= out.size())
            break;
        JustinStream &s = out[timetable[k]];
        s.livePeriodSeconds = Catalogue::TimetablePeriodSeconds;
        s.liveOffsetSeconds = k * Catalogue::TimetableStepSeconds;
    }
    return out;
}

JustinStream justinFromJson(const QJsonObject &o, int index) {
    JustinStream s;
    s.id = o.value(QLatin1String("id")).toInt(200000 + index);
    s.login = textForm(o.value(QLatin1String("login")));
    s.status = textForm(o.value(QLatin1String("status")));
    s.category = textForm(o.value(QLatin1String("category")));
    s.categoryTitle = o.contains(QLatin1String("categoryTitle"))
                          ? textForm(o.value(QLatin1String("categoryTitle")))
                          : titleOf(Catalogue::justinCategories(), s.category);
    s.subcategory = textForm(o.value(QLatin1String("subcategory")));
    s.subcategoryTitle = titleOf(Catalogue::justinSubcategories(), s.subcategory);
    s.featured = o.value(QLatin1String("featured")).toBool();
    s.language = o.contains(QLatin1String("language"))
                     ? textForm(o.value(QLatin1String("language")))
                     : QStringLiteral("en");
    s.channelLanguage = o.contains(QLatin1String("channelLanguage"))
                            ? textForm(o.value(QLatin1String("channelLanguage")))
                            : s.language;
    s.embedEnabled = o.contains(QLatin1String("embedEnabled"))
                         ? textForm(o.value(QLatin1String("embedEnabled")))
                         : QStringLiteral("true");
    s.viewers = o.value(QLatin1String("viewers")).toInt(0);
    s.media = textForm(o.value(QLatin1String("media")));
    s.live = o.value(QLatin1String("live")).toBool(true);
    return s;
}

// ------------------------------------------------------------ Veetle

struct VeetleCategory {
    // The number written, as text or as a JSON number, into an entry's categoryId.
    int code;
    // Relative share of the generated entries.
    int weight;
    // Titles separated by bars, split by words() when an entry is made.
    const char *titles;
};

// Generates entries whose members vary in type or are left out on fixed cycles of the index, so a
// reader meets each irregular form at known positions. As with the streams, the count does not
// affect the draws: the first 1000 entries are the same in a list of 10000.
QList<VeetleEntry> builtinVeetle(int count, const ServiceAddresses &addresses) {
    Rng rng(0x5EE71EULL);
    static const QList<VeetleCategory> cats = {
        {10, 16,
         "Classic Movies 24/7|Action Movie Channel|Horror Night|Western Theatre|"
         "Kung Fu Cinema|Family Movies|Romance Classics"},
        {20, 12, "Cartoon Network Classics|Sitcom Central|Anime Zone|Crime Series|Drama Marathon"},
        {70, 14,
         "Dance Radio|Rock Legends|Reggae Vibes|Electro House Live|Latin Hits|"
         "Country Roads|Jazz Cafe"},
        {80, 12, "Football Live|Wrestling Classics|Motorsport TV|Tennis Replay|Fight Night"},
        {30, 8, "World News 24|Business Report|Local News Live|Weather Channel"},
        {40, 10, "Game Walkthroughs|Retro Consoles|eSports Arena|Pixel Party"},
        {50, 7, "Comedy Central Live|Funny Clips|Stand-up Stage"},
        {60, 8, "Animation Station|Classic Cartoons|Stop Motion Studio"},
        {90, 5, "Science Lectures|Language Lessons|Math Tutoring|History Channel"},
        {100, 4, "Sunday Service|Gospel Music|Meditation Hour"},
        {110, 4, "Concert Live|Festival Stage|Conference Stream|Wedding Live"},
    };
    // Taken in table order, so a drawn index fits both this list and cats.
    QList<int> weights;
    for (const auto &c : cats)
        weights << c.weight;
    const QStringList foreign =
        words("Кино онлайн|Película del día — estreno|Série brésilienne à la télé|"
              "日本のアニメ|Türkçe dizi keyfi|Musique française en continu|"
              "Fußball Bundesliga Rückblick|Ελληνική μουσική");
    const QStringList descriptions =
        words("Non-stop entertainment for everyone|The best of the best, all day|"
              "Broadcasting live since 2009|Requests welcome in the chat|"
              "HD quality whenever the uplink allows");

    QList<VeetleEntry> out;
    out.reserve(count);
    const qint64 epoch = 1262304000; // fixed, so the catalogue is the same every run
    for (int i = 0; i < count; ++i) {
        const VeetleCategory &cat = cats[rng.weighted(weights)];
        VeetleEntry e;
        // Ten hex digits from 40 random bits, then the index in at least six, zero-padded: entry
        // 255 ends in 0000ff. The index part keeps ids distinct even if two random parts are
        // equal.
        e.channelId = QStringLiteral("%1%2")
                          .arg(rng.next() & 0xFFFFFFFFFFULL, 10, 16, QLatin1Char('0'))
                          .arg(i, 6, 16, QLatin1Char('0'));
        // The list made by words() is a temporary, so the title has to be a copy and not a
        // reference.
        QString title = rng.pick(words(cat.titles));
        if (rng.percent(50))
            title += QStringLiteral(" %1").arg(rng.below(99) + 1);
        // Replaces the whole title, with any number just added; the long ending below can still
        // follow a foreign title.
        if (i % 10 == 6)
            title = rng.pick(foreign);
        if (i % 21 == 8)
            title += QStringLiteral(" - the one and only channel that brings you every single "
                                    "classic all day long, uncut, uncensored and in glorious HD");
        if (i == 7)
            title = QStringLiteral("<script>alert(\"veetle\")</script> Movie & Music");
        e.title = title;
        // Each arg() fills the lowest marker left. The last part runs from 1 to 254, leaving out 0
        // and 255.
        e.host = QStringLiteral("10.%1.%2.%3")
                     .arg(rng.below(64))
                     .arg(rng.below(256))
                     .arg(rng.below(254) + 1);
        // Entry 20, and each 43rd after it, has category 0, which no row of the table uses.
        e.categoryText = i % 43 == 20 ? QStringLiteral("0") : QString::number(cat.code);
        // Kept in the entry only and not written to its JSON, so nothing in the listing tells
        // these channels apart.
        e.backendFailure = i % 9 == 4;
        // Stored even where the JSON leaves the description out, as for entry 4, so a lookup
        // through findVeetle() still has one.
        e.description = rng.pick(descriptions);

        QJsonObject o;
        o.insert(QStringLiteral("isPublic"), i % 29 != 6);
        o.insert(QStringLiteral("Host"), e.host);
        o.insert(QStringLiteral("channelId"), e.channelId);
        // The site wrote some category ids as numbers, most as strings.
        if (i % 7 == 3)
            o.insert(QStringLiteral("categoryId"), e.categoryText.toInt());
        else
            o.insert(QStringLiteral("categoryId"), e.categoryText);
        o.insert(QStringLiteral("title"), e.title);
        if (i % 11 != 4)
            o.insert(QStringLiteral("description"), e.description);
        o.insert(QStringLiteral("signalQuality"), rng.below(101));
        // Up to 30 million seconds, about 347 days, after the fixed base. The start times below
        // add to this value, so none comes before the creation.
        const qint64 created = epoch + rng.below(30000000);
        o.insert(QStringLiteral("creationTime"), created);
        // Drawn before the override, so entry 13 uses up as many numbers as it would without it
        // and later entries are not shifted.
        qint64 views = rng.below(200000);
        if (i == 13)
            views = 5000000123LL; // beyond 32 bits, as a counter that ran away
        o.insert(QStringLiteral("numberOfViews"), views);
        o.insert(QStringLiteral("startTime"), created + rng.below(86400));
        o.insert(QStringLiteral("homeChannelHost"),
                 QStringLiteral("cs%1.veetle.com").arg(rng.below(40)));
        o.insert(QStringLiteral("chost"),
                 QStringLiteral("10.1.%1.%2").arg(rng.below(256)).arg(rng.below(256)));
        // 300 to 2999 where present. Where the member is left out the draw is skipped too, which
        // is harmless to repeatability because the choice depends on the index alone.
        if (i % 19 != 7)
            o.insert(QStringLiteral("bitrate"), 300 + rng.below(2700));
        o.insert(QStringLiteral("popularityIndex"), rng.below(5000));
        o.insert(QStringLiteral("broadcastStartedTime"), created + rng.below(3600));
        // Three forms: the string "true" for entries 2, 33 and so on, no member at all for 9, 32
        // and so on, and otherwise a real boolean, true in about 65 of 100.
        if (i % 31 == 2)
            o.insert(QStringLiteral("flashEnabled"), QStringLiteral("true"));
        else if (i % 23 != 9)
            o.insert(QStringLiteral("flashEnabled"), rng.percent(65));
        const QString logoBase =
            addresses.veetleSiteBase() + QStringLiteral("/images/logos/") + e.channelId;
        // Entry 3 has only the large logo, entry 5 has none, and entry 6 has both sizes.
        if (i % 17 == 3) {
            o.insert(QStringLiteral("logo"),
                     QJsonObject{{QStringLiteral("lg"), logoBase + QStringLiteral("_lg.svg")}});
        } else if (i % 13 != 5) {
            o.insert(QStringLiteral("logo"),
                     QJsonObject{{QStringLiteral("sm"), logoBase + QStringLiteral("_sm.svg")},
                                 {QStringLiteral("lg"), logoBase + QStringLiteral("_lg.svg")}});
        }
        // Serialised once here, after the last member is set; a later change to the entry's fields
        // would not show in the listing.
        e.json = QJsonDocument(o).toJson(QJsonDocument::Compact);
        out.append(e);
    }
    return out;
}

// Splits a file entry into what the service keeps for itself and what the listing shows.
VeetleEntry veetleFromJson(const QJsonValue &value) {
    VeetleEntry e;
    if (!value.isObject()) {
        // Served as it is: the player must skip what it cannot read.
        e.json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // QJsonDocument holds only an array or an object at the top, so the value is wrapped and
        // the two brackets cut off again: 42 becomes [42] and then 42. The other fields stay
        // empty, and finish() leaves such an entry out of its index.
        e.json = e.json.mid(1, e.json.size() - 2);
        return e;
    }
    QJsonObject o = value.toObject();
    // media and backendFailure are read and then removed, so they steer the service without
    // appearing in the served JSON.
    e.media = textForm(o.value(QLatin1String("media")));
    e.backendFailure = o.value(QLatin1String("backendFailure")).toBool();
    o.remove(QLatin1String("media"));
    o.remove(QLatin1String("backendFailure"));
    // These copies are text whatever type the file used; the JSON below keeps the original types,
    // so a numeric categoryId is still served as a number.
    e.channelId = textForm(o.value(QLatin1String("channelId")));
    e.title = textForm(o.value(QLatin1String("title")));
    e.description = textForm(o.value(QLatin1String("description")));
    e.host = textForm(o.value(QLatin1String("Host")));
    e.categoryText = textForm(o.value(QLatin1String("categoryId")));
    e.json = QJsonDocument(o).toJson(QJsonDocument::Compact);
    return e;
}

} // namespace

// The order counts: builtinJustin() matches its weights to these rows by position.
const QList<QPair<QString, QString>> &Catalogue::justinCategories() {
    static const QList<QPair<QString, QString>> list = {
        {QStringLiteral("entertainment"), QStringLiteral("Entertainment")},
        {QStringLiteral("sports"), QStringLiteral("Sports")},
        {QStringLiteral("news"), QStringLiteral("News & Events")},
        {QStringLiteral("gaming"), QStringLiteral("Gaming")},
        {QStringLiteral("social"), QStringLiteral("Social")},
        {QStringLiteral("science_tech"), QStringLiteral("Science & Tech")},
        {QStringLiteral("animals"), QStringLiteral("Animals")},
        {QStringLiteral("other"), QStringLiteral("Other")},
    };
    return list;
}

// Subdivisions of entertainment, picked with equal chance. A new key also needs a phrase list in
// builtinJustin().
const QList<QPair<QString, QString>> &Catalogue::justinSubcategories() {
    static const QList<QPair<QString, QString>> list = {
        {QStringLiteral("movies"), QStringLiteral("Movies")},
        {QStringLiteral("comedy"), QStringLiteral("Comedy")},
        {QStringLiteral("music"), QStringLiteral("Music")},
        {QStringLiteral("series"), QStringLiteral("TV Series")},
        {QStringLiteral("documentary"), QStringLiteral("Documentary")},
        {QStringLiteral("sci_fi"), QStringLiteral("Sci Fi")},
        {QStringLiteral("other_entertainment"), QStringLiteral("Other Entertainment")},
        {QStringLiteral("radio_stations"), QStringLiteral("Radio Stations")},
    };
    return list;
}

// Both lists must be complete before finish(), which derives the indexes and the listing from
// them.
Catalogue Catalogue::builtin(const CatalogueSizes &sizes, const ServiceAddresses &addresses) {
    Catalogue c;
    c.justin_ = builtinJustin(sizes.justin, addresses);
    c.veetle_ = builtinVeetle(sizes.veetle, addresses);
    c.finish();
    return c;
}

// Returns false with *error set if the file cannot be opened, parsed or accepted; *out is then
// left unchanged. Both pointers must be valid. The sizes matter only for a list that the file does
// not contain.
bool Catalogue::fromFile(const QString &path, const CatalogueSizes &sizes,
                         const ServiceAddresses &addresses, Catalogue *out, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read catalogue %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = pe.error != QJsonParseError::NoError
                     ? QStringLiteral("catalogue %1: %2 at offset %3")
                           .arg(path, pe.errorString())
                           .arg(pe.offset)
                     : QStringLiteral("catalogue %1: the top level must be an object").arg(path);
        return false;
    }
    // Done after parsing, so an inserted address cannot upset the JSON syntax, and error offsets
    // refer to the file as written. An object stays an object, so toObject() loses nothing.
    const QJsonObject root = substitute(doc.object(), addresses).toObject();
    // Without this check toArray() would turn a wrong type into an empty array, and the mistake
    // would pass as an empty list.
    for (const char *key : {"justin", "veetle"})
        if (root.contains(QLatin1String(key)) && !root.value(QLatin1String(key)).isArray()) {
            *error = QStringLiteral("catalogue %1: \"%2\" must be an array")
                         .arg(path, QLatin1String(key));
            return false;
        }
    // Filled locally so that a bad entry halfway through cannot leave the caller with part of a
    // catalogue.
    Catalogue c;
    // Presence decides, not content: an empty array gives no streams, while a missing member
    // brings in the generated ones.
    if (root.contains(QLatin1String("justin"))) {
        const QJsonArray list = root.value(QLatin1String("justin")).toArray();
        for (int i = 0; i < list.size(); ++i) {
            if (!list[i].isObject()) {
                *error = QStringLiteral("catalogue %1: justin entry %2 is not an object")
                             .arg(path)
                             .arg(i);
                return false;
            }
            c.justin_.append(justinFromJson(list[i].toObject(), i));
        }
    } else {
        c.justin_ = builtinJustin(sizes.justin, addresses);
    }
    if (root.contains(QLatin1String("veetle"))) {
        // Unlike the Justin list, entries that are not objects are accepted here and passed on to
        // the listing.
        for (const QJsonValue &v : root.value(QLatin1String("veetle")).toArray())
            c.veetle_.append(veetleFromJson(v));
    } else {
        c.veetle_ = builtinVeetle(sizes.veetle, addresses);
    }
    c.finish();
    *out = c;
    return true;
}

// Derives all lookup and serving data from the two lists. Sorting has to come first, because the
// index stores positions; the sort is stable, so streams with equal audiences keep their earlier
// order.
void Catalogue::finish() {
    // The stream list is ordered by audience, as the real interface was.
    std::stable_sort(
        justin_.begin(), justin_.end(),
        [](const JustinStream &a, const JustinStream &b) { return a.viewers > b.viewers; });
    justinIndex_.clear();
    // Positions and not pointers, so the index still fits after the catalogue is copied, as
    // fromFile() does with its result.
    for (int i = 0; i < justin_.size(); ++i)
        justinIndex_.insert(justin_[i].login.toLower(), i);
    // Entries without an id cannot be looked up, and for a repeated id the first entry keeps its
    // place; all of them still appear in the listing.
    veetleIndex_.clear();
    for (int i = 0; i < veetle_.size(); ++i)
        if (!veetle_[i].channelId.isEmpty() && !veetleIndex_.contains(veetle_[i].channelId))
            veetleIndex_.insert(veetle_[i].channelId, i);

    // An estimate that saves repeated regrowth while joining: the text of each entry plus its
    // comma. The array still grows by itself if more is needed.
    qsizetype size = 64;
    for (const VeetleEntry &e : veetle_)
        size += e.json.size() + 1;
    listing_.clear();
    listing_.reserve(size);
    listing_ += '[';
    // The comma goes before each entry but the first, so no comma trails, and an empty list gives
    // "[]".
    for (int i = 0; i < veetle_.size(); ++i) {
        if (i)
            listing_ += ',';
        listing_ += veetle_[i].json;
    }
    // The site's own pages loaded this file as a script; a reader that does not
    // stop after the array meets this.
    listing_ += "];\nif (typeof VEETLE !== \"undefined\" && VEETLE.ChannelListing) "
                "{ VEETLE.ChannelListing.loaded(); }\n";
    // Must follow the last addition to listing_, so both forms hold the same bytes. Above 8 MiB (8
    // << 20 = 8388608 bytes) 1 is passed in place of 6; a listing of exactly that size still gets
    // 6.
    listingGzip_ = gzipCompress(listing_, listing_.size() > (8 << 20) ? 1 : 6);
}

bool JustinStream::liveAt(qint64 secondsSinceStart) const {
    if (!live)
        return false;
    if (livePeriodSeconds <= 0)
        return true;
    const qint64 phase = (secondsSinceStart + liveOffsetSeconds) % livePeriodSeconds;
    return phase < livePeriodSeconds / 2;
}

const QList<int> &Catalogue::timetableIndexes() {
    static const QList<int> indexes = {1, 4, 7, 10};
    return indexes;
}

// Ignores case, as finish() stored the logins in lower case. Returns nullptr for an unknown login;
// otherwise the pointer leads into this catalogue's own list and must not outlive it.
const JustinStream *Catalogue::findJustin(const QString &login) const {
    const auto it = justinIndex_.constFind(login.toLower());
    return it == justinIndex_.constEnd() ? nullptr : &justin_[*it];
}

// Matches the id exactly, case included, with the same nullptr result and pointer lifetime as
// findJustin().
const VeetleEntry *Catalogue::findVeetle(const QString &channelId) const {
    const auto it = veetleIndex_.constFind(channelId);
    return it == veetleIndex_.constEnd() ? nullptr : &veetle_[*it];
}

} // namespace vexosvc
