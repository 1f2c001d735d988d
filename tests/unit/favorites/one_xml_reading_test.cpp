// The stream list and the search reply are read by one rule: elements by
// their qualified names, a document refused when its bytes are not in its own
// encoding, the same trimming and the same dropping of a blank status.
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
QStringList listReading(const QByteArray &doc) {
    const StreamListPage page = ParseStreamListPage(doc, QStringLiteral("http://site.example"));
    if (!page.ok)
        return {"refused"};
    QStringList out;
    for (const JustinChannel &c : page.records)
        out << c.Name() + "|" + c.Title();
    return out;
}

QStringList searchReading(const QByteArray &doc) {
    const SearchReply reply = ParseSearchReply(doc, [](const QString &s) { return s; });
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
        // dropping (nothing left, no line).
        {"a blank status is dropped",
         "<streams>" + stream("a", "<![CDATA[ ]]>") + "</streams>",
         {}},
        {"white space and controls at the ends go",
         "<streams>" + stream("a", " \t&#x7F;Alpha\r\n") + "</streams>",
         {"a|Alpha"}},
        {"no-break spaces at the ends stay",
         "<streams>" + stream("a", "&#160;Alpha&#160;") + "</streams>",
         {"a|" + nbsp + "Alpha" + nbsp}},
        {"the text of a status is all the text below it",
         "<streams>" + stream("a", "<b>bold</b> and plain") + "</streams>",
         {"a|bold and plain"}},
        {"not well-formed", "<streams>" + stream("a", "A") + "</stream>", {"refused"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(listReading(c.doc), c.expected);
        EXPECT_EQ(searchReading(c.doc), c.expected);
    }
}
