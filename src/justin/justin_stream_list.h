#pragma once

#include "core/justin_channel.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class VexoHttpClient;

// One page of the Justin.tv stream list, read the way the player always has:
// the "status", "login" and "embed_enabled" elements anywhere in the
// document, each list in document order, their texts read as
// core/xml_elements.h says; stream i is the i-th "status", the i-th "login"
// and the (2i)-th "embed_enabled". A stream is listed when its flag reads
// TRUE in any letter case and its login and its status have text once
// trimmed (TrimReplyText); both are kept trimmed. The i-th "channel_count"
// is its viewers, when it reads as a count.
struct StreamListPage {
    bool ok = false;     // false: not a well-formed document with a "streams" root
    int statusCount = 0; // streams on the page, usable or not
    JustinChannels records;
};

// `siteBase` is JustinSiteBase; titles naming it with its scheme show it
// without the scheme.
StreamListPage ParseStreamListPage(const QByteArray &bytes, const QString &siteBase);

// The same reading done by the slower stream reader alone, which decides every
// document by the XML rules; ParseStreamListPage answers exactly as this one
// does and uses it itself for documents its fast path leaves alone.
StreamListPage ParseStreamListPageStrictly(const QByteArray &bytes, const QString &siteBase);

// A channel on the air, as the reply to a live check (the stream list asked
// with "channel=") names it: stream i is the i-th "login", "status" and
// "channel_count" (its viewers) and the (2i)-th "embed_enabled".
struct LiveStream {
    QString login;           // trimmed, as the reply spells it
    QString status;          // trimmed; empty when the stream has none
    int viewers = -1;        // -1: the reply gives no count that reads as one
    bool embeddable = false; // its flag reads TRUE in any letter case
};

// The channels on the air that one or more replies name, found by name with
// letter case aside.
struct LiveStreams {
    bool ok = false;                   // false: the reply was not a stream list
    QHash<QString, LiveStream> byName; // key: the login, case folded

    const LiveStream *find(const QString &name) const;
    bool isLive(const QString &name) const { return find(name) != nullptr; }
    // Takes in the channels of another reply.
    void merge(const LiveStreams &other);
};

// A stream without a login is no channel and is left out; every other one
// listed is on the air, whether it may be embedded or not.
LiveStreams ParseLiveStreams(const QByteArray &bytes);

// What a whole load did to the records.
enum class JustinLoadOutcome {
    FirstPageFailed, // nothing changed
    Completed,       // every page arrived
    LaterPageFailed, // the records hold the pages fetched so far
};

// No real catalogue comes near this many pages (200,000 streams); a site that
// keeps sending full, ever-changing pages is stopped here.
inline constexpr int kJustinPageCeiling = 2000;

// Downloads the list for `url` page by page ("&offset=" 0, 100, ...) while
// pages come back full and the record count is within `maximum`. Before each
// page the system proxy is looked up again and the catalogue headers are set
// on `client`. The records are replaced only once a first page has arrived
// and parsed. A page identical to the one before (a site ignoring the
// offset) ends the load as complete. Writes the load's log lines.
JustinLoadOutcome LoadJustinStreamList(VexoHttpClient &client, const QString &url, int maximum,
                                       const QString &siteBase, JustinChannels &channels);
