#include "justin/justin_stream_list.h"

#include "core/http_fetch.h"
#include "core/log.h"
#include "core/system_proxy.h"
#include "core/xml_text.h"
#include "justin/justin_query.h"

#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include <pugixml.hpp>
#include <simdjson.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <optional>
#include <string>
#include <vector>

namespace {

QString withoutScheme(const QString &address) {
    const qsizetype sep = address.indexOf(QStringLiteral("://"));
    return sep < 0 ? address : address.mid(sep + 3);
}

// The texts of the three elements a page is read by, each list in document
// order; an element's text gathers every descendant's text, as a DOM node's
// text would.
struct ElementTexts {
    bool ok = false;
    std::vector<QString> status, login, embed;
};

ElementTexts readWithStreamReader(const QByteArray &bytes) {
    ElementTexts out;
    // Bytes that are not in the document's own encoding make it no page.
    const std::optional<QString> text = DecodeXmlDocument(bytes);
    if (!text)
        return out;
    // Elements of interest still open, with the depth they opened at.
    std::vector<std::pair<std::vector<QString> *, std::size_t>> open;
    std::vector<int> depthOfOpen;
    int depth = 0;

    QXmlStreamReader xml(*text);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            std::vector<QString> *list = nullptr;
            // Elements by their qualified names, as a look-up by tag name
            // finds them: "x:status" is no status.
            const QStringView name = xml.qualifiedName();
            // A well-formed page of another kind (a network's sign-in page)
            // is no list; taken as one it would empty the list.
            if (depth == 1 && name != QLatin1String("streams"))
                return out;
            if (name == QLatin1String("status"))
                list = &out.status;
            else if (name == QLatin1String("login"))
                list = &out.login;
            else if (name == QLatin1String("embed_enabled"))
                list = &out.embed;
            if (list) {
                list->emplace_back();
                open.emplace_back(list, list->size() - 1);
                depthOfOpen.push_back(depth);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!depthOfOpen.empty() && depthOfOpen.back() == depth) {
                depthOfOpen.pop_back();
                open.pop_back();
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            for (auto &o : open)
                (*o.first)[o.second] += xml.text();
            break;
        default:
            break;
        }
    }
    out.ok = !xml.hasError();
    return out;
}

bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Length of the reference starting at p[0] == '&' if it is one pugixml reads
// exactly as the XML rules do (the five predefined entities and character
// references to characters XML allows), 0 otherwise.
std::size_t knownReferenceLength(const char *p, const char *end) {
    static const char *const named[] = {"&lt;", "&gt;", "&amp;", "&apos;", "&quot;"};
    const std::size_t left = std::size_t(end - p);
    for (const char *n : named) {
        const std::size_t len = std::strlen(n);
        if (left >= len && std::memcmp(p, n, len) == 0)
            return len;
    }
    if (left < 4 || p[1] != '#')
        return 0;
    const bool hex = p[2] == 'x';
    const char *q = p + (hex ? 3 : 2);
    char32_t value = 0;
    const char *digits = q;
    for (; q < end && *q != ';'; ++q) {
        int d;
        if (*q >= '0' && *q <= '9')
            d = *q - '0';
        else if (hex && *q >= 'a' && *q <= 'f')
            d = *q - 'a' + 10;
        else if (hex && *q >= 'A' && *q <= 'F')
            d = *q - 'A' + 10;
        else
            return 0;
        value = value * (hex ? 16 : 10) + char32_t(d);
        if (value > 0x10FFFF)
            return 0;
    }
    if (q == end || q == digits || !isXmlChar(value))
        return 0;
    return std::size_t(q + 1 - p);
}

