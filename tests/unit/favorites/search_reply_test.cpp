/*
 * Follows a search from the typed text to the sorted grid without using a network: the text
 * becomes a request address, reply bytes become channels and log lines, and rows are put in order.
 * Small builders assemble the reply XML, and parsed channels are flattened to strings so that
 * whole lists compare at once. Replies go through ParseSearchReply and, where the markup is
 * tricky, through ParseSearchReplyStrictly as well, checked against literal results or against
 * each other. The tests share no changing state and can run in any order.
 */
#include "favorites/search_reply.h"

#include <QLocale>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Passed to the parsers as their text callback. The brackets show which texts went through it:
// language names come back as "[German]", while titles and categories, even the fallback
// "General", come back bare.
QString bracketed(const QString &text) {
    return "[" + text + "]";
}

// One channel in the reply's layout: the stream's "embed_enabled" and
// "language", then the channel element with its own pair and the rest.
QByteArray channel(const QByteArray &login, const QByteArray &status, const QByteArray &embed,
                   const QByteArray &language, const QByteArray &category = "Gaming") {
    // The arguments fill the stream's pair only; the channel's own pair is fixed at "true" and
    // "xx". A parser that took the wrong element of a pair would list channels meant to be hidden
    // and lose their language. The status is handed in as a whole element, so a case can put
    // markup in it.
    return "<stream><embed_enabled>" + embed + "</embed_enabled><language>" + language +
           "</language><channel><embed_enabled>true</embed_enabled><language>xx</language>"
           "<login>" +
           login + "</login>" + status + "<category_title>" + category +
           "</category_title></channel></stream>";
}

// The declaration is 21 bytes long, and cases that need a different beginning cut it off with
// mid(21); changing it here means changing those cuts too.
QByteArray streams(const QByteArray &body) {
    return "<?xml version=\"1.0\"?><streams>" + body + "</streams>";
}

// Joins the four checked fields as "name|title|category|language", so a failed comparison prints
// readable lines.
QStringList fields(const JustinChannels &list) {
    QStringList out;
    for (const JustinChannel &c : list)
        out << c.Name() + "|" + c.Title() + "|" + c.Category() + "|" + c.Language();
    return out;
}

} // namespace

// Reserved characters in the text must be percent-encoded, or they would change the shape of the
// address: a raw "/" would add a path segment, "?" would start the query early and "#" would cut
// off the rest. The text ".." needs no encoding, since the suffix turns it into the ordinary
// segment "...xml".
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
        // The first "?" in an expected path is the one before the limit, because a question mark
        // from the text appears as %3F. The path is read fully encoded, so that an encoded slash
        // is not mistaken for a separator.
        EXPECT_EQ(url.path(QUrl::FullyEncoded), c.path.left(c.path.indexOf('?')));
        EXPECT_EQ(url.query(), "limit=100");
        // Undoes the building step by step: drop the fixed prefix, chop the four characters of
        // ".xml", then decode. Decoding has to come last, since the prefix and suffix are measured
        // on the encoded form.
        EXPECT_EQ(QUrl::fromPercentEncoding(url.path(QUrl::FullyEncoded)
                                                .mid(int(strlen("/api/stream/search/")))
                                                .chopped(4)
                                                .toLatin1()),
                  c.text);
    }
}

TEST(SearchReplyParse, ChannelsListedAndTheirFields) {
    // The flag counts in any case, so "TRUE" and "True" are listed, while "charlie" is left out
    // for "false" and "delta" for its empty status. The language code is matched as written: "pt"
    // and "pt-br" are Portuguese, but "PT" falls back to English. The last channel exceeds the
    // length limits on purpose: 160, 130 and 50 characters come back as 150 for the name, 120 for
    // the title and 40 for the category.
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
    // Stops here on a refused reply, as comparing the fields would then only add noise.
    ASSERT_TRUE(reply.parsed);
    EXPECT_EQ(fields(reply.results), (QStringList{
                                         "alpha|Alpha live|Gaming|[German]",
                                         // An empty category is no category.
                                         "bravo|Bravo|General|[Portuguese]",
                                         "echo|Echo|Gaming|[Portuguese]",
                                         "foxtrot|Foxtrot|Gaming|[English]",
                                         "golf|Golf|Gaming|[English]",
                                         QString(150, 'n') + "|" + QString(120, 't') + "|" +
                                             QString(40, 'c') + "|[Japanese]",
                                     }));
}

