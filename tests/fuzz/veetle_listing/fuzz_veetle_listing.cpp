// The Veetle listing pipeline: the array's bounds (both walks agree), the
// entries (at any slice size, under either filter) and the five orders.
#include "fuzz_support.h"

#include "veetle/listing_walk.h"
#include "veetle/veetle_listing.h"
#include "veetle/veetle_order.h"

#include "core/text_compare.h"

#include <functional>
#include <vector>

namespace {

int codePoints(const QString &s) {
    return int(s.toUcs4().size());
}

bool sameChannel(const VeetleChannel &a, const VeetleChannel &b) {
    return a.isPublic == b.isPublic && a.Host == b.Host && a.channelId == b.channelId &&
           a.categoryId == b.categoryId && a.title == b.title && a.description == b.description &&
           a.signalQuality == b.signalQuality && a.creationTime == b.creationTime &&
           a.numberOfViews == b.numberOfViews && a.startTime == b.startTime &&
           a.homeChannelHost == b.homeChannelHost && a.chost == b.chost && a.bitrate == b.bitrate &&
           a.popularityIndex == b.popularityIndex &&
           a.broadcastStartedTime == b.broadcastStartedTime && a.flashEnabled == b.flashEnabled &&
           a.logo == b.logo;
}

bool sameList(const VeetleChannels &a, const VeetleChannels &b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameChannel(a[i], b[i]))
            return false;
    return true;
}

VeetleChannels keep(const VeetleChannels &all,
                    const std::function<bool(const VeetleChannel &)> &f) {
    VeetleChannels out;
    for (const VeetleChannel &c : all)
        if (f(c))
            out << c;
    return out;
}

qint64 quality(const VeetleChannel &c) {
    return qint64(c.bitrate) * qint64(c.signalQuality);
}

// True when `b` may follow `a` in the order of `index`.
bool inOrder(const VeetleChannel &a, const VeetleChannel &b, int index) {
    switch (index) {
    case 0:
        return a.popularityIndex > b.popularityIndex ||
               (a.popularityIndex == b.popularityIndex && a.numberOfViews >= b.numberOfViews);
    case 1:
        return a.numberOfViews >= b.numberOfViews;
    case 2:
        return a.broadcastStartedTime >= b.broadcastStartedTime;
    case 3:
        return quality(a) >= quality(b);
    case 4:
        return !TitleLessAsciiUpper(b.title, a.title);
    default:
        return true;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray document(reinterpret_cast<const char *>(data), qsizetype(size));

    // The walk that steps 64 bytes at a time finds what the byte walk finds.
    std::vector<qsizetype> fast, plain;
    const ListingArrayBounds walked = WalkListingArray(document, &fast);
    const ListingArrayBounds stepped = WalkListingArrayBytewise(document, &plain);
    FUZZ_CHECK_EQ(walked.start, stepped.start);
    FUZZ_CHECK_EQ(walked.end, stepped.end);
    FUZZ_CHECK(fast == plain);

    qsizetype start = -7;
    const qsizetype end = ListingArrayEnd(document, &start);
    FUZZ_CHECK(end == -1 || (end > start && start >= 0 && end <= document.size()));
    if (end > 0) {
        FUZZ_CHECK_EQ(document.at(start), '[');
        // Any closing bracket ends it: the walk counts depth, not kinds.
        FUZZ_CHECK(document.at(end - 1) == ']' || document.at(end - 1) == '}');
        // The array closes within itself: what follows it changes nothing.
        FUZZ_CHECK_EQ(ListingArrayEnd(document.left(end)), end);
        FUZZ_CHECK_EQ(ListingArrayEnd(document + "]]\"{"), end);
    }

    // A failed parse leaves the records alone.
    VeetleChannels all;
    all << VeetleChannel();
    all.first().title = QStringLiteral("kept");
    const bool ok = ParseVeetleListing(document, VeetleFilter{}, all);
    FUZZ_CHECK_EQ(ok, end > 0);
    FUZZ_CHECK_EQ(all.first().title, QStringLiteral("kept"));
    all.removeFirst();
    if (!ok)
        return 0;
    // Never more entries than the array has elements.
    FUZZ_CHECK(all.size() <= document.count(',') + 1);
    for (const VeetleChannel &c : all) {
        FUZZ_CHECK(codePoints(c.Host) <= VeetleChannel::HostCapacity);
        FUZZ_CHECK(codePoints(c.channelId) <= VeetleChannel::ChannelIdCapacity);
        FUZZ_CHECK(codePoints(c.categoryId) <= VeetleChannel::CategoryIdCapacity);
        FUZZ_CHECK(codePoints(c.title) <= VeetleChannel::TitleCapacity);
        FUZZ_CHECK(codePoints(c.description) <= VeetleChannel::DescriptionCapacity);
        FUZZ_CHECK(codePoints(c.logo) <= VeetleChannel::LogoCapacity);
        // What could not be read is U+FFFD, never half a surrogate pair.
        for (const QString *text : {&c.Host, &c.channelId, &c.categoryId, &c.title, &c.description,
                                    &c.homeChannelHost, &c.chost, &c.logo})
            FUZZ_CHECK(text->isValidUtf16());
    }

    // The slice size is a matter of memory only.
    for (const qsizetype slice : {qsizetype(1), qsizetype(1 + size % 61)}) {
        VeetleChannels sliced;
        FUZZ_CHECK(ParseVeetleListing(document, VeetleFilter{}, sliced, slice));
        FUZZ_CHECK(sameList(sliced, all));
    }

    // The filters pick exactly the entries whose fields say so.
    VeetleChannels flashOnly;
    FUZZ_CHECK(ParseVeetleListing(document, VeetleFilter{QString(), false}, flashOnly));
    FUZZ_CHECK(
        sameList(flashOnly, keep(all, [](const VeetleChannel &c) { return c.flashEnabled; })));
    for (const VeetleChannel &probe : all) {
        // A code shorter than the field's capacity is never cut, so the
        // record shows whether the entry had it.
        if (probe.categoryId.isEmpty() ||
            codePoints(probe.categoryId) >= VeetleChannel::CategoryIdCapacity)
            continue;
        VeetleChannels category;
        FUZZ_CHECK(ParseVeetleListing(document, VeetleFilter{probe.categoryId, true}, category));
        FUZZ_CHECK(sameList(category, keep(all, [&](const VeetleChannel &c) {
                                return c.categoryId == probe.categoryId;
                            })));
        break;
    }

    // Every order is an ordered permutation.
    for (int index = 0; index <= 5; ++index) {
        VeetleChannels sorted = all;
        SortVeetleChannels(sorted, index);
        FUZZ_CHECK_EQ(sorted.size(), all.size());
        for (qsizetype i = 1; i < sorted.size(); ++i)
            FUZZ_CHECK(inOrder(sorted[i - 1], sorted[i], index));
        if (index == 5)
            FUZZ_CHECK(sameList(sorted, all));
    }
    return 0;
}
