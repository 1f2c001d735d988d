#pragma once

#include "core/justin_channel.h"

#include <QByteArray>
#include <QCollator>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The Justin.tv search: the request address, the reply's parsing and the
// result grid's order. No widgets here; the search window uses these.

// `apiBase` + "/api/stream/search/" + the text + ".xml?limit=100". The text
// is sent as typed (blanks included) but percent-encoded as one path segment,
// so nothing the user types ("/", "?", "#", "%") can change the path or add
// a query.
QString SearchAddress(const QString &apiBase, const QString &text);

// The language name shown for a reply's language code (exact, case-sensitive
// match; anything else is English), before translation.
QString SearchLanguageName(const QString &code);

struct SearchReply {
    // False when the reply is not a well-formed XML document in its own
    // encoding with a "streams" root: it is refused as a whole and the
    // previous results stay.
    bool parsed = false;
    JustinChannels results;
    // The progress and per-channel lines, in the order they are logged.
    QStringList log;
};

// Parses a reply. "status", "login" and "category_title" come once per
// channel, "embed_enabled" and "language" twice (the first of each pair is
// the stream's): channel i takes element i of the first three and element 2i
// of the other two. Texts are read as core/xml_elements.h says. As in the
// stream list, a channel is listed when its "embed_enabled" reads TRUE in
// any letter case and its "login" and "status" have text once trimmed
// (TrimReplyText), and both are kept trimmed; a channel whose paired element
// is missing (a short reply) is not listed. A category is trimmed too, and
// one missing or left without text is "General". `translate` turns the
// language names into the interface language.
SearchReply ParseSearchReply(const QByteArray &xml,
                             const std::function<QString(const QString &)> &translate);

// The same reading done by the slower stream reader alone, which decides every
// document by the XML rules; ParseSearchReply answers exactly as this one does
// and uses it itself for documents its fast path leaves alone.
SearchReply ParseSearchReplyStrictly(const QByteArray &xml,
                                     const std::function<QString(const QString &)> &translate);

// One grid row: the five cells (title, channel name, category, language
// name, result number from 1).
using SearchRow = QStringList;

// Orders `rows` ascending by the cell in `column` as `collator` compares
// them; equal cells fall back to the cells from column 0 to 4 (the result
// number as a number), so a second sort by the same column changes nothing.
void SortSearchRows(QList<SearchRow> &rows, int column, const QCollator &collator);
