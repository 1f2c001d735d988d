#pragma once

#include "service_addresses.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace vexosvc {

// One live stream of the Justin.tv simulator.
struct JustinStream {
    int id = 0;
    QString login;
    QString status; // may be empty, padded, long, hostile: it is user content
    QString category;
    QString categoryTitle;
    QString subcategory;
    QString subcategoryTitle;
    bool featured = false;
    QString language;        // the stream's language (the first "language" element)
    QString channelLanguage; // the broadcaster's (the nested one)
    QString embedEnabled;    // as written: "true", "True", "false", ...
    int viewers = 0;
    QString media; // file inside --media, or empty for a test card
    // On the air or not: a catalogue file says so with "live"; a stream with
    // a period goes live and offline by itself, on the air for the first half
    // of each period counted from the service's start, shifted by the offset.
    bool live = true;
    int livePeriodSeconds = 0;
    int liveOffsetSeconds = 0;
    bool liveAt(qint64 secondsSinceStart) const;
};

// One entry of the Veetle listing.
struct VeetleEntry {
    QString channelId;
    QString title;
    QString description;
    QString host;
    QString categoryText;
    QString media;
    bool backendFailure = false;
    QByteArray json; // the entry exactly as the listing serves it
};

struct CatalogueSizes {
    int justin = 600;
    int veetle = 300;
};

// The channels both simulators serve. The built-in one is the same on every
// run; a file can replace either list.
class Catalogue {
public:
    static Catalogue builtin(const CatalogueSizes &sizes, const ServiceAddresses &addresses);
    // The built-in catalogue's streams that keep a timetable: four of the most
    // watched (the 2nd, 5th, 8th and 11th), each live for two minutes and then
    // offline for two, a minute apart: two of them are live at any moment, and
    // every minute one goes offline and another goes live. At the start the
    // 2nd and the 5th are live.
    static constexpr int TimetablePeriodSeconds = 240;
    static constexpr int TimetableStepSeconds = 60;
    static const QList<int> &timetableIndexes();

    // File format (JSON object): "justin": array of stream objects (a
    // stream's "live": false leaves it out of the stream list), "veetle":
    // array of listing entries. A list the file lacks stays the built-in one.
    // Strings may name the live addresses as ${ServiceBase}, ${JustinSiteBase},
    // ${VeetleSiteBase}, ${JustinApiBase}.
    static bool fromFile(const QString &path, const CatalogueSizes &sizes,
                         const ServiceAddresses &addresses, Catalogue *out, QString *error);

    const QList<JustinStream> &justin() const { return justin_; }
    const QList<VeetleEntry> &veetle() const { return veetle_; }
    const JustinStream *findJustin(const QString &login) const;
    const VeetleEntry *findVeetle(const QString &channelId) const;

    // "/channel-listing-cross-site.js": the JSON array followed by a little
    // script, as the real site served it to its own pages.
    const QByteArray &listing() const { return listing_; }
    const QByteArray &listingGzip() const { return listingGzip_; }

    // Category keys of the stream-list interface, with their titles.
    static const QList<QPair<QString, QString>> &justinCategories();
    static const QList<QPair<QString, QString>> &justinSubcategories();

private:
    void finish();

    QList<JustinStream> justin_;
    QList<VeetleEntry> veetle_;
    QHash<QString, int> justinIndex_;
    QHash<QString, int> veetleIndex_;
    QByteArray listing_;
    QByteArray listingGzip_;
};

} // namespace vexosvc
