#pragma once

#include <QString>
#include <QStringList>

// The Justin.tv stream-list query: which URL a category, a language and a
// load mode ask for, and how many channels a load may gather.
namespace JustinQuery {

inline constexpr int PageSize = 100;

// Item texts of the category list (ComboBox1), positions 0 to 17.
const QStringList &categoryItems();
// Item texts and codes of the language list (ComboBox2), positions 0 to 19.
const QStringList &languageItems();
const QStringList &languageCodes();

// The language code of a list position; empty for a position outside the list.
QString languageCode(int position);

// L for a stored "Settings\ChannelLoadMode2" value. The value is taken
// modulo 256 first; a result outside 0 to 4 counts as the default mode 1.
int loadModeCount(int storedValue);

struct Request {
    bool valid = false; // false: no category selected, nothing to load
    QString url;        // without the "&offset=" that each page adds
    int maximum = 0;
};

// The request for a category position, the current `JustinLanguage` and the
// stored load mode.
Request buildRequest(const QString &apiBase, int categoryPosition, const QString &justinLanguage,
                     int storedLoadMode);

// The longest request address the live check sends: well within what
// servers and proxies take (8 KB is a common limit for a request line).
inline constexpr int LiveCheckMaxUrl = 2000;

// The stream-list requests that ask which of `names` are on the air:
// `apiBase` + "/api/stream/list.xml?channel=" + the names, percent-encoded
// and parted by commas, + "&limit=100". Names are trimmed (as TrimReplyText
// trims a reply's login), blank ones left
// out and each asked once (letter case aside, first spelling kept). A
// request holds at most PageSize names (the interface's page, so that one
// page answers it) and is at most `maxUrl` characters long; a name too long
// for any request with others goes alone.
struct LiveCheckRequest {
    QString url;
    QStringList names; // the names it asks for, trimmed, as the caller spelt them
};
QList<LiveCheckRequest> buildLiveCheckRequests(const QString &apiBase, const QStringList &names,
                                               int maxUrl = LiveCheckMaxUrl);

} // namespace JustinQuery
