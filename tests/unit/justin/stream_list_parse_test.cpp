#include "justin/justin_stream_list.h"

#include "stream_list_fixture.h"

#include <gtest/gtest.h>

namespace {
const QString kSite = QStringLiteral("http://www.justin.example");
}

// A stream is kept when its embed value is "true" in any letter case and its title is not empty
// after trimming. Trimming takes white space and DEL off both ends and leaves inner spaces alone.
// The site address is matched with case, at every place it occurs.
TEST(StreamListParse, PerStreamRules) {
    struct Case {
        const char *what;
        // Login, status and embed value, in that order; a case that leaves out the third gets a
        // value that allows embedding.
        StreamSpec stream;
        bool kept;
        QString title;
    } cases[] = {
        {"embeddable", {"a", "Hello"}, true, "Hello"},
        {"True", {"a", "Hello", "True"}, true, "Hello"},
        {"TRUE", {"a", "Hello", "TRUE"}, true, "Hello"},
        {"false", {"a", "Hello", "false"}, false, ""},
        {"empty embed", {"a", "Hello", ""}, false, ""},
        {"empty status", {"a", ""}, false, ""},
        {"trimmed", {"a", " \t Hello there \r\n"}, true, "Hello there"},
        {"inner kept", {"a", "a  b"}, true, "a  b"},
        {"white space only", {"a", " \t \r\n "}, false, ""},
        {"trailing DEL", {"a", "Hello\x7f"}, true, "Hello"},
        {"DEL only", {"a", "\x7f \x7f"}, false, ""},
        {"site address",
         {"a", "Visit http://www.justin.example/a now"},
         true,
         "Visit www.justin.example/a now"},
        {"site address twice",
         {"a", "http://www.justin.example x http://www.justin.example"},
         true,
         "www.justin.example x www.justin.example"},
        {"other case untouched",
         {"a", "HTTP://WWW.JUSTIN.EXAMPLE"},
         true,
         "HTTP://WWW.JUSTIN.EXAMPLE"},
        {"unicode",
         {"a", QString::fromUtf8("Ταινίες 日本 😀")},
         true,
         QString::fromUtf8("Ταινίες 日本 😀")},
    };
    for (const Case &c : cases) {
        const StreamListPage page = ParseStreamListPage(pageXml({c.stream}), kSite);
        ASSERT_TRUE(page.ok) << c.what;
        // The stream is counted even when it is dropped. Without that, a full page with unusable
        // streams would look short to the loader and end the load.
        EXPECT_EQ(page.statusCount, 1) << c.what;
        // Fatal, because records[0] is read next.
        ASSERT_EQ(page.records.size(), c.kept ? 1 : 0) << c.what;
        if (c.kept) {
            EXPECT_EQ(page.records[0].Title(), c.title) << c.what;
            EXPECT_EQ(page.records[0].Name(), "a") << c.what;
            // The parser leaves category and language empty.
            EXPECT_TRUE(page.records[0].Category().isEmpty());
            EXPECT_TRUE(page.records[0].Language().isEmpty());
        }
    }
}

TEST(StreamListParse, LongTextsAreCut) {
    const QString status(300, QChar('s'));
    const QString login(200, QChar('l'));
    const StreamListPage page = ParseStreamListPage(pageXml({{login, status}}), kSite);
    ASSERT_EQ(page.records.size(), 1);
    // The limits are 120 characters for a title and 150 for a name; longer text is cut, and the
    // stream is still kept.
    EXPECT_EQ(page.records[0].Title(), QString(120, QChar('s')));
    EXPECT_EQ(page.records[0].Name(), QString(150, QChar('l')));
    // The title is cut to 120 first, then the address loses its scheme.
    const QString padded = QString(90, QChar('p')) + " http://www.justin.example/channel";
    const StreamListPage p2 = ParseStreamListPage(pageXml({{"x", padded}}), kSite);
    ASSERT_EQ(p2.records.size(), 1);
    EXPECT_EQ(p2.records[0].Title(), QString(90, QChar('p')) + " www.justin.example/cha");
}

