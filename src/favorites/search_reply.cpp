#include "favorites/search_reply.h"

#include "core/xml_text.h"

#include <QDomDocument>
#include <QDomNodeList>
#include <QUrl>

#include <algorithm>

QString SearchAddress(const QString &apiBase, const QString &text) {
    return apiBase + QStringLiteral("/api/stream/search/") +
           QString::fromLatin1(QUrl::toPercentEncoding(text)) + QStringLiteral(".xml?limit=100");
}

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

// The text of an element, as the stream list reads it: every text below it.
QString textOf(const QDomNode &element) {
    return element.toElement().text();
}

} // namespace

SearchReply ParseSearchReply(const QByteArray &xml,
                             const std::function<QString(const QString &)> &translate) {
    SearchReply reply;
    QDomDocument doc;
    // Bytes that are not in the document's own encoding make it no answer;
    // nor does a well-formed page of another kind (a network's sign-in
    // page), which taken as one would read as "nothing found".
    const std::optional<QString> text = DecodeXmlDocument(xml);
    if (!text || !doc.setContent(*text) ||
        doc.documentElement().tagName() != QLatin1String("streams"))
        return reply;
    reply.log << QStringLiteral("XML 2") << QStringLiteral("1Load streams...");
    const QDomNodeList status = doc.elementsByTagName(QStringLiteral("status"));
    reply.log << QStringLiteral("2Load streams...");
    const QDomNodeList login = doc.elementsByTagName(QStringLiteral("login"));
    reply.log << QStringLiteral("3Load streams...");
    const QDomNodeList embed = doc.elementsByTagName(QStringLiteral("embed_enabled"));
    const QDomNodeList language = doc.elementsByTagName(QStringLiteral("language"));
    const QDomNodeList category = doc.elementsByTagName(QStringLiteral("category_title"));
    reply.log << QStringLiteral("4Load streams...");
    reply.parsed = true;

    reply.log << QStringLiteral("List free...") << QStringLiteral("List free done.");
    reply.log << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(status.size())
                     .arg(login.size())
                     .arg(embed.size())
                     .arg(language.size())
                     .arg(category.size());
    const int n = status.size();
    for (int i = 0; i < n; ++i) {
        if (2 * i >= embed.size() || textOf(embed.item(2 * i)).toUpper() != QLatin1String("TRUE"))
            continue;
        // Without its "login" the channel can't be played: it is skipped;
        // and, as in the list, so is a status with nothing to show.
        if (i >= login.size())
            continue;
        const QString statusText = textOf(status.item(i));
        const QString title = TrimReplyText(statusText);
        if (title.isEmpty())
            continue;
        JustinChannel c;
        c.setName(textOf(login.item(i)));
        c.setTitle(title);
        const QString categoryText =
            i < category.size() ? textOf(category.item(i)) : QStringLiteral("General");
        c.setCategory(categoryText);
        const QString code = 2 * i < language.size() ? textOf(language.item(2 * i)) : QString();
        c.setLanguage(translate(SearchLanguageName(code)));
        reply.results.append(c);
        reply.log << QStringLiteral("%1/%2 %3 %4 %5 %6")
                         .arg(i)
                         .arg(n - 1)
                         .arg(statusText, c.Name(), code, categoryText);
    }
    return reply;
}

void SortSearchRows(QList<SearchRow> &rows, int column, const QCollator &collator) {
    auto cell = [](const SearchRow &row, int c) { return c < row.size() ? row.at(c) : QString(); };
    auto compareCell = [&](const SearchRow &a, const SearchRow &b, int c) {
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
        for (int c = 0; c <= 4; ++c)
            if (const int r = compareCell(a, b, c))
                return r < 0;
        return false;
    });
}
