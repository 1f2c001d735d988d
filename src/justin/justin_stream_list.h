#pragma once

#include "core/justin_channel.h"

#include <QByteArray>
#include <QString>

class VexoHttpClient;

// One page of the Justin.tv stream list, read the way the player always has:
// the "status", "login" and "embed_enabled" elements anywhere in the
// document, each list in document order, their texts read as
// core/xml_elements.h says; stream i is the i-th "status", the i-th "login"
// and the (2i)-th "embed_enabled". A stream is listed when its flag reads
// TRUE in any letter case and its login and its status have text once
// trimmed (TrimReplyText); both are kept trimmed.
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
