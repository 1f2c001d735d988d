#include "veetle/veetle_listing.h"

#include "core/text_cut.h"

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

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

// A number keeps its low 32 bits; anything that is not a number reads 0.
qint32 intForm(const element &value) {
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

enum class Field {
    None,
    IsPublic,
    Host,
    ChannelId,
    CategoryId,
    Title,
    Description,
    SignalQuality,
    CreationTime,
    NumberOfViews,
    StartTime,
    HomeChannelHost,
    Chost,
    Bitrate,
    PopularityIndex,
    BroadcastStartedTime,
    FlashEnabled,
    Logo,
};

Field fieldOf(std::string_view key) {
    static const std::pair<std::string_view, Field> kFields[] = {
        {"isPublic", Field::IsPublic},
        {"Host", Field::Host},
        {"channelId", Field::ChannelId},
        {"categoryId", Field::CategoryId},
        {"title", Field::Title},
        {"description", Field::Description},
        {"signalQuality", Field::SignalQuality},
        {"creationTime", Field::CreationTime},
        {"numberOfViews", Field::NumberOfViews},
        {"startTime", Field::StartTime},
        {"homeChannelHost", Field::HomeChannelHost},
        {"chost", Field::Chost},
        {"bitrate", Field::Bitrate},
        {"popularityIndex", Field::PopularityIndex},
        {"broadcastStartedTime", Field::BroadcastStartedTime},
        {"flashEnabled", Field::FlashEnabled},
        {"logo", Field::Logo},
    };
    for (const auto &f : kFields)
        if (f.first == key)
            return f.second;
    return Field::None;
}

// One pass over the entry's members (the first of a repeated name counts,
// as a lookup by name would find it).
void fill(const simdjson::dom::object &entry, VeetleChannel &c, QString &flash) {
    quint32 seen = 0;
    for (const simdjson::dom::key_value_pair member : entry) {
        const Field field = fieldOf(member.key);
        const quint32 bit = 1u << int(field);
        if (field == Field::None || (seen & bit))
            continue;
        seen |= bit;
        const element &v = member.value;
        switch (field) {
        case Field::None:
            break;
        case Field::IsPublic:
            c.isPublic = textForm(v) == QLatin1String("true");
            break;
        case Field::Host:
            c.Host = CutCharacters(textForm(v), VeetleChannel::HostCapacity);
            break;
        case Field::ChannelId:
            c.channelId = CutCharacters(textForm(v), VeetleChannel::ChannelIdCapacity);
            break;
        case Field::CategoryId:
            c.categoryId = textForm(v); // cut once the filter has seen it whole
            break;
        case Field::Title:
            c.title = CutCharacters(textForm(v), VeetleChannel::TitleCapacity);
            break;
        case Field::Description:
            c.description = CutCharacters(textForm(v), VeetleChannel::DescriptionCapacity);
            break;
        case Field::SignalQuality:
            c.signalQuality = intForm(v);
            break;
        case Field::CreationTime:
            c.creationTime = intForm(v);
            break;
        case Field::NumberOfViews:
            c.numberOfViews = intForm(v);
            break;
        case Field::StartTime:
            c.startTime = intForm(v);
            break;
        case Field::HomeChannelHost:
            c.homeChannelHost = CutCharacters(textForm(v), VeetleChannel::HostCapacity);
            break;
        case Field::Chost:
            c.chost = CutCharacters(textForm(v), VeetleChannel::HostCapacity);
            break;
        case Field::Bitrate:
            c.bitrate = intForm(v);
            break;
        case Field::PopularityIndex:
            c.popularityIndex = intForm(v);
            break;
        case Field::BroadcastStartedTime:
            c.broadcastStartedTime = intForm(v);
            break;
        case Field::FlashEnabled:
            flash = textForm(v);
            c.flashEnabled = flash == QLatin1String("true");
            break;
        case Field::Logo: {
            element small;
            if (v.at_key("sm").get(small) == simdjson::SUCCESS)
                c.logo = CutCharacters(textForm(small), VeetleChannel::LogoCapacity);
            break;
        }
        }
    }
}

} // namespace

