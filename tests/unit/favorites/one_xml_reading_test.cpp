// The stream list and the search reply are read by one rule: elements by
// their qualified names, a document refused when its bytes are not in its own
// encoding, an element's text as its character data, the same trimming, the
// same dropping of a blank status and of a channel without a name; and each
// by its fast reader as by its strict one.
#include "favorites/search_reply.h"
#include "justin/justin_stream_list.h"

#include "test_env.h"

#include <gtest/gtest.h>

namespace {

QByteArray stream(const QByteArray &login, const QByteArray &status) {
    return "<stream><embed_enabled>true</embed_enabled><channel>"
           "<embed_enabled>true</embed_enabled><login>" +
           login + "</login><status>" + status + "</status></channel></stream>";
}

QByteArray utf16le(const QString &text) {
    QByteArray out("\xFF\xFE", 2);
    out.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return out;
}

// What a reader made of a document: refused, or its channels as
// "name|title".
QStringList listReading(const StreamListPage &page) {
    if (!page.ok)
        return {"refused"};
    QStringList out;
    for (const JustinChannel &c : page.records)
        out << c.Name() + "|" + c.Title();
    return out;
}

QStringList searchReading(const SearchReply &reply) {
    if (!reply.parsed)
        return {"refused"};
    QStringList out;
    for (const JustinChannel &c : reply.results)
        out << c.Name() + "|" + c.Title();
    return out;
}

} // namespace

TEST(OneXmlReading, BothReadersReadEachDocumentAlike) {
    const QString nbsp = QString(QChar(0xA0));
    const struct {
        const char *what;
        QByteArray doc;
        QStringList expected;
    } cases[] = {
        {"plain", "<streams>" + stream("a", "Alpha") + "</streams>", {"a|Alpha"}},
        // Names are qualified names: a prefix makes another element.
        {"a prefixed root is no list",
         "<x:streams xmlns:x=\"u\">" + stream("a", "A") + "</x:streams>",
         {"refused"}},
        {"prefixed children are not read",
         "<streams xmlns:x=\"u\"><stream><embed_enabled>true</embed_enabled><channel>"
         "<embed_enabled>true</embed_enabled><x:login>a</x:login><x:status>A</x:status>"
         "</channel></stream></streams>",
         {}},
        // Bytes that are not in the declared encoding: no document.
        {"UTF-8 bytes in a US-ASCII document",
         "<?xml version=\"1.0\" encoding=\"us-ascii\"?><streams>" + stream("a", "caf\xC3\xA9") +
             "</streams>",
         {"refused"}},
        {"a byte that is no UTF-8",
         "<streams>" + stream("a", "caf\xE9") + "</streams>",
         {"refused"}},
        {"an encoding nobody knows",
         "<?xml version=\"1.0\" encoding=\"x-unknown-9\"?><streams>" + stream("a", "A") +
             "</streams>",
         {"refused"}},
        {"Latin-1 as declared",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><streams>" + stream("a", "caf\xE9") +
             "</streams>",
         {QString::fromUtf8("a|café")}},
        {"UTF-16 with its mark",
         utf16le(QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-16\"?><streams>") +
                 QString::fromUtf8(stream("a", "Ταινίες")) + "</streams>"),
         {QString::fromUtf8("a|Ταινίες")}},
        // One trimming (white space and controls at the ends) and one
        // dropping (nothing left, no line), for a name as for a status.
        {"a blank status is dropped",
         "<streams>" + stream("a", "<![CDATA[ ]]>") + "</streams>",
         {}},
        {"white space and controls at the ends go",
         "<streams>" + stream("\n  a\n", " \t&#x7F;Alpha\r\n") + "</streams>",
         {"a|Alpha"}},
        {"no-break spaces at the ends stay",
         "<streams>" + stream("a", "&#160;Alpha&#160;") + "</streams>",
         {"a|" + nbsp + "Alpha" + nbsp}},
        {"the text of a status is all the text below it",
         "<streams>" + stream("a", "<b>bold</b> and plain") + "</streams>",
         {"a|bold and plain"}},
        {"not well-formed", "<streams>" + stream("a", "A") + "</stream>", {"refused"}},
        // The text of an element is its character data: comments and
        // processing instructions add nothing, white space stays.
        {"a comment in a name",
         "<streams>" + stream(" <!--c-->n", "A<?pi x?>") + "</streams>",
         {"n|A"}},
        {"a comment between two spaces",
         "<streams>" + stream("a", "A <!--c--> B") + "</streams>",
         {"a|A  B"}},
        // Only space, tab, CR and LF are XML's white space; other spaces are
        // text like any other.
        {"a name that is a no-break space",
         "<streams>" + stream("&#160;", "A") + "</streams>",
         {nbsp + "|A"}},
        {"a status of an ideographic space",
         "<streams>" + stream("a", " &#x3000;\t") + "</streams>",
         {"a|" + QString(QChar(0x3000))}},
        // U+FEFF is a byte-order mark only as the document's first
        // character; anywhere else it is text, and no text may come before
        // the root.
        {"a text starting with U+FEFF",
         "\xEF\xBB\xBF<streams>" + stream("\xEF\xBB\xBFn", "\xEF\xBB\xBF") + "</streams>",
         {QChar(0xFEFF) + QStringLiteral("n|") + QChar(0xFEFF)}},
        {"a second byte-order mark",
         "\xEF\xBB\xBF\xEF\xBB\xBF<streams>" + stream("a", "A") + "</streams>",
         {"refused"}},
        // An empty or blank name plays nothing, as a missing one does.
        {"empty names",
         "<streams>" + stream("", "A") + stream(" \r\n\t", "A") + stream("b", "B") +
             "<stream><embed_enabled>true</embed_enabled><channel><embed_enabled>true"
             "</embed_enabled><login/><status>C</status></channel></stream></streams>",
         {"b|B"}},
        // Nothing but comments, processing instructions and white space may
        // follow the root.
        {"a byte after the root", "<streams>" + stream("a", "A") + "</streams>\xC3", {"refused"}},
        {"text after the root", "<streams>" + stream("a", "A") + "</streams>x", {"refused"}},
        {"a comment after the root",
         "<streams>" + stream("a", "A") + "</streams>\n<!-- end --><?pi?>\n",
         {"a|A"}},
        {"UTF-16 ending in half a character",
         utf16le("<streams>" + QString::fromUtf8(stream("a", "A")) + "</streams>") + "\n",
         {"refused"}},
    };
    const QString site = QStringLiteral("http://site.example");
    const auto same = [](const QString &s) { return s; };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(listReading(ParseStreamListPage(c.doc, site)), c.expected);
        EXPECT_EQ(listReading(ParseStreamListPageStrictly(c.doc, site)), c.expected);
        EXPECT_EQ(searchReading(ParseSearchReply(c.doc, same)), c.expected);
        EXPECT_EQ(searchReading(ParseSearchReplyStrictly(c.doc, same)), c.expected);
    }
}