// The log is compared line by line, so its wording and order are fixed here too.
TEST(SearchReplyParse, TheLogLines) {
    const QByteArray xml = streams(channel("alpha", "<status> Alpha </status>", "true", "de") +
                                   channel("bravo", "<status>Bravo</status>", "no", "es"));
    const SearchReply reply = ParseSearchReply(xml, bracketed);
    // The counts come from the layout: two channels hold two logins, statuses and categories, but
    // four flags and four languages, since each channel has a pair. The last line shows the
    // trimmed title and the raw code "de", not the name given in the results. "bravo" has the flag
    // "no" and gets no such line.
    EXPECT_EQ(reply.log,
              (QStringList{"XML 2", "1Load streams...", "2Load streams...", "3Load streams...",
                           "4Load streams...", "List free...", "List free done.", "2 2 4 4 2",
                           "0/1  Alpha  alpha de Gaming"}));
}

TEST(SearchReplyParse, OddRepliesTable) {
    // Being parsed and having results are separate answers. An empty "streams" element is a valid
    // reply with no channels, whereas a well-formed HTML page is refused because it is another
    // kind of document.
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
        // A refused reply must leave no log lines behind, not even those of the steps before the
        // refusal.
        if (!c.parsed) {
            EXPECT_TRUE(reply.log.isEmpty());
        }
    }
}

