#include "veetle/veetle_listing.h"

#include "core/text_cut.h"
#include "veetle/listing_repair.h"
#include "veetle/listing_walk.h"
#include "veetle/repeated_texts.h"
#include "veetle/text_blocks.h"
#include "veetle/veetle_numbers.h"

#include <QStringDecoder>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

namespace od = simdjson::ondemand;
using simdjson::error_code;

// A string's text as JSON reads it: a byte-order mark at its start is a
// character of it (QString::fromUtf8 drops it, and the category filter, which
// compares what the entry wrote, would then pass over an entry whose record
// shows the category picked).
QString fromUtf8(std::string_view s) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(s.data(), qsizetype(s.size())));
}

// A number as the document writes it: the token without the blanks after it,
// when it follows JSON's grammar; empty otherwise. Its value is read from
// these characters, never from a binary floating-point form, so that no way
// of writing a number (1e19 or 10000000000000000000, 2.0 or 2) changes it, and
// no size makes it unreadable.
std::string_view numberToken(od::value &value) {
    std::string_view t = value.raw_json_token();
    while (!t.empty() &&
           (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n'))
        t.remove_suffix(1);
    size_t i = 0;
    auto digits = [&] {
        const size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i;
        return i - from;
    };
    if (i < t.size() && t[i] == '-')
        ++i;
    const size_t whole = digits();
    if (whole == 0 || (whole > 1 && t[i - whole] == '0'))
        return {};
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (digits() == 0)
            return {};
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (digits() == 0)
            return {};
    }
    return i == t.size() ? t : std::string_view();
}

// On-demand reading checks only what it reads: every value is read to the
// end, so that an entry is taken only when all of it is JSON.
error_code readWhole(od::value value) {
    od::json_type type;
    if (error_code e = value.type().get(type))
        return e;
    switch (type) {
    case od::json_type::array: {
        od::array items;
        if (error_code e = value.get_array().get(items))
            return e;
        for (auto item : items) {
            od::value v;
            if (error_code e = std::move(item).get(v))
                return e;
            if (error_code e = readWhole(v))
                return e;
        }
        return simdjson::SUCCESS;
    }
    case od::json_type::object: {
        od::object members;
        if (error_code e = value.get_object().get(members))
            return e;
        for (auto member : members) {
            od::field f;
            std::string_view key;
            if (error_code e = std::move(member).get(f))
                return e;
            if (error_code e = f.unescaped_key().get(key))
                return e;
            if (error_code e = readWhole(f.value()))
                return e;
        }
        return simdjson::SUCCESS;
    }
    case od::json_type::string: {
        std::string_view text;
        return value.get_string().get(text);
    }
    case od::json_type::number:
        return numberToken(value).empty() ? simdjson::NUMBER_ERROR : simdjson::SUCCESS;
    case od::json_type::boolean: {
        bool b;
        return value.get_bool().get(b);
    }
    case od::json_type::null: {
        bool null;
        if (error_code e = value.is_null().get(null))
            return e;
        return null ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
    }
    }
    return simdjson::INCORRECT_TYPE;
}

// A member's value as the fields need it, pointing into the document or the
// parser's string buffer until the next document is read.
struct Member {
    enum class Kind { Missing, Text, Number, True, False, Other } kind = Kind::Missing;
    // A string's characters, a number's token (as written, or the digits of
    // an integer the document reader has read, kept in `digits`).
    std::string_view written;
    // An integer the document reader has read, as its two's complement bits.
    // Its digits are written only when its text is asked for: most numbers
    // are only ever read as numbers.
    bool integer = false;
    bool negative = false;
    quint64 bits = 0;
    mutable std::array<char, 24> digits{};
    mutable int ownDigits = -1; // how many of `digits` hold the number, or -1

    std::string_view text() const {
        if (integer && ownDigits < 0) {
            char *end =
                negative
                    ? std::to_chars(digits.data(), digits.data() + digits.size(), qint64(bits)).ptr
                    : std::to_chars(digits.data(), digits.data() + digits.size(), bits).ptr;
            ownDigits = int(end - digits.data());
        }
        return ownDigits >= 0 ? std::string_view(digits.data(), size_t(ownDigits)) : written;
    }
    template <typename Integer> void setInteger(Integer value) {
        kind = Kind::Number;
        integer = true;
        if constexpr (std::is_signed_v<Integer>)
            negative = value < 0;
        bits = quint64(value);
    }
    // As text: a string as it is, true/false as words, a number as written;
    // missing or anything else is empty.
    QString textForm() const {
        switch (kind) {
        case Kind::Text:
            return fromUtf8(text());
        case Kind::Number:
            // The document reader reads "-0" as the integer 0; so does this.
            return text() == "-0" ? QStringLiteral("0") : fromUtf8(text());
        case Kind::True:
            return QStringLiteral("true");
        case Kind::False:
            return QStringLiteral("false");
        default:
            return {};
        }
    }
    bool textIs(std::string_view word) const {
        return (kind == Kind::Text && text() == word) ||
               (kind == Kind::Number && (text() == "-0" ? "0" : text()) == word) ||
               (kind == Kind::True && word == "true") || (kind == Kind::False && word == "false");
    }
    // A number keeps its low 32 bits; anything that is not a number reads 0.
    qint32 intForm() const {
        if (kind != Kind::Number)
            return 0;
        // The low 32 bits of an integer are those of its two's complement.
        return integer ? qint32(quint32(bits)) : Low32Bits(text());
    }
};

error_code readMember(od::value value, Member &out) {
    od::json_type type;
    if (error_code e = value.type().get(type))
        return e;
    switch (type) {
    case od::json_type::string:
        out.kind = Member::Kind::Text;
        return value.get_string().get(out.written);
    case od::json_type::number:
        out.kind = Member::Kind::Number;
        out.written = numberToken(value);
        return out.written.empty() ? simdjson::NUMBER_ERROR : simdjson::SUCCESS;
    case od::json_type::boolean: {
        bool b = false;
        if (error_code e = value.get_bool().get(b))
            return e;
        out.kind = b ? Member::Kind::True : Member::Kind::False;
        return simdjson::SUCCESS;
    }
    default:
        out.kind = Member::Kind::Other;
        return readWhole(value);
    }
}

enum Field {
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
    FieldCount,
    None = FieldCount,
};

// Whether `key` is `name`, compared as a block of known size.
template <size_t N> bool is(std::string_view key, const char (&name)[N]) {
    return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

// Read for every member of a hundred thousand entries: the length picks the
// few names to compare.
Field fieldOf(std::string_view key) {
    switch (key.size()) {
    case 4:
        return is(key, "Host") ? Host : is(key, "logo") ? Logo : None;
    case 5:
        return is(key, "title") ? Title : is(key, "chost") ? Chost : None;
    case 7:
        return is(key, "bitrate") ? Bitrate : None;
    case 8:
        return is(key, "isPublic") ? IsPublic : None;
    case 9:
        return is(key, "channelId") ? ChannelId : is(key, "startTime") ? StartTime : None;
    case 10:
        return is(key, "categoryId") ? CategoryId : None;
    case 11:
        return is(key, "description") ? Description : None;
    case 12:
        return is(key, "creationTime")   ? CreationTime
               : is(key, "flashEnabled") ? FlashEnabled
                                         : None;
    case 13:
        return is(key, "signalQuality")   ? SignalQuality
               : is(key, "numberOfViews") ? NumberOfViews
                                          : None;
    case 15:
        return is(key, "homeChannelHost")   ? HomeChannelHost
               : is(key, "popularityIndex") ? PopularityIndex
                                            : None;
    case 20:
        return is(key, "broadcastStartedTime") ? BroadcastStartedTime : None;
    default:
        return None;
    }
}

// The members of one entry the record takes; for "logo", its "sm".
using Members = std::array<Member, FieldCount>;

// One pass over the entry's members (the first of a repeated name counts,
// as a lookup by name would find it). False when the entry is not wholly
// JSON, or not an object.
error_code readEntry(od::value item, Members &members, bool &isObject) {
    od::json_type type;
    if (error_code e = item.type().get(type))
        return e;
    isObject = type == od::json_type::object;
    if (!isObject)
        return readWhole(item);
    od::object entry;
    if (error_code e = item.get_object().get(entry))
        return e;
    std::array<bool, FieldCount> seen{};
    for (auto result : entry) {
        od::field member;
        std::string_view key;
        if (error_code e = std::move(result).get(member))
            return e;
        if (error_code e = member.unescaped_key().get(key))
            return e;
        const Field field = fieldOf(key);
        if (field == None || seen[field]) {
            if (error_code e = readWhole(member.value()))
                return e;
            continue;
        }
        seen[field] = true;
        if (field != Logo) {
            if (error_code e = readMember(member.value(), members[field]))
                return e;
            continue;
        }
        od::value logo = member.value();
        od::json_type logoType;
        if (error_code e = logo.type().get(logoType))
            return e;
        if (logoType != od::json_type::object) {
            if (error_code e = readWhole(logo))
                return e;
            continue;
        }
        od::object parts;
        if (error_code e = logo.get_object().get(parts))
            return e;
        bool small = false;
        for (auto part : parts) {
            od::field f;
            std::string_view name;
            if (error_code e = std::move(part).get(f))
                return e;
            if (error_code e = f.unescaped_key().get(name))
                return e;
            error_code e = !small && name == "sm" ? readMember(f.value(), members[Logo])
                                                  : readWhole(f.value());
            if (e)
                return e;
            small = small || name == "sm";
        }
    }
    return simdjson::SUCCESS;
}

// The same from the document reader, which checks all of an entry at once
// and reads most of them faster. A number it has read in floating point has
// lost how it was written: false then, and the entry is read on demand.
bool readEntry(const simdjson::dom::element &item, Members &members, bool &isObject) {
    using simdjson::dom::element_type;
    auto take = [](const simdjson::dom::element &value, Member &out) {
        switch (value.type()) {
        case element_type::STRING:
            out.kind = Member::Kind::Text;
            out.written = value.get_string().value_unsafe();
            return true;
        case element_type::INT64:
            out.setInteger(value.get_int64().value_unsafe());
            return true;
        case element_type::UINT64:
            out.setInteger(value.get_uint64().value_unsafe());
            return true;
        case element_type::DOUBLE:
            return false;
        case element_type::BOOL:
            out.kind = value.get_bool().value_unsafe() ? Member::Kind::True : Member::Kind::False;
            return true;
        default:
            out.kind = Member::Kind::Other;
            return true;
        }
    };
    simdjson::dom::object entry;
    isObject = item.get_object().get(entry) == simdjson::SUCCESS;
    if (!isObject)
        return true;
    std::array<bool, FieldCount> seen{};
    for (const simdjson::dom::key_value_pair member : entry) {
        const Field field = fieldOf(member.key);
        if (field == None || seen[field])
            continue;
        seen[field] = true;
        if (field != Logo) {
            if (!take(member.value, members[field]))
                return false;
            continue;
        }
        simdjson::dom::element small;
        if (member.value.at_key("sm").get(small) == simdjson::SUCCESS &&
            !take(small, members[Logo]))
            return false;
    }
    return true;
}

// A text member that entries repeat, shared; anything else made anew.
QString shared(RepeatedTexts &texts, const Member &m, int capacity) {
    const auto make = [&] { return CutCharacters(m.textForm(), capacity); };
    return m.kind == Member::Kind::Text ? texts(m.text(), make) : make();
}

bool isAscii(std::string_view s) {
    unsigned char any = 0;
    for (const char c : s)
        any |= uchar(c);
    return any < 0x80;
}

// A text member of the record's own (no two entries share it), made in
// `blocks`; cut to `capacity` characters.
QString own(TextBlocks &blocks, const Member &m, int capacity) {
    if (m.kind == Member::Kind::Text && isAscii(m.text())) {
        const std::string_view written = m.text();
        const qsizetype n = qsizetype(std::min(written.size(), size_t(capacity)));
        char16_t *to = blocks.room(n);
        for (qsizetype i = 0; i < n; ++i)
            to[i] = char16_t(uchar(written[size_t(i)]));
        return blocks.take(n);
    }
    const QString text = CutCharacters(m.textForm(), capacity);
    std::copy(text.utf16(), text.utf16() + text.size(), blocks.room(text.size()));
    return blocks.take(text.size());
}

void fillChannel(const Members &m, RepeatedTexts &categories, RepeatedTexts &homeHosts,
                 TextBlocks &blocks, VeetleChannel &c) {
    c.isPublic = m[IsPublic].textIs("true");
    c.Host = own(blocks, m[Host], VeetleChannel::HostCapacity);
    c.channelId = own(blocks, m[ChannelId], VeetleChannel::ChannelIdCapacity);
    c.categoryId = shared(categories, m[CategoryId], VeetleChannel::CategoryIdCapacity);
    c.title = own(blocks, m[Title], VeetleChannel::TitleCapacity);
    c.description = own(blocks, m[Description], VeetleChannel::DescriptionCapacity);
    c.signalQuality = m[SignalQuality].intForm();
    c.creationTime = m[CreationTime].intForm();
    c.numberOfViews = m[NumberOfViews].intForm();
    c.startTime = m[StartTime].intForm();
    c.homeChannelHost = shared(homeHosts, m[HomeChannelHost], VeetleChannel::HostCapacity);
    c.chost = own(blocks, m[Chost], VeetleChannel::HostCapacity);
    c.bitrate = m[Bitrate].intForm();
    c.popularityIndex = m[PopularityIndex].intForm();
    c.broadcastStartedTime = m[BroadcastStartedTime].intForm();
    c.flashEnabled = m[FlashEnabled].textIs("true");
    c.logo = own(blocks, m[Logo], VeetleChannel::LogoCapacity);
}

// Entries are parsed a slice of the array at a time: a parser sized for the
// whole 50 MB listing would first allocate (and fault in) four times that.
constexpr qsizetype kSliceBytes = 1 << 20;

} // namespace

qsizetype ListingArrayEnd(const QByteArray &document, qsizetype *start) {
    const ListingArrayBounds bounds = WalkListingArray(document);
    if (start && bounds.end >= 0)
        *start = bounds.start;
    return bounds.end;
}

bool ParseVeetleListing(const QByteArray &document, const VeetleFilter &filter,
                        VeetleChannels &out) {
    return ParseVeetleListing(document, filter, out, kSliceBytes);
}

bool ParseVeetleListing(const QByteArray &document, const VeetleFilter &filter, VeetleChannels &out,
                        qsizetype sliceBytes) {
    std::vector<qsizetype> separators;
    // About one entry in every few hundred bytes: the offsets are not moved
    // from buffer to buffer while the array is walked.
    separators.reserve(size_t(document.size() / 256) + 16);
    const ListingArrayBounds array = WalkListingArray(document, &separators);
    if (array.end < 0)
        return false;
    const qsizetype start = array.start;
    const qsizetype end = array.end;

    // Kept for the next load (the UI thread's only): their buffers are sized
    // for one slice, and every category or HD change reads the held listing
    // again.
    static simdjson::dom::parser parser;
    static od::parser exact;
    static std::vector<char> slice;
    static std::vector<char> single;
    const QByteArray code = filter.categoryCode.toUtf8();
    const std::string_view categoryCode(code.constData(), size_t(code.size()));
    VeetleChannels accepted;
    // Records are large: growing the list step by step would move every one
    // of them a dozen times.
    accepted.reserve(qsizetype(separators.size()) + 1);
    RepeatedTexts categories;
    RepeatedTexts homeHosts;
    TextBlocks texts;
    auto keep = [&](const Members &members) {
        if (!filter.hd && !members[FlashEnabled].textIs("true"))
            return;
        if (!categoryCode.empty() && !members[CategoryId].textIs(categoryCode))
            return;
        fillChannel(members, categories, homeHosts, texts, accepted.emplaceBack());
    };
    // "[" + the elements from..to + "]", with the padding simdjson reads past
    // the end; returns its length.
    const char *text = document.constData();
    auto wrap = [&](std::vector<char> &into, qsizetype from, qsizetype to) {
        const size_t length = size_t(to - from) + 2;
        // Grown when too small, never cleared: only the padding must be
        // set, everything before it is written over.
        if (into.size() < length + simdjson::SIMDJSON_PADDING)
            into.resize(length + simdjson::SIMDJSON_PADDING);
        std::memset(into.data() + length, 0, simdjson::SIMDJSON_PADDING);
        into[0] = '[';
        std::memcpy(into.data() + 1, text + from, size_t(to - from));
        into[length - 1] = ']';
        return length;
    };
    // "[" + one element + "]" read on demand; false (none taken) if not JSON.
    // The reader finds the fault only when it gets there: what it took of
    // the element before goes again, or a second reading (the repaired one)
    // would take it twice.
    auto readOnDemand = [&](const char *wrapped, size_t length, size_t capacity) {
        const qsizetype before = accepted.size();
        const auto fail = [&] {
            accepted.resize(before);
            return false;
        };
        od::document doc;
        od::array items;
        if (exact.iterate(wrapped, length, capacity).get(doc) || doc.get_array().get(items))
            return false;
        for (auto result : items) {
            od::value item;
            Members members;
            bool isObject = false;
            if (std::move(result).get(item) || readEntry(item, members, isObject))
                return fail();
            if (isObject)
                keep(members);
        }
        return true;
    };
    // One element read on demand, again with unreadable text parts as U+FFFD.
    auto readExactly = [&](qsizetype from, qsizetype to) {
        const size_t length = wrap(single, from, to);
        std::string repaired;
        if (!readOnDemand(single.data(), length, single.size()) &&
            RepairListingText(std::string_view(single.data(), length), repaired)) {
            const size_t size = repaired.size();
            repaired.append(simdjson::SIMDJSON_PADDING, '\0');
            readOnDemand(repaired.data(), size, repaired.size());
        }
    };
    // Elements first..last read by the document reader; false when some of
    // it is not JSON to that reader (a broken entry, or a number beyond 64
    // bits), and nothing was taken.
    auto readSlice = [&](const std::vector<qsizetype> &bounds, size_t first, size_t last) {
        const size_t length = wrap(slice, bounds[first] + 1, bounds[last]);
        simdjson::dom::element root;
        simdjson::dom::array items;
        if (parser.parse(slice.data(), length, false).get(root) != simdjson::SUCCESS ||
            root.get_array().get(items) != simdjson::SUCCESS)
            return false;
        size_t k = first;
        for (simdjson::dom::element item : items) {
            Members members;
            bool isObject = false;
            if (!readEntry(item, members, isObject))
                readExactly(bounds[k] + 1, bounds[k + 1]);
            else if (isObject)
                keep(members);
            ++k;
        }
        return true;
    };

    // Element k lies between bounds[k] and bounds[k + 1] (exclusive).
    std::vector<qsizetype> bounds;
    bounds.reserve(separators.size() + 2);
    bounds.push_back(start);
    bounds.insert(bounds.end(), separators.begin(), separators.end());
    bounds.push_back(end - 1);
    size_t first = 0;
    while (first + 1 < bounds.size()) {
        size_t last = first + 1;
        while (last + 1 < bounds.size() && bounds[last + 1] - bounds[first] <= sliceBytes)
            ++last;
        if (!readSlice(bounds, first, last)) {
            // Something in this slice is not JSON to the document reader:
            // each element on its own, read on demand where it must be.
            for (size_t k = first; k < last; ++k)
                if (!readSlice(bounds, k, k + 1))
                    readExactly(bounds[k] + 1, bounds[k + 1]);
        }
        first = last;
    }
    // One huge entry must not keep a huge parser for the rest of the run.
    if (parser.capacity() > size_t(4 * kSliceBytes))
        parser = simdjson::dom::parser();
    if (exact.capacity() > size_t(4 * kSliceBytes))
        exact = od::parser();
    if (out.isEmpty())
        out = std::move(accepted);
    else
        out.append(accepted);
    return true;
}
