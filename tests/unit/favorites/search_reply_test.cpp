#include "favorites/search_reply.h"

#include <QLocale>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QString bracketed(const QString &text) {
    return "[" + text + "]";
}

// One channel in the reply's layout: the stream's "embed_enabled" and
// "language", then the channel element with its own pair and the rest.
QByteArray channel(const QByteArray &login, const QByteArray &status, const QByteArray &embed,
                   const QByteArray &language, const QByteArray &category = "Gaming") {
    return "<stream><embed_enabled>" + embed + "</embed_enabled><language>" + language +
           "</language><channel><embed_enabled>true</embed_enabled><language>xx</language>"
           "<login>" +
           login + "</login>" + status + "<category_title>" + category +
           "</category_title></channel></stream>";
}

QByteArray streams(const QByteArray &body) {
    return "<?xml version=\"1.0\"?><streams>" + body + "</streams>";
}

QStringList fields(const JustinChannels &list) {
    QStringList out;
    for (const JustinChannel &c : list)
        out << c.Name() + "|" + c.Title() + "|" + c.Category() + "|" + c.Language();
    return out;
}

} // namespace

TEST(SearchRequest, TheTextIsOnePathSegment) {
    const QString base = "http://127.0.0.1:9";
    const struct {
        QString text;
        QString path;
    } cases[] = {
        {"music", "/api/stream/search/music.xml?limit=100"},
        {" two words ", "/api/stream/search/%20two%20words%20.xml?limit=100"},
        {"a/../b", "/api/stream/search/a%2F..%2Fb.xml?limit=100"},
        {"what?limit=1", "/api/stream/search/what%3Flimit%3D1.xml?limit=100"},
        {"#1 & 50%", "/api/stream/search/%231%20%26%2050%25.xml?limit=100"},
        {QString::fromUtf8("Müller ТВ"),
         "/api/stream/search/M%C3%BCller%20%D0%A2%D0%92.xml?limit=100"},
        {"..", "/api/stream/search/...xml?limit=100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString address = SearchAddress(base, c.text);
        EXPECT_EQ(address, base + c.path);
        // Read back as an address, the text comes out whole.
        const QUrl url(address);
        EXPECT_EQ(url.path(QUrl::FullyEncoded), c.path.left(c.path.indexOf('?')));
        EXPECT_EQ(url.query(), "limit=100");
        EXPECT_EQ(QUrl::fromPercentEncoding(url.path(QUrl::FullyEncoded)
                                                .mid(int(strlen("/api/stream/search/")))
                                                .chopped(4)
                                                .toLatin1()),
                  c.text);
    }
}

TEST(SearchReplyParse, ChannelsListedAndTheirFields) {
    const QByteArray xml =
        streams(channel("alpha", "<status> Alpha live </status>", "true", "de") +
                channel("bravo", "<status>Bravo</status>", "TRUE", "pt-br", "") +
                channel("charlie", "<status>Not embeddable</status>", "false", "fr") +
                channel("delta", "<status></status>", "true", "ro") +
                channel("echo", "<status>Echo</status>", "True", "pt") +
                channel("foxtrot", "<status>Foxtrot</status>", "true", "en") +
                channel("golf", "<status>Golf</status>", "true", "PT") +
                channel(QByteArray(160, 'n'), "<status>" + QByteArray(130, 't') + "</status>",
                        "true", "ja", QByteArray(50, 'c')));
    const SearchReply reply = ParseSearchReply(xml, bracketed);
    ASSERT_TRUE(reply.parsed);
    EXPECT_EQ(fields(reply.results), (QStringList{
                                         "alpha|Alpha live|Gaming|[German]",
                                         // An empty category element has no text: the category is
                                         // empty, not "General" (the element is there).
                                         "bravo|Bravo||[Portuguese]",
                                         "echo|Echo|Gaming|[Portuguese]",
                                         "foxtrot|Foxtrot|Gaming|[English]",
                                         "golf|Golf|Gaming|[English]",
                                         QString(150, 'n') + "|" + QString(120, 't') + "|" +
                                             QString(40, 'c') + "|[Japanese]",
                                     }));
}

TEST(SearchReplyParse, TheLogLines) {
    const QByteArray xml = streams(channel("alpha", "<status> Alpha </status>", "true", "de") +
                                   channel("bravo", "<status>Bravo</status>", "no", "es"));
    const SearchReply reply = ParseSearchReply(xml, bracketed);
    EXPECT_EQ(reply.log,
              (QStringList{"XML 2", "1Load streams...", "2Load streams...", "3Load streams...",
                           "4Load streams...", "List free...", "List free done.", "2 2 4 4 2",
                           "0/1  Alpha  alpha de Gaming"}));
}

TEST(SearchReplyParse, OddRepliesTable) {
    const struct {
        const char *what;
        QByteArray xml;
        bool parsed;
        QStringList results;
    } cases[] = {
        {"not XML", "<html><body>Service unavailable", false, {}},
        {"empty body", "", false, {}},
        {"a well-formed page of another kind",
         "<?xml version=\"1.0\"?><html><body><p>Sign in</p></body></html>",
         false,
         {}},
        {"no channels", streams(""), true, {}},
        // One "embed_enabled" and "language" per channel: channel i reads
        // element 2i, so the second reads the third's flag and language,
        // and the third has none and is not listed.
        {"single elements instead of pairs",
         streams("<s><embed_enabled>true</embed_enabled><language>de</language>"
                 "<login>a</login><status>A</status></s>"
                 "<s><embed_enabled>false</embed_enabled><language>fr</language>"
                 "<login>b</login><status>B</status></s>"
                 "<s><embed_enabled>true</embed_enabled><language>it</language>"
                 "<login>c</login><status>C</status></s>"),
         true,
         {"a|A|General|[German]", "b|B|General|[Italian]"}},
        {"a status without login is skipped",
         streams(channel("a", "<status>A</status>", "true", "de") +
                 "<stream><embed_enabled>true</embed_enabled><embed_enabled>true</embed_enabled>"
                 "<status>orphan</status></stream>"),
         true,
         {"a|A|Gaming|[German]"}},
        {"a status with a child element is read by all the text below it",
         streams(channel("a", "<status><b>bold</b></status>", "true", "de")),
         true,
         {"a|bold|Gaming|[German]"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const SearchReply reply = ParseSearchReply(c.xml, bracketed);
        EXPECT_EQ(reply.parsed, c.parsed);
        EXPECT_EQ(fields(reply.results), c.results);
        if (!c.parsed) {
            EXPECT_TRUE(reply.log.isEmpty());
        }
    }
}

TEST(SearchGridOrder, EachColumnCaseInsensitiveWithTiesByTheOtherCells) {
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const QList<SearchRow> start = {
        {"zebra", "b1", "Music", "English", "1"},
        {QString::fromUtf8("Éclair"), "b2", "gaming", "German", "2"},
        {"apple", "b3", "Gaming", "English", "3"},
        {"Apple", "b0", "Music", "French", "4"},
        {"eclair", "b2", "Gaming", "German", "5"},
        {"", "b9", "", "", "10"},
    };
    auto column = [](const QList<SearchRow> &rows, int c) {
        QStringList out;
        for (const SearchRow &r : rows)
            out << r.at(c);
        return out;
    };
    const struct {
        int column;
        QStringList numbers;
    } cases[] = {
        // "apple" and "Apple" tie: broadcaster b0 before b3. "Éclair" and
        // "eclair" tie on the title (in German collation accents matter
        // only after everything else), then broadcaster, category, language,
        // and finally the number.
        {0, {"10", "4", "3", "5", "2", "1"}}, {1, {"4", "1", "5", "2", "3", "10"}},
        {2, {"10", "3", "5", "2", "4", "1"}}, {3, {"10", "3", "1", "4", "5", "2"}},
        {4, {"1", "2", "3", "4", "5", "10"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        QList<SearchRow> rows = start;
        SortSearchRows(rows, c.column, collator);
        EXPECT_EQ(column(rows, 4), c.numbers);
        // Rows move whole.
        for (const SearchRow &r : rows)
            EXPECT_TRUE(start.contains(r));
        // Sorting again by the same column changes nothing.
        QList<SearchRow> again = rows;
        SortSearchRows(again, c.column, collator);
        EXPECT_EQ(again, rows);
    }
}