// Each document's records as the XML rules give them: an element's text is
// its character data (no comments, no processing instructions), white space
// is space, tab, CR and LF only, and an empty element reads as an empty text;
// then the texts are trimmed as the stream list trims them.
TEST(SearchReplyParse, ElementTextsByTheXmlRules) {
    // A channel whose "login", "status" and "category_title" elements are
    // written out whole, so that a case may leave one out or write it empty.
    const auto result = [](const QByteArray &elements) {
        // The flag and the language are fixed at values that let a channel through, so a channel
        // missing from the results can only have been dropped for its name or status.
        return "<stream><embed_enabled>true</embed_enabled><language>de</language><channel>"
               "<embed_enabled>true</embed_enabled><language>xx</language>" +
               elements + "</channel></stream>";
    };
    // These three look like blanks but are not XML white space. They are built from their codes
    // because they could not be told apart in the source.
    const QString nbsp(QChar(0xA0));
    const QString emSpace(QChar(0x2003));
    const QString ideographic(QChar(0x3000));
    const struct {
        const char *what;
        QByteArray xml;
        QStringList results;
    } cases[] = {
        {"comments and processing instructions are no text",
         streams(result("<login> <!--c-->n</login><status>S<!--x--></status>"
                        "<category_title>Ga<?pi x?>ming<!---->"
                        "</category_title>")),
         {"n|S|Gaming|[German]"}},
        {"other spaces than XML's are text",
         streams(result("<login>&#160;</login><status>&#x3000;</status>"
                        "<category_title>&#x2003;</category_title>")),
         {nbsp + "|" + ideographic + "|" + emSpace + "|[German]"}},
        {"XML white space around a name, a status and a category goes",
         streams(result("<login>\n  n\n</login><status> S </status>"
                        "<category_title>\tMusic\r\n</category_title>") +
                 result("<login>m</login><status>M</status>"
                        "<category_title> </category_title>")),
         {"n|S|Music|[German]", "m|M|General|[German]"}},
        {"a status keeps other spaces at its ends",
         streams(result("<login>n</login><status> &#x3000;S&#160;\t</status>"
                        "<category_title>C</category_title>")),
         {"n|" + ideographic + "S" + nbsp + "|C|[German]"}},
        // A category with nothing to show is no category, as a missing one.
        {"an empty category is General, as a missing one",
         streams(result("<login>a</login><status>A</status><category_title/>") +
                 result("<login>b</login><status>B</status><category_title></category_title>") +
                 result("<login>c</login><status>C</status>")),
         {"a|A|General|[German]", "b|B|General|[German]", "c|C|General|[German]"}},
        // A channel without a name cannot be played, whether its "login" is
        // missing, empty or blank.
        {"an empty name",
         streams(result("<login/><status>A</status>") +
                 result("<login></login><status>B</status>") +
                 result("<login> <!--x-->\t</login><status>B</status>") +
                 result("<login>c</login><status>C</status>")),
         {"c|C|General|[German]"}},
        // A status whose text is nothing is no line, whatever its markup.
        {"a status without text",
         streams(result("<login>a</login><status><b/></status>") +
                 result("<login>b</login><status/>") +
                 result("<login>c</login><status><b> </b><!--x--></status>") +
                 result("<login>d</login><status>D</status>")),
         {"d|D|General|[German]"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both readers are held to the literal results, not merely to each other, so a mistake
        // they had in common would still show.
        for (const SearchReply &reply :
             {ParseSearchReply(c.xml, bracketed), ParseSearchReplyStrictly(c.xml, bracketed)}) {
            EXPECT_TRUE(reply.parsed);
            EXPECT_EQ(fields(reply.results), c.results);
        }
    }
}

// The fast reader and the strict one must agree on every reply: the same
// verdict, the same results and the same log. Each document here is one the
// fast reader could get wrong if it trusted its own tolerant parse.
TEST(SearchReplyParse, FastAndStrictReadersAgree) {
    // A channel that is certain to be listed. Put into a broken document, it makes a reader that
    // is too tolerant return a result where the other one refuses.
    const QByteArray one = channel("a", "<status>A</status>", "true", "de");
    // Turns a UTF-8 sample into UTF-16 with the FF FE mark in front. The units are copied in the
    // host's byte order, which matches that mark on a little-endian machine.
    const auto utf16 = [](const QByteArray &utf8) {
        const QString text = QString::fromUtf8(utf8);
        QByteArray b("\xFF\xFE", 2);
        b.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        return b;
    };
    // A reply of realistic size with the values mixed by different remainders. The flag is "false"
    // for the 15 multiples of 7 from 0 to 98, which leaves 85 channels to list; the languages and
    // categories change with 3 and 5, so the combinations vary. Every title holds a reference that
    // has to be resolved.
    const QByteArray service = [] {
        QByteArray body;
        for (int i = 0; i < 100; ++i)
            body +=
                channel("channel_" + QByteArray::number(i),
                        "<status>Title &amp; more " + QByteArray::number(i) + "</status>",
                        i % 7 ? "true" : "false", i % 3 ? "en" : "de", i % 5 ? "Gaming" : "Music");
        return streams(body);
    }();
    // No expected result is given, only that the readers agree. The declaration is cut off where
    // something else must come first, because XML allows it only at the very start. In the
    // truncated case, 60 bytes end inside the first closing "embed_enabled" tag: 21 for the
    // declaration, 9 for the root's tag, 23 for the next two tags, 4 for "true" and 3 of the
    // closing tag.
    const struct {
        const char *what;
        QByteArray xml;
    } cases[] = {
        {"a reply as the service sends it", service},
        {"byte order mark", "\xEF\xBB\xBF" + streams(one)},
        {"comments, processing instructions and CDATA in the texts",
         streams("<stream><embed_enabled>tr<!---->ue</embed_enabled><language>d<?p?>e</language>"
                 "<channel><embed_enabled/><language/><login> <!--c-->n</login>"
                 "<status>a<![CDATA[<b>]]>b</status><category_title>x<!--y-->z</category_title>"
                 "</channel></stream>")},
        // Beside a CDATA section pugixml drops white space that is text.
        {"white space beside CDATA",
         streams("<stream><embed_enabled>true</embed_enabled><language>de</language><channel>"
                 "<login> <![CDATA[n]]></login><status><![CDATA[S]]>\n</status>"
                 "<category_title>\t<![CDATA[C]]></category_title></channel></stream>")},
        {"empty elements",
         streams("<stream><embed_enabled>true</embed_enabled><language/><channel><login/>"
                 "<status>A</status><category_title/></channel></stream>" +
                 one)},
        {"other spaces than XML's",
         streams(channel("&#160;", "<status>&#x3000;</status>", "true", "de", "&#x2003;"))},
        {"references",
         streams(channel("&lt;&amp;&gt;", "<status>&quot;&apos;&#233;&#x1F600;&#13;x</status>",
                         "&#116;rue", "d&#101;", "&#x41;"))},
        {"unknown entity", streams(channel("a", "<status>a&nbsp;b</status>", "true", "de"))},
        {"document type with entity",
         "<!DOCTYPE streams [<!ENTITY t \"Title\">]>" +
             streams(channel("a", "<status>&t;</status>", "true", "de")).mid(21)},
        {"a status with markup inside",
         streams(channel("a", "<status>x<b>bold</b> y</status>", "true", "de"))},
        {"default namespace", "<streams xmlns=\"urn:x\">" + one + "</streams>"},
        {"the XML namespace as the default",
         "<streams xmlns=\"http://www.w3.org/XML/1998/namespace\">" + one + "</streams>"},
        {"prefixed elements",
         "<x:streams xmlns:x=\"urn:x\"><x:stream><x:login>p</x:login><x:status>P</x:status>"
         "<x:embed_enabled>true</x:embed_enabled></x:stream></x:streams>"},
        {"a \"<\" in an attribute value", "<streams a=\"<\">" + one + "</streams>"},
        {"a name XML does not allow", "<streams><x\xC3\x97>y</x\xC3\x97>" + one + "</streams>"},
        {"duplicate attribute", "<streams a=\"1\" a=\"2\">" + one + "</streams>"},
        {"text after the root", streams(one) + "junk"},
        {"a byte after the root", streams(one) + "\xC3"},
        {"a comment after the root", streams(one) + "<!-- end -->\n"},
        {"two roots", streams(one) + "<streams/>"},
        {"not well-formed", "<streams>" + one + "</stream>"},
        {"a page of another kind", "<html><body><status>Sign in</status></body></html>"},
        {"Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><streams>" +
                        channel("a", "<status>Caf\xE9</status>", "true", "de") + "</streams>"},
        {"UTF-16", utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + streams(one).mid(21))},
        {"UTF-16 ending in half a character", utf16(streams(one)) + "\n"},
        {"control character", streams(channel("a", "<status>a\x01</status>", "true", "de"))},
        {"invalid UTF-8", streams(channel("a", "<status>a\xC3(</status>", "true", "de"))},
        {"truncated", streams(one).left(60)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The strict reader serves as the reference here: when the two differ, its answer is the
        // one to compare against the XML rules.
        const SearchReply fast = ParseSearchReply(c.xml, bracketed);
        const SearchReply strict = ParseSearchReplyStrictly(c.xml, bracketed);
        EXPECT_EQ(fast.parsed, strict.parsed);
        EXPECT_EQ(fields(fast.results), fields(strict.results));
        // The log is part of the agreement because it shows counts and raw values that equal
        // results could hide.
        EXPECT_EQ(fast.log, strict.log);
    }
}

TEST(SearchGridOrder, EachColumnCaseInsensitiveWithTiesByTheOtherCells) {
    // The collator is fixed to German and to ignoring case, so the expected order does not depend
    // on the locale of the machine.
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The cells are title, broadcaster, category, language and number. The last row has empty
    // cells and a two-digit number to test both extremes.
    const QList<SearchRow> start = {
        {"zebra", "b1", "Music", "English", "1"},
        {QString::fromUtf8("Éclair"), "b2", "gaming", "German", "2"},
        {"apple", "b3", "Gaming", "English", "3"},
        {"Apple", "b0", "Music", "French", "4"},
        {"eclair", "b2", "Gaming", "German", "5"},
        {"", "b9", "", "", "10"},
    };
    // Pulls out one cell per row; used with the number column, whose values are unique, it
    // identifies the rows in their new order.
    auto column = [](const QList<SearchRow> &rows, int c) {
        QStringList out;
        for (const SearchRow &r : rows)
            out << r.at(c);
        return out;
    };
    // Empty cells come first, so row 10 leads by title, category and language. Equal cells are
    // settled by the others: under "Music", row 4 comes before row 1 because "Apple" precedes
    // "zebra". The number column goes by value, since text order would put "10" before "2".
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
        // Each column starts from the same unsorted rows, so one sort cannot help the next.
        QList<SearchRow> rows = start;
        SortSearchRows(rows, c.column, collator);
        EXPECT_EQ(column(rows, 4), c.numbers);
        // Rows move whole.
        for (const SearchRow &r : rows)
            EXPECT_TRUE(start.contains(r));
        // Sorting again by the same column changes nothing.
        QList<SearchRow> again = rows;
        // Holds because ties are settled by the cells themselves and not by where a row stood
        // before.
        SortSearchRows(again, c.column, collator);
        EXPECT_EQ(again, rows);
    }
}
