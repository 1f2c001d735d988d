/*
 * Covers a channel search from the request address to the sorted result rows, without doing any
 * network work. Both parsers collect the texts of the same elements into parallel lists and hand
 * them to replyFromTexts, which joins them by index into channels and log lines. They differ only
 * in the XML reader they call.
 */
#include "favorites/search_reply.h"

#include "core/xml_elements.h"
#include "core/xml_text.h"

#include <QUrl>

#include <algorithm>

// The text is encoded as UTF-8 with reserved characters escaped, so that typed text cannot break
// up the path: "a b/c" becomes "a%20b%2Fc". The encoded bytes are plain ASCII, which makes
// fromLatin1 sufficient.
QString SearchAddress(const QString &apiBase, const QString &text) {
    return apiBase + QStringLiteral("/api/stream/search/") +
           QString::fromLatin1(QUrl::toPercentEncoding(text)) + QStringLiteral(".xml?limit=100");
}

// Matches codes exactly, case included, so "pt-br" is found while "PT-BR", an unknown code or an
// empty one gives "English".
QString SearchLanguageName(const QString &code) {
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("de"), QStringLiteral("German")},
        {QStringLiteral("es"), QStringLiteral("Spanish")},
        {QStringLiteral("fr"), QStringLiteral("French")},
        {QStringLiteral("it"), QStringLiteral("Italian")},
        {QStringLiteral("pt-br"), QStringLiteral("Portuguese")},
        {QStringLiteral("pt"), QStringLiteral("Portuguese")},
        {QStringLiteral("ro"), QStringLiteral("Romanian")},
        {QStringLiteral("ru"), QStringLiteral("Russian")},
        {QStringLiteral("ja"), QStringLiteral("Japanese")},
    };
    for (const auto &entry : table)
        if (entry.first == code)
            return entry.second;
    return QStringLiteral("English");
}

namespace {

// The elements a reply is read by, in the order of XmlElementTexts::lists.
enum List { Status, Login, Embed, Language, Category };

// Joins the lists by position. Status, login and category are read at index i, but embed and
// language at 2 * i: stream 3 takes login[3], embed[6] and language[6]. The status list sets the
// number of streams, and since the others may be shorter, each index is checked before use.
SearchReply replyFromTexts(const XmlElementTexts &texts,
                           const std::function<QString(const QString &)> &translate) {
    SearchReply reply;
    // Not a document in its own encoding, or a well-formed page of another
    // kind (a network's sign-in page), which taken as one would read as
    // "nothing found".
    if (!texts.ok)
        return reply;
    const std::vector<QString> &status = texts.lists[Status];
    const std::vector<QString> &login = texts.lists[Login];
    const std::vector<QString> &embed = texts.lists[Embed];
    const std::vector<QString> &language = texts.lists[Language];
    const std::vector<QString> &category = texts.lists[Category];
    reply.parsed = true;
    reply.log << QStringLiteral("XML 2") << QStringLiteral("1Load streams...")
              << QStringLiteral("2Load streams...") << QStringLiteral("3Load streams...")
              << QStringLiteral("4Load streams...") << QStringLiteral("List free...")
              << QStringLiteral("List free done.");
    reply.log << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(status.size())
                     .arg(login.size())
                     .arg(embed.size())
                     .arg(language.size())
                     .arg(category.size());
    const std::size_t n = status.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A stream is kept only when its embed text is "TRUE" in any case; a missing text counts
        // as a refusal. The bound is tested first so that the access after it stays inside the
        // list.
        if (2 * i >= embed.size() ||
            embed[2 * i].compare(QLatin1String("TRUE"), Qt::CaseInsensitive) != 0)
            continue;
        // As in the list: without a name (its "login" missing, empty or
        // blank) the channel can't be played and is skipped; so is a status
        // with nothing to show.
        if (i >= login.size())
            continue;
        const QString name = TrimReplyText(login[i]);
        if (name.isEmpty())
            continue;
        const QString &statusText = status[i];
        const QString title = TrimReplyText(statusText);
        if (title.isEmpty())
            continue;
        JustinChannel c;
        c.setName(name);
        c.setTitle(title);
        // A category is shown as a status is, trimmed; one with nothing to
        // show reads as a missing one, so that no result sits in a blank
        // category of its own.
        const QString trimmedCategory =
            i < category.size() ? TrimReplyText(category[i]) : QString();
        const QString categoryText =
            trimmedCategory.isEmpty() ? QStringLiteral("General") : trimmedCategory;
        c.setCategory(categoryText);
        // A missing language leaves the code empty, which SearchLanguageName turns into "English".
        const QString code = 2 * i < language.size() ? language[2 * i] : QString();
        c.setLanguage(translate(SearchLanguageName(code)));
        reply.results.append(c);
        const QString number = QString::number(i);
        // Numbers in the log count streams in the reply, not kept results: with three streams and
        // the second skipped, the lines start with "0/2" and "2/2".
        const QString last = QString::number(qlonglong(n) - 1);
        QString line;
        // The extra 5 is for the slash and the four blanks placed before the parts.
        line.reserve(number.size() + last.size() + statusText.size() + c.Name().size() +
                     code.size() + categoryText.size() + 5);
        line.append(number).append(QLatin1Char('/')).append(last);
        // Appending leaves a "%1" inside a title untouched, where chained arg calls would take it
        // for a placeholder. The status goes in as received, not trimmed like the title.
        for (const QString *part : {&statusText, &c.Name(), &code, &categoryText})
            line.append(QLatin1Char(' ')).append(*part);
        reply.log << line;
    }
    return reply;
}

const char kRoot[] = "streams";

} // namespace

// The element names must stand in the order of the List enum, which is how replyFromTexts finds
// each list. The function passed in gets the English language name and returns the one to show.
SearchReply ParseSearchReply(const QByteArray &xml,
                             const std::function<QString(const QString &)> &translate) {
    return replyFromTexts(
        ReadXmlElementTexts(xml, kRoot,
                            {"status", "login", "embed_enabled", "language", "category_title"}),
        translate);
}

// Its element names have to be kept the same, and in the same order, as in ParseSearchReply.
SearchReply ParseSearchReplyStrictly(const QByteArray &xml,
                                     const std::function<QString(const QString &)> &translate) {
    return replyFromTexts(
        ReadXmlElementTextsStrictly(
            xml, kRoot, {"status", "login", "embed_enabled", "language", "category_title"}),
        translate);
}

// Sorts by the chosen column, then settles ties by columns 0 to 4 in turn. Rows equal in all of
// these keep their previous order, because the sort is stable.
void SortSearchRows(QList<SearchRow> &rows, int column, const QCollator &collator) {
    // A row too short for the column reads as an empty cell instead of being accessed out of
    // range.
    auto cell = [](const SearchRow &row, int c) { return c < row.size() ? row.at(c) : QString(); };
    auto compareCell = [&](const SearchRow &a, const SearchRow &b, int c) {
        // Column 4 is compared as numbers, so "9" comes before "10". Text that is no number, or an
        // empty cell, counts as 0.
        if (c == 4) {
            const qlonglong x = cell(a, c).toLongLong();
            const qlonglong y = cell(b, c).toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        return collator.compare(cell(a, c), cell(b, c));
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const SearchRow &a, const SearchRow &b) {
        if (const int r = compareCell(a, b, column))
            return r < 0;
        // The chosen column is compared again in this loop, which changes nothing since it was
        // already found equal.
        for (int c = 0; c <= 4; ++c)
            if (const int r = compareCell(a, b, c))
                return r < 0;
        return false;
    });
}