// The first byte from `p` on that the checks below must look at: a control
// character other than tab, LF and CR, '&', 0xEF (U+FFFE and U+FFFF start
// with it), "<?", "<!" other than "<![" and "]]>" (out of place in text, and
// CDATA sections are rare enough to leave to the stream reader). Sixteen
// bytes at a time, since this scan runs over every byte of every page.
const char *nextSuspect(const char *p, const char *end) {
#if defined(__SSE2__)
    const __m128i c1f = _mm_set1_epi8(0x1F);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i ef = _mm_set1_epi8(static_cast<char>(0xEF));
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i question = _mm_set1_epi8('?');
    const __m128i bang = _mm_set1_epi8('!');
    const __m128i bracket = _mm_set1_epi8('[');
    const __m128i close = _mm_set1_epi8(']');
    const __m128i gt = _mm_set1_epi8('>');
    const auto load = [](const char *at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    };
    while (end - p >= 18) {
        const __m128i v = load(p);
        const __m128i v1 = load(p + 1);
        const __m128i v2 = load(p + 2);
        const __m128i white = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, cr));
        const __m128i control = _mm_andnot_si128(white, _mm_cmpeq_epi8(_mm_min_epu8(v, c1f), v));
        const __m128i markup = _mm_and_si128(
            _mm_cmpeq_epi8(v, lt),
            _mm_or_si128(_mm_cmpeq_epi8(v1, question),
                         _mm_andnot_si128(_mm_cmpeq_epi8(v2, bracket), _mm_cmpeq_epi8(v1, bang))));
        const __m128i cdataEnd =
            _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(v, close), _mm_cmpeq_epi8(v1, close)),
                          _mm_cmpeq_epi8(v2, gt));
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(control, markup), cdataEnd),
                         _mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, ef)));
        if (const int bits = _mm_movemask_epi8(any))
            return p + __builtin_ctz(static_cast<unsigned>(bits));
        p += 16;
    }
#endif
    (void)end;
    return p;
}

// True when nothing in the bytes needs more than pugixml does for a
// well-formed UTF-8 document: valid UTF-8, only characters XML allows, no
// document type (its entities), no references beyond the predefined ones.
bool plainUtf8Document(const QByteArray &bytes) {
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    const char *p = begin;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        p += 3;
    if (end - p >= 5 && std::memcmp(p, "<?xml", 5) == 0) {
        // Only a plain declaration stays on this path: version 1.0, an
        // explicit UTF-8 or no encoding at all. Anything else, Latin-1 and
        // odd spellings included, the stream reader decodes and judges.
        static const QRegularExpression plain(QStringLiteral(
            "^<\\?xml[ \\t\\r\\n]+version[ \\t\\r\\n]*=[ \\t\\r\\n]*(\"1\\.0\"|'1\\.0')"
            "([ \\t\\r\\n]+encoding[ \\t\\r\\n]*=[ \\t\\r\\n]*(\"(?i:utf-8)\"|'(?i:utf-8)'))?"
            "([ \\t\\r\\n]+standalone[ \\t\\r\\n]*=[ \\t\\r\\n]*(\"(yes|no)\"|'(yes|no)'))?"
            "[ \\t\\r\\n]*\\?>"));
        const qsizetype head = std::min<qsizetype>(end - p, 256);
        const QRegularExpressionMatch match =
            plain.match(QString::fromLatin1(p, head), 0, QRegularExpression::NormalMatch,
                        QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch())
            return false;
        p += match.capturedLength(0);
    }
    if (!simdjson::validate_utf8(begin, std::size_t(end - begin)))
        return false;
    for (const char *d = begin; d < p; ++d)
        if (static_cast<unsigned char>(*d) < 0x20 && *d != '\t' && *d != '\n' && *d != '\r')
            return false;
    for (; p < end; ++p) {
        p = nextSuspect(p, end);
        if (p == end)
            break;
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20) {
            if (c != '\t' && c != '\n' && c != '\r')
                return false;
        } else if (c == '<') {
            // A document type may declare entities; comments and processing
            // instructions split a text in ways the fast reader does not
            // follow.
            if (end - p >= 2 && (p[1] == '?' || (p[1] == '!' && (end - p < 3 || p[2] != '['))))
                return false;
        } else if (c == ']') {
            if (end - p >= 3 && p[1] == ']' && p[2] == '>')
                return false;
        } else if (c == '&') {
            const std::size_t len = knownReferenceLength(p, end);
            if (len == 0)
                return false;
            p += len - 1;
        } else if (c == 0xEF && end - p >= 3 && static_cast<unsigned char>(p[1]) == 0xBF &&
                   (static_cast<unsigned char>(p[2]) & 0xFE) == 0xBE) {
            return false; // U+FFFE, U+FFFF
        }
    }
    return true;
}

