#include "core/xml_elements.h"

#include "core/xml_text.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <pugixml.hpp>
#include <simdjson.h>

#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The names asked for, at most a handful; index -1 is none of them.
class Names {
public:
    explicit Names(std::initializer_list<const char *> names) : names_(names) {}
    std::size_t size() const { return names_.size(); }
    // Called for every element of every reply: the first letter rules out
    // most names without a call.
    int indexOf(const char *name) const {
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (names_[i][0] == name[0] && std::strcmp(names_[i], name) == 0)
                return int(i);
        return -1;
    }
    int indexOf(QStringView name) const {
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (name == QLatin1String(names_[i]))
                return int(i);
        return -1;
    }

private:
    std::vector<const char *> names_;
};

XmlElementTexts readWithStreamReader(const QByteArray &bytes, const char *root,
                                     const Names &names) {
    XmlElementTexts out;
    // Bytes that are not in the document's own encoding make it no reply.
    const std::optional<QString> text = DecodeXmlDocument(bytes);
    // The stream reader takes a U+FEFF that starts its text for a byte-order
    // mark; the document's own mark is gone already, so this one is a
    // character before the root, which XML does not allow.
    if (!text || text->startsWith(QChar(0xFEFF)))
        return out;
    out.lists.resize(names.size());
    // Elements of interest still open: their list, their place in it and
    // the depth they opened at.
    struct Open {
        std::vector<QString> *list;
        std::size_t index;
        int depth;
    };
    std::vector<Open> open;
    int depth = 0;

    QXmlStreamReader xml(*text);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            const QStringView name = xml.qualifiedName();
            if (depth == 1 && name != QLatin1String(root))
                return XmlElementTexts{};
            const int k = names.indexOf(name);
            if (k >= 0) {
                std::vector<QString> &list = out.lists[std::size_t(k)];
                list.emplace_back();
                open.push_back({&list, list.size() - 1, depth});
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty() && open.back().depth == depth)
                open.pop_back();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            for (const Open &o : open)
                (*o.list)[o.index] += xml.text();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return XmlElementTexts{};
    out.ok = true;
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
// character other than tab, LF and CR, '&', 0xEF (U+FEFF, U+FFFE and U+FFFF
// start with it), "<?", "<!" other than "<![" and "]]>" (out of place in text, and
// CDATA sections are rare enough to leave to the stream reader). Sixteen
// bytes at a time, since this scan runs over every byte of every reply.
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
        } else if (c == 0xEF && end - p >= 3 &&
                   ((static_cast<unsigned char>(p[1]) == 0xBF &&
                     (static_cast<unsigned char>(p[2]) & 0xFE) == 0xBE) ||
                    (static_cast<unsigned char>(p[1]) == 0xBB &&
                     static_cast<unsigned char>(p[2]) == 0xBF))) {
            // U+FFFE and U+FFFF are no characters of XML; U+FEFF at the start
            // of a text is taken for a byte-order mark by Qt's decoding.
            return false;
        }
    }
    return true;
}

// pugixml takes any byte above 127 in a name, where XML allows only some
// characters; and it leaves namespaces alone. Such names are the stream
// reader's to judge.
bool plainName(const char *name) {
    for (; *name; ++name)
        if (*name == ':' || static_cast<unsigned char>(*name) >= 0x80)
            return false;
    return true;
}

// Attributes are not read, but they decide whether the document is
// well-formed where pugixml is more lenient than XML: it takes a "<" in a
// value, and it knows nothing of the rules for namespace declarations.
bool plainAttributes(pugi::xml_attribute first) {
    // Elements carry few attributes, if any; many are left to the stream
    // reader rather than compared pairwise here.
    int count = 0;
    for (pugi::xml_attribute a = first; a; a = a.next_attribute()) {
        if (++count > 32 || !plainName(a.name()) || std::strcmp(a.name(), "xmlns") == 0 ||
            std::strchr(a.value(), '<'))
            return false;
        for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute())
            if (std::strcmp(a.name(), b.name()) == 0)
                return false;
    }
    return true;
}

std::optional<XmlElementTexts> readWithPugixml(const QByteArray &bytes, const char *root,
                                               const Names &names) {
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
    pugi::xml_node top;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element) {
            if (top)
                return std::nullopt;
            top = n;
        } else {
            // White space alone between the parts of a document is not
            // kept, so any text here is out of place (even "&#9;"), and
            // anything else is the stream reader's to judge.
            return std::nullopt;
        }
    }
    if (!top || !plainName(top.name()) || !plainAttributes(top.first_attribute()))
        return std::nullopt;
    if (std::strcmp(top.name(), root) != 0)
        return XmlElementTexts{};

    // pugixml's own walk is iterative (a deeply nested document cannot
    // exhaust the stack) and saves a library call per step over walking by
    // hand.
    struct Walker : pugi::xml_tree_walker {
        explicit Walker(const Names &n) : names(n), last(n.size(), nullptr) {
            out.lists.resize(n.size());
            for (auto &list : out.lists)
                list.reserve(256);
        }
        const Names &names;
        XmlElementTexts out;
        // Each list's last text as pugixml holds it: the same text again (a
        // flag, a language) shares the string made for it.
        std::vector<const char *> last;

        bool for_each(pugi::xml_node &node) override {
            if (node.type() != pugi::node_element)
                return true;
            if (!plainName(node.name()) || !plainAttributes(node.first_attribute()))
                return false;
            const int k = names.indexOf(node.name());
            if (k < 0)
                return true;
            // Plain text only: beside an element (or a CDATA section, which
            // the scan leaves to the stream reader anyway) pugixml drops
            // white space that is text.
            const pugi::xml_node text = node.first_child();
            if (text && (text.next_sibling() || text.type() != pugi::node_pcdata))
                return false;
            const char *value = text ? text.value() : "";
            std::vector<QString> &list = out.lists[std::size_t(k)];
            const char *&previous = last[std::size_t(k)];
            if (previous && std::strcmp(previous, value) == 0)
                list.push_back(list.back());
            else
                list.push_back(QString::fromUtf8(value));
            previous = value;
            return true;
        }
    } walker(names);
    if (!doc.traverse(walker))
        return std::nullopt;
    walker.out.ok = true;
    return std::move(walker.out);
}

} // namespace

XmlElementTexts ReadXmlElementTexts(const QByteArray &bytes, const char *root,
                                    std::initializer_list<const char *> names) {
    const Names asked(names);
    if (std::optional<XmlElementTexts> fast = readWithPugixml(bytes, root, asked))
        return std::move(*fast);
    return readWithStreamReader(bytes, root, asked);
}

XmlElementTexts ReadXmlElementTextsStrictly(const QByteArray &bytes, const char *root,
                                            std::initializer_list<const char *> names) {
    return readWithStreamReader(bytes, root, Names(names));
}