namespace {

// Walks the array the document starts with. Brackets outside strings decide;
// inside a string only the closing quote (not escaped) matters, so memchr
// does the walking. `separators` gets the offsets of the array's own commas.
qsizetype scanArray(const QByteArray &document, qsizetype *start,
                    std::vector<qsizetype> *separators) {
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
    int depth = 0;
    while (i < n) {
        const char c = p[i];
        if (c == '"') {
            ++i;
            for (;;) {
                const void *q = std::memchr(p + i, '"', size_t(n - i));
                if (!q)
                    return -1;
                const qsizetype at = static_cast<const char *>(q) - p;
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
        } else if (c == ',' && depth == 1 && separators) {
            separators->push_back(i);
        }
        ++i;
    }
    return -1;
}

// Entries are parsed a slice of the array at a time: a parser sized for the
// whole 50 MB listing would first allocate (and fault in) four times that.
constexpr qsizetype kSliceBytes = 1 << 20;

} // namespace

qsizetype ListingArrayEnd(const QByteArray &document, qsizetype *start) {
    return scanArray(document, start, nullptr);
}

namespace {

// Reads one entry, if it passes the filters.
void take(const element &item, const VeetleFilter &filter, VeetleChannels &accepted) {
    simdjson::dom::object entry;
    if (item.get_object().get(entry) != simdjson::SUCCESS)
        return; // an entry that is not an object is skipped alone
    // The two filters first: a category load decodes only what it keeps.
    element value;
    if (!filter.hd && !(entry.at_key("flashEnabled").get(value) == simdjson::SUCCESS &&
                        textForm(value) == QLatin1String("true")))
        return;
    if (!filter.categoryCode.isEmpty() &&
        !(entry.at_key("categoryId").get(value) == simdjson::SUCCESS &&
          textForm(value) == filter.categoryCode))
        return;
    VeetleChannel channel;
    QString flash;
    fill(entry, channel, flash);
    channel.categoryId = CutCharacters(channel.categoryId, VeetleChannel::CategoryIdCapacity);
    accepted.append(std::move(channel));
}

} // namespace

bool ParseVeetleListing(const QByteArray &document, const VeetleFilter &filter,
                        VeetleChannels &out) {
    return ParseVeetleListing(document, filter, out, kSliceBytes);
}

bool ParseVeetleListing(const QByteArray &document, const VeetleFilter &filter, VeetleChannels &out,
                        qsizetype sliceBytes) {
    qsizetype start = 0;
    std::vector<qsizetype> separators;
    const qsizetype end = scanArray(document, &start, &separators);
    if (end < 0)
        return false;

    // Kept for the next load (the UI thread's only): its buffers are sized
    // for one slice, and every category or HD change parses the held
    // listing again.
    static simdjson::dom::parser parser;
    static std::vector<char> slice;
    auto parse = [](qsizetype from, qsizetype to, const char *text, element &root) {
        // "[" + the elements + "]", with the padding simdjson reads past the end.
        slice.assign(size_t(to - from) + 2 + simdjson::SIMDJSON_PADDING, '\0');
        slice[0] = '[';
        std::memcpy(slice.data() + 1, text + from, size_t(to - from));
        slice[size_t(to - from) + 1] = ']';
        return parser.parse(slice.data(), size_t(to - from) + 2, false).get(root) ==
               simdjson::SUCCESS;
    };

    VeetleChannels accepted;
    // Element k lies between bounds[k] and bounds[k + 1] (exclusive).
    std::vector<qsizetype> bounds;
    bounds.reserve(separators.size() + 2);
    bounds.push_back(start);
    bounds.insert(bounds.end(), separators.begin(), separators.end());
    bounds.push_back(end - 1);
    const char *text = document.constData();
    size_t first = 0;
    while (first + 1 < bounds.size()) {
        size_t last = first + 1;
        while (last + 1 < bounds.size() && bounds[last + 1] - bounds[first] <= sliceBytes)
            ++last;
        element root;
        simdjson::dom::array entries;
        if (parse(bounds[first] + 1, bounds[last], text, root) &&
            root.get_array().get(entries) == simdjson::SUCCESS) {
            for (element item : entries)
                take(item, filter, accepted);
        } else {
            // Something in this slice is not readable JSON (a number beyond
            // 64 bits, a broken entry): each entry on its own, the bad ones
            // skipped.
            for (size_t k = first; k < last; ++k) {
                element single;
                simdjson::dom::array one;
                if (parse(bounds[k] + 1, bounds[k + 1], text, single) &&
                    single.get_array().get(one) == simdjson::SUCCESS)
                    for (element item : one)
                        take(item, filter, accepted);
            }
        }
        first = last;
    }
    // One huge entry must not keep a huge parser for the rest of the run.
    if (parser.capacity() > size_t(4 * kSliceBytes))
        parser = simdjson::dom::parser();
    if (out.isEmpty())
        out = std::move(accepted);
    else
        out.append(accepted);
    return true;
}