enum class Read { Status, Login, Embed, Other, Prefixed };

Read classify(const char *name) {
    if (std::strchr(name, ':'))
        return Read::Prefixed;
    if (std::strcmp(name, "status") == 0)
        return Read::Status;
    if (std::strcmp(name, "login") == 0)
        return Read::Login;
    if (std::strcmp(name, "embed_enabled") == 0)
        return Read::Embed;
    return Read::Other;
}

// An embed flag only matters for whether it reads TRUE in any letter case;
// plain ASCII flags are decided without building a string.
QString embedText(const char *utf8) {
    static const QString yes = QStringLiteral("TRUE");
    std::size_t len = 0;
    for (; utf8[len]; ++len)
        if (static_cast<unsigned char>(utf8[len]) >= 0x80)
            return QString::fromUtf8(utf8);
    return len == 4 && qstrnicmp(utf8, "true", 4) == 0 ? yes : QString();
}

// pugixml reads a page several times faster than the stream reader. It is
// used only where its answer is the stream reader's: a plain UTF-8 document
// without namespaces or comments, one root element and nothing but white
// space outside it, and the elements read holding plain text only. Anything
// else returns nothing and the stream reader decides.
std::optional<ElementTexts> readWithPugixml(const QByteArray &bytes) {
    if (!plainUtf8Document(bytes))
        return std::nullopt;
    pugi::xml_document doc;
    // White space is kept only where it is an element's whole content: that
    // is the only place a text read here can be made of it alone.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.constData(), std::size_t(bytes.size()),
                        pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol |
                            pugi::parse_ws_pcdata_single | pugi::parse_fragment,
                        pugi::encoding_utf8);
    if (!parsed)
        return std::nullopt;
    pugi::xml_node root;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element) {
            if (root)
                return std::nullopt;
            root = n;
        } else {
            // White space alone between the parts of a document is not
            // kept, so any text here is out of place (even "&#9;"), and
            // anything else is the stream reader's to judge.
            return std::nullopt;
        }
    }
    if (!root || std::strchr(root.name(), ':'))
        return std::nullopt;
    // A well-formed page of another kind (a network's sign-in page) is no
    // list; taken as one it would empty the list.
    if (std::strcmp(root.name(), "streams") != 0)
        return ElementTexts{};

    // pugixml's own walk is iterative (a deeply nested page cannot exhaust
    // the stack) and saves a library call per step over walking by hand.
    struct Walker : pugi::xml_tree_walker {
        ElementTexts out;
        bool for_each(pugi::xml_node &node) override {
            if (node.type() != pugi::node_element)
                return true;
            const Read kind = classify(node.name());
            if (kind == Read::Prefixed)
                return false;
            if (pugi::xml_attribute first = node.first_attribute()) {
                // Pages carry few attributes, if any; many are left to the
                // stream reader rather than compared pairwise here.
                int count = 0;
                for (pugi::xml_attribute a = first; a; a = a.next_attribute()) {
                    if (std::strchr(a.name(), ':') || ++count > 32)
                        return false;
                    for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute())
                        if (std::strcmp(a.name(), b.name()) == 0)
                            return false;
                }
            }
            if (kind == Read::Other)
                return true;
            const pugi::xml_node text = node.first_child();
            if (text && (text.next_sibling() ||
                         (text.type() != pugi::node_pcdata && text.type() != pugi::node_cdata)))
                return false;
            const char *value = text ? text.value() : "";
            if (kind == Read::Status)
                out.status.push_back(QString::fromUtf8(value));
            else if (kind == Read::Login)
                out.login.push_back(QString::fromUtf8(value));
            else
                out.embed.push_back(embedText(value));
            return true;
        }
    } walker;
    walker.out.status.reserve(128);
    walker.out.login.reserve(128);
    walker.out.embed.reserve(256);
    if (!doc.traverse(walker))
        return std::nullopt;
    walker.out.ok = true;
    return std::move(walker.out);
}