TEST(StreamListParse, EmbedElementsPairUpByDocumentOrder) {
    // Stream i takes the (2i)-th embed_enabled: the first of its own pair.
    QByteArray doc = "<streams>"
                     "<stream><status>one</status><login>one</login>"
                     "<embed_enabled>true</embed_enabled><channel><embed_enabled>false"
                     "</embed_enabled></channel></stream>"
                     "<stream><status>two</status><login>two</login>"
                     "<embed_enabled>false</embed_enabled><channel><embed_enabled>true"
                     "</embed_enabled></channel></stream>"
                     "</streams>";
    const StreamListPage page = ParseStreamListPage(doc, kSite);
    // The four values in order are true, false, false, true. Stream 0 takes number 0 and is kept,
    // stream 1 takes number 2 and is dropped; reading the inner elements instead would keep only
    // "two".
    ASSERT_EQ(page.records.size(), 1);
    EXPECT_EQ(page.records[0].Name(), "one");
}

TEST(StreamListParse, StreamsWithMissingElementsAreSkippedAlone) {
    // The third stream has no login and only one embed element; the first
    // two are complete.
    QByteArray doc = pageXml({{"a", "A"}, {"b", "B"}});
    // Appended at the end on purpose: since elements pair up by order, a gap in an earlier stream
    // would shift the values of those after it.
    doc.replace("</streams>", "<stream><status>C</status><embed_enabled>true</embed_enabled>"
                              "</stream></streams>");
    const StreamListPage page = ParseStreamListPage(doc, kSite);
    // The incomplete stream still counts through its status element, although it gives no record.
    EXPECT_EQ(page.statusCount, 3);
    ASSERT_EQ(page.records.size(), 2);
    EXPECT_EQ(page.records[1].Name(), "b");
}

TEST(StreamListParse, NotXmlFails) {
    for (const QByteArray &bytes :
         {QByteArray("<html><body>Service unavailable"), QByteArray("{\"streams\": []}"),
          QByteArray(""), QByteArray("<streams><stream></streams>"),
          // well-formed, but a page of another kind
          QByteArray("<?xml version=\"1.0\"?><html><body><p>Sign in</p></body></html>")})
        EXPECT_FALSE(ParseStreamListPage(bytes, kSite).ok) << bytes.constData();
    // An empty list is a valid page, so ok depends on well-formed XML with the right root and not
    // on finding streams.
    EXPECT_TRUE(ParseStreamListPage("<streams/>", kSite).ok);
}

TEST(StreamListParse, EncodingComesFromTheDocument) {
    // 0xE9 is "é" in ISO-8859-1 but not a complete character in UTF-8, so the title comes out
    // right only if the declared encoding is used.
    QByteArray doc = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><streams><stream>"
                     "<status>Caf\xe9</status><login>c</login><embed_enabled>true</embed_enabled>"
                     "<embed_enabled>true</embed_enabled></stream></streams>";
    const StreamListPage page = ParseStreamListPage(doc, kSite);
    ASSERT_EQ(page.records.size(), 1);
    EXPECT_EQ(page.records[0].Title(), QString::fromUtf8("Café"));
}

