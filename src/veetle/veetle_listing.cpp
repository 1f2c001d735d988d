#include "veetle/veetle_listing.h"

#include "core/text_cut.h"

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <string_view>

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A member's value as text: a string as it is, true/false as words, a number
// in decimal; missing or anything else is empty.
QString textForm(const element &value) {
    switch (value.type()) {
    case element_type::STRING:
        return fromUtf8(value.get_string().value_unsafe());
    case element_type::BOOL:
        return value.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    case element_type::INT64:
        return QString::number(value.get_int64().value_unsafe());
    case element_type::UINT64:
        return QString::number(value.get_uint64().value_unsafe());
    case element_type::DOUBLE:
        return QString::number(value.get_double().value_unsafe(), 'g', 17);
    default:
        return {};
    }
}

QString memberText(const simdjson::dom::object &entry, std::string_view key) {
    element value;
    if (entry.at_key(key).get(value) != simdjson::SUCCESS)
        return {};
    return textForm(value);
}

// A number keeps its low 32 bits; anything that is not a number reads 0.
qint32 memberInt(const simdjson::dom::object &entry, std::string_view key) {
    element value;
    if (entry.at_key(key).get(value) != simdjson::SUCCESS)
        return 0;
    switch (value.type()) {
    case element_type::INT64:
        return qint32(quint32(quint64(value.get_int64().value_unsafe())));
    case element_type::UINT64:
        return qint32(quint32(value.get_uint64().value_unsafe()));
    case element_type::DOUBLE: {
        const double d = value.get_double().value_unsafe();
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return 0;
        return qint32(quint32(quint64(qint64(d))));
    }
    default:
        return 0;
    }
}

void fill(const simdjson::dom::object &entry, VeetleChannel &c) {
    c.isPublic = memberText(entry, "isPublic") == QLatin1String("true");
    c.Host = CutCharacters(memberText(entry, "Host"), VeetleChannel::HostCapacity);
    c.channelId = CutCharacters(memberText(entry, "channelId"), VeetleChannel::ChannelIdCapacity);
    c.categoryId =
        CutCharacters(memberText(entry, "categoryId"), VeetleChannel::CategoryIdCapacity);
    c.title = CutCharacters(memberText(entry, "title"), VeetleChannel::TitleCapacity);
    c.description =
        CutCharacters(memberText(entry, "description"), VeetleChannel::DescriptionCapacity);
    c.signalQuality = memberInt(entry, "signalQuality");
    c.creationTime = memberInt(entry, "creationTime");
    c.numberOfViews = memberInt(entry, "numberOfViews");
    c.startTime = memberInt(entry, "startTime");
    c.homeChannelHost =
        CutCharacters(memberText(entry, "homeChannelHost"), VeetleChannel::HostCapacity);
    c.chost = CutCharacters(memberText(entry, "chost"), VeetleChannel::HostCapacity);
    c.bitrate = memberInt(entry, "bitrate");
    c.popularityIndex = memberInt(entry, "popularityIndex");
    c.broadcastStartedTime = memberInt(entry, "broadcastStartedTime");
    c.flashEnabled = memberText(entry, "flashEnabled") == QLatin1String("true");
    element logo;
    if (entry.at_pointer("/logo/sm").get(logo) == simdjson::SUCCESS)
        c.logo = CutCharacters(textForm(logo), VeetleChannel::LogoCapacity);
}

} // namespace

qsizetype ListingArrayEnd(const QByteArray &document, qsizetype *start) {
    const char *p = document.constData();
    const qsizetype n = document.size();
    qsizetype i = 0;
    if (n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        i = 3;
    while (i < n && (p[i] == ' ' || p[i] == '\t' || p[i] == '\r' || p[i] == '\n'))
        ++i;
    if (i >= n || p[i] != '[')
        return -1;
    if (start)
        *start = i;
    // Brackets outside strings decide; inside a string only the closing
    // quote (not escaped) matters, so memchr does the walking.
    int depth = 0;
    while (i < n) {
        const char c = p[i];
        if (c == '"') {
            ++i;
            for (;;) {
                const void *q = std::memchr(p + i, '"', size_t(n - i));
                if (!q)
                    return -1;
                qsizetype at = static_cast<const char *>(q) - p;
                qsizetype slashes = 0;
                while (at - 1 - slashes >= i && p[at - 1 - slashes] == '\\')
                    ++slashes;
                i = at + 1;
                if (slashes % 2 == 0)
                    break;
            }
            continue;
        }
        if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (--depth == 0)
                return i + 1;
        }
        ++i;
    }
    return -1;
}

bool ParseVeetleListing(const QByteArray &document, const VeetleFilter &filter,
                        VeetleChannels &out) {
    qsizetype start = 0;
    const qsizetype end = ListingArrayEnd(document, &start);
    if (end < 0)
        return false;
    // simdjson reads a little past the end of its input; the array is copied
    // into a padded buffer of the parser's own.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(document.constData() + start, size_t(end - start)).get(root) !=
        simdjson::SUCCESS)
        return false;
    simdjson::dom::array entries;
    if (root.get_array().get(entries) != simdjson::SUCCESS)
        return false;

    const QByteArray code = filter.categoryCode.toUtf8();
    VeetleChannels accepted;
    accepted.reserve(qsizetype(entries.size()));
    for (element item : entries) {
        simdjson::dom::object entry;
        if (item.get_object().get(entry) != simdjson::SUCCESS)
            continue; // an entry that is not an object is skipped alone
        if (!filter.hd && memberText(entry, "flashEnabled") != QLatin1String("true"))
            continue;
        if (!code.isEmpty() && memberText(entry, "categoryId") != filter.categoryCode)
            continue;
        VeetleChannel channel;
        fill(entry, channel);
        accepted.append(std::move(channel));
    }
    out.append(accepted);
    return true;
}