StreamListPage pageFromTexts(const ElementTexts &texts, const QString &siteBase) {
    StreamListPage page;
    if (!texts.ok)
        return page;
    page.ok = true;
    page.statusCount = int(texts.status.size());
    const QString &schemed = siteBase;
    const QString bare = withoutScheme(siteBase);
    for (std::size_t i = 0; i < texts.status.size(); ++i) {
        // A stream whose elements are missing is skipped on its own.
        if (2 * i >= texts.embed.size() || i >= texts.login.size())
            continue;
        if (texts.embed[2 * i].toUpper() != QLatin1String("TRUE"))
            continue;
        // A status with nothing to show would make a blank line that still
        // plays a channel.
        const QString title = TrimReplyText(texts.status[i]);
        if (title.isEmpty())
            continue;
        JustinChannel channel;
        channel.setName(texts.login[i]);
        channel.setTitle(title);
        if (!schemed.isEmpty() && bare != schemed && channel.Title().contains(schemed)) {
            QString shown = channel.Title();
            shown.replace(schemed, bare);
            channel.setTitle(shown);
        }
        page.records.append(channel);
    }
    return page;
}

} // namespace

StreamListPage ParseStreamListPage(const QByteArray &bytes, const QString &siteBase) {
    std::optional<ElementTexts> fast = readWithPugixml(bytes);
    return pageFromTexts(fast ? *fast : readWithStreamReader(bytes), siteBase);
}

StreamListPage ParseStreamListPageStrictly(const QByteArray &bytes, const QString &siteBase) {
    return pageFromTexts(readWithStreamReader(bytes), siteBase);
}

JustinLoadOutcome LoadJustinStreamList(VexoHttpClient &client, const QString &url, int maximum,
                                       const QString &siteBase, JustinChannels &channels) {
    bool firstPage = true;
    // Pages come while they are full and the count is within the maximum. A
    // catalogue with few embeddable streams honestly needs many pages; a site
    // that ignores the offset gives itself away by repeating a page, and the
    // ceiling stops one that varies its pages for ever.
    QByteArray previousPage;
    for (int p = 0; p < kJustinPageCeiling; ++p) {
        WriteLog(QStringLiteral("Inf - Vexo List Download start"));
        DetectProxy(client);
        client.setNoCacheHeaders();
        client.setUserAgent(QStringLiteral("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)"));
        client.setReadTimeout(10000);
        client.setTransferDeadline(30000);
        QByteArray buffer;
        const QString pageUrl =
            url + QStringLiteral("&offset=") + QString::number(JustinQuery::PageSize * p);
        if (!FetchUrl(client, pageUrl, buffer)) {
            WriteLog(QStringLiteral("Err - Download file error."));
            return firstPage ? JustinLoadOutcome::FirstPageFailed
                             : JustinLoadOutcome::LaterPageFailed;
        }
        WriteLog(QStringLiteral("Inf - Download done"));

        if (!firstPage && buffer == previousPage) {
            WriteLog(QStringLiteral("Err - The site sent the same page twice; list ends here."));
            return JustinLoadOutcome::Completed;
        }
        StreamListPage page = ParseStreamListPage(buffer, siteBase);
        if (!page.ok) {
            WriteLog(QStringLiteral("Err - Loadlist error."));
            return firstPage ? JustinLoadOutcome::FirstPageFailed
                             : JustinLoadOutcome::LaterPageFailed;
        }
        if (firstPage) {
            WriteLog(QStringLiteral("Inf - Vexo List free..."));
            ClearJustinChannels(channels);
            WriteLog(QStringLiteral("Inf - Vexo List free done."));
            firstPage = false;
        }
        channels.append(page.records);
        previousPage = std::move(buffer);
        WriteLog(QStringLiteral("Inf - Vexo Channels found: ") + QString::number(channels.size()) +
                 QLatin1Char('/') + QString::number(page.statusCount));
        if (page.statusCount < JustinQuery::PageSize || channels.size() > maximum)
            return JustinLoadOutcome::Completed;
    }
    return JustinLoadOutcome::Completed;
}