TEST(JustinChannel, CapacitiesCountCharactersNotHalves) {
    JustinChannel c;
    // Each of these characters takes two QChars, so a limit counted in QChars would keep only half
    // as many.
    c.setLanguage(QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"));
    EXPECT_EQ(c.Language(), QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"));
    // Here one character is one QChar, so size() gives the limit directly: 41 go in and 40 remain.
    c.setCategory(QString(41, QChar('c')));
    EXPECT_EQ(c.Category().size(), 40);
}

TEST(StreamListParse, AStatusWithoutTextMakesNoLine) {
    // The status holds an empty child and one space. Its text trims to nothing, so the stream is
    // counted but gives no record, like a status of white space only.
    const QByteArray doc = "<streams><stream><status><b/> </status><login>x</login>"
                           "<embed_enabled>true</embed_enabled><channel><embed_enabled>true"
                           "</embed_enabled></channel></stream></streams>";
    const StreamListPage page = ParseStreamListPage(doc, kSite);
    ASSERT_TRUE(page.ok);
    EXPECT_EQ(page.statusCount, 1);
    EXPECT_TRUE(page.records.isEmpty());
}

// The fast reader and the strict one must agree on every page: the same
// verdict and the same lines. Each document here is one the fast reader could
// get wrong if it trusted its own tolerant parse.
TEST(StreamListParse, FastAndStrictReadersAgree) {
    // A complete stream to embed in the cases. Its second embed value is "x", which must not
    // matter, since only the first of each pair decides.
    const QByteArray one = "<stream><status>T</status><login>l</login>"
                           "<embed_enabled>true</embed_enabled><embed_enabled>x</embed_enabled>"
                           "</stream>";
    const QByteArray utf16 = [] {
        const QString text = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-16\"?><streams><stream><status>Wide</status>"
            "<login>w</login><embed_enabled>true</embed_enabled><embed_enabled/></stream></"
            "streams>");
        // FF FE marks little-endian UTF-16. The text is appended in the byte order of the host, so
        // mark and text fit together on a little-endian machine.
        QByteArray b("\xFF\xFE", 2);
        // size() counts 16-bit units, so the number of bytes is twice that.
        b.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        return b;
    }();
    // No expected result is listed, because the strict reader supplies it. The cases cover
    // encodings, text broken up by CDATA, comments and child elements, references and document
    // types, namespaces, and documents that are not well-formed. A new shortcut in the fast reader
    // needs a case here that would expose it.
    const struct {
        const char *what;
        // Holds the raw bytes, so a case can contain a byte order mark, invalid UTF-8 or a NUL.
        // The "truncated" case keeps 40 bytes and so ends inside the opening login tag.
        QByteArray doc;
    } cases[] = {
        {"plain", "<streams>" + one + "</streams>"},
        {"byte order mark", "\xEF\xBB\xBF<streams>" + one + "</streams>"},
        {"declared UTF-8",
         "<?xml version='1.0' encoding = 'utf-8'?><streams>" + one + "</streams>"},
        {"CDATA and comments",
         "<streams><stream><status>a<![CDATA[<b>]]><!-- c -->d<?pi x?>e</status><login>l</login>"
         "<embed_enabled>tr<!---->ue</embed_enabled><embed_enabled/></stream></streams>"},
        {"nested status in status",
         "<streams><stream><status>out<status>in</status>side</status><login>a</login>"
         "<login>b</login><embed_enabled>true</embed_enabled><embed_enabled/>"
         "<embed_enabled>true</embed_enabled></stream></streams>"},
        {"white space between children",
         "<streams><stream><status>a<b/> <i/>\r\nb\rc</status><login>l</login>"
         "<embed_enabled>\ttrue\n</embed_enabled><embed_enabled/></stream></streams>"},
        {"references",
         "<streams><stream><status>&lt;&amp;&gt;&quot;&apos;&#233;&#x1F600;&#13;x</status>"
         "<login>l</login><embed_enabled>true</embed_enabled><embed_enabled/></stream></streams>"},
        {"unknown entity", "<streams><stream><status>a&nbsp;b</status></stream></streams>"},
        {"reference to NUL", "<streams><status>&#0;</status></streams>"},
        {"bare ampersand", "<streams><status>a & b</status></streams>"},
        {"document type with entity",
         "<!DOCTYPE streams [<!ENTITY t \"Title\">]><streams><stream><status>&t;</status>"
         "<login>l</login><embed_enabled>true</embed_enabled><embed_enabled/></stream></streams>"},
        {"default namespace", "<streams xmlns=\"urn:x\">" + one + "</streams>"},
        {"prefixed elements",
         "<x:streams xmlns:x=\"urn:x\"><x:stream><x:status>P</x:status><x:login>p</x:login>"
         "<x:embed_enabled>true</x:embed_enabled><x:embed_enabled/></x:stream></x:streams>"},
        {"undeclared prefix", "<x:streams>" + one + "</x:streams>"},
        {"duplicate attribute", "<streams a=\"1\" a=\"2\">" + one + "</streams>"},
        {"text before the root", "junk<streams>" + one + "</streams>"},
        {"text after the root", "<streams>" + one + "</streams>junk"},
        {"two roots", "<streams>" + one + "</streams><streams/>"},
        {"no root", "<!-- nothing -->"},
        {"control character", "<streams><stream><status>a\x01</status></stream></streams>"},
        {"invalid UTF-8", "<streams><stream><status>a\xC3(</status></stream></streams>"},
        {"non-character", "<streams><status>\xEF\xBF\xBE</status></streams>"},
        {"NUL byte", QByteArray("<streams><status>a\0b</status></streams>", 40)},
        {"Latin-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><streams><stream><status>Caf\xe9"
         "</status><login>c</login><embed_enabled>true</embed_enabled></stream></streams>"},
        {"UTF-16", utf16},
        {"truncated", ("<streams>" + one + "</streams>").left(40)},
        {"mismatched end", "<streams><stream></streams>"},
        {"a page of another kind", "<html><body><status>Sign in</status></body></html>"},
        {"CDATA end in text", "<streams>" + one + "<x>a]]>b</x></streams>"},
        {"a declaration cut short", "<?xml version=\"1.0\" x>\n<streams>" + one + "</streams>"},
        {"a reference before the root", "&#9;<streams>" + one + "</streams>"},
        {"the service's page", pageXml(streams(100, "channel_", 7))},
        {"a \"<\" in an attribute value", "<streams a=\"<\">" + one + "</streams>"},
        {"a name XML does not allow", "<streams><x\xC3\x97>y</x\xC3\x97>" + one + "</streams>"},
        {"the XML namespace as the default",
         "<streams xmlns=\"http://www.w3.org/XML/1998/namespace\">" + one + "</streams>"},
    };
    for (const auto &c : cases) {
        const StreamListPage fast = ParseStreamListPage(c.doc, kSite);
        const StreamListPage strict = ParseStreamListPageStrictly(c.doc, kSite);
        // Verdict and count are compared for refused documents too, so both readers must also
        // leave the same count behind when they fail.
        EXPECT_EQ(fast.ok, strict.ok) << c.what;
        EXPECT_EQ(fast.statusCount, strict.statusCount) << c.what;
        // With different sizes the loop below could index past the end of the strict list, so the
        // case is reported and left; the remaining cases still run.
        if (fast.records.size() != strict.records.size()) {
            ADD_FAILURE() << c.what << ": " << fast.records.size() << " lines against "
                          << strict.records.size();
            continue;
        }
        for (qsizetype i = 0; i < fast.records.size(); ++i) {
            EXPECT_EQ(fast.records[i].Name(), strict.records[i].Name()) << c.what;
            // Names alone would not show a difference in decoding, trimming or joining of text,
            // which appears in the title.
            EXPECT_EQ(fast.records[i].Title(), strict.records[i].Title()) << c.what;
        }
    }
}

TEST(StreamListParse, ViewersAreTheStreamsChannelCountWhenItReadsAsOne) {
    const auto stream = [](const char *login, const char *count) {
        return QByteArray("<stream><status>Weather Channel</status><login>") + login +
               "</login><embed_enabled>true</embed_enabled>" + count +
               "<channel><embed_enabled>true</embed_enabled></channel></stream>";
    };
    const QByteArray page = "<streams>" + stream("a", "<channel_count>1234</channel_count>") +
                            stream("b", "<channel_count> 56 </channel_count>") +
                            stream("c", "<channel_count>many</channel_count>") +
                            stream("d", "<channel_count>-3</channel_count>") + "</streams>";
    for (const StreamListPage &read :
         {ParseStreamListPage(page, kSite), ParseStreamListPageStrictly(page, kSite)}) {
        ASSERT_EQ(read.records.size(), 4);
        EXPECT_EQ(read.records[0].Viewers(), 1234);
        EXPECT_EQ(read.records[1].Viewers(), 56);
        EXPECT_EQ(read.records[2].Viewers(), -1);
        EXPECT_EQ(read.records[3].Viewers(), -1);
    }
    // A page without counts leaves them unknown.
    EXPECT_EQ(ParseStreamListPage(pageXml({{"a", "Hello"}}), kSite).records[0].Viewers(), -1);
}
