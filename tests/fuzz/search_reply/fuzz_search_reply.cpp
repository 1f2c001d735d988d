// The search reply (XML from the site) and the result grid's order, through
// the public functions only: the fast reader must answer exactly as the
// strict one.
#include "fuzz_support.h"

#include "favorites/search_reply.h"

#include <QCollator>
#include <QLocale>

namespace {

int codePoints(const QString &s) {
    return int(s.toUcs4().size());
}

QString translate(const QString &s) {
    return QStringLiteral("~") + s;
}

// Two readings of a reply, stopping the run where they differ.
void checkSameReply(const SearchReply &a, const SearchReply &b) {
    FUZZ_CHECK_EQ(a.parsed, b.parsed);
    FUZZ_CHECK_EQ(a.log.size(), b.log.size());
    for (qsizetype i = 0; i < a.log.size(); ++i)
        FUZZ_CHECK_EQ(a.log[i], b.log[i]);
    FUZZ_CHECK_EQ(a.results.size(), b.results.size());
    for (qsizetype i = 0; i < a.results.size(); ++i) {
        FUZZ_CHECK_EQ(a.results[i].Name(), b.results[i].Name());
        FUZZ_CHECK_EQ(a.results[i].Title(), b.results[i].Title());
        FUZZ_CHECK_EQ(a.results[i].Category(), b.results[i].Category());
        FUZZ_CHECK_EQ(a.results[i].Language(), b.results[i].Language());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const SearchReply reply = ParseSearchReply(bytes, translate);
    checkSameReply(reply, ParseSearchReplyStrictly(bytes, translate));
    if (!reply.parsed) {
        FUZZ_CHECK(reply.results.isEmpty());
        FUZZ_CHECK(reply.log.isEmpty());
        return 0;
    }
    // Eight progress lines, then one line per listed channel.
    FUZZ_CHECK_EQ(reply.log.size(), 8 + reply.results.size());
    FUZZ_CHECK_EQ(reply.log.first(), QStringLiteral("XML 2"));
    const QStringList counts = reply.log.at(7).split(QLatin1Char(' '));
    FUZZ_CHECK_EQ(counts.size(), 5);
    const int statusCount = counts.at(0).toInt();
    FUZZ_CHECK(reply.results.size() <= statusCount);
    FUZZ_CHECK(reply.results.size() <= counts.at(1).toInt());         // logins
    FUZZ_CHECK(2 * reply.results.size() <= counts.at(2).toInt() + 1); // embed_enabled pairs
    if (!bytes.contains('\0') && !bytes.contains("ENTITY") && !bytes.contains("encoding"))
        FUZZ_CHECK(statusCount <= bytes.count("status"));

    QList<SearchRow> rows;
    for (const JustinChannel &c : reply.results) {
        FUZZ_CHECK(codePoints(c.Title()) <= JustinChannel::TitleCapacity);
        FUZZ_CHECK(codePoints(c.Name()) <= JustinChannel::NameCapacity);
        FUZZ_CHECK(codePoints(c.Category()) <= JustinChannel::CategoryCapacity);
        FUZZ_CHECK(c.Language().startsWith(QLatin1Char('~')));
        // Every text is trimmed, and none is left blank.
        for (const QString *text : {&c.Title(), &c.Name(), &c.Category()})
            FUZZ_CHECK(!text->isEmpty() && text->at(0).unicode() > 0x20 &&
                       text->at(0).unicode() != 0x7f);
        rows << SearchRow{c.Title(), c.Name(), c.Category(), c.Language(),
                          QString::number(rows.size() + 1)};
    }

    // Any column: an ordered permutation, and sorting again changes nothing.
    QCollator collator{QLocale(QLocale::English)};
    const int column = int(size % 5);
    QList<SearchRow> sorted = rows;
    SortSearchRows(sorted, column, collator);
    FUZZ_CHECK_EQ(sorted.size(), rows.size());
    QList<bool> seen(rows.size(), false);
    for (const SearchRow &row : sorted) {
        const int number = row.at(4).toInt();
        FUZZ_CHECK(number >= 1 && number <= rows.size() && !seen[number - 1]);
        seen[number - 1] = true;
        FUZZ_CHECK(row == rows.at(number - 1));
    }
    for (qsizetype i = 1; i < sorted.size(); ++i)
        FUZZ_CHECK(collator.compare(sorted[i - 1].at(column), sorted[i].at(column)) <= 0 ||
                   column == 4);
    QList<SearchRow> again = sorted;
    SortSearchRows(again, column, collator);
    FUZZ_CHECK(again == sorted);
    return 0;
}
