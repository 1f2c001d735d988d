#include "veetle/veetle_order.h"

#include "core/text_compare.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

namespace {

// Computed in 64 bits: a 32-bit product overflows for large bit rates and
// would rank such a channel last.
qint64 quality(const VeetleChannel &c) {
    return qint64(c.bitrate) * qint64(c.signalQuality);
}

// A record is large (eight strings, seven numbers, two flags): sorting a listing of
// 100,000 by moving records costs more than reading it. The positions are
// sorted instead, and the records then follow them in place, cycle by cycle,
// each moving once (a second list would be 20 MB to allocate and fault in).
// order[k] is the position of the record that goes to position k.
void moveInto(VeetleChannels &channels, const std::vector<qsizetype> &order) {
    static_assert(QTypeInfo<VeetleChannel>::isRelocatable);
    // Moved as bytes, as QList moves them: a record's strings do not point
    // back at the record. Member by member, a move is many more steps between
    // the cache misses of a random order.
    const auto relocate = [](void *to, const void *from) {
        std::memcpy(to, from, sizeof(VeetleChannel));
    };
    VeetleChannel *records = channels.data();
    std::vector<bool> placed(order.size());
    alignas(VeetleChannel) unsigned char held[sizeof(VeetleChannel)];
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || order[start] == qsizetype(start))
            continue;
        relocate(held, &records[start]);
        size_t to = start;
        for (;;) {
            placed[to] = true;
            const size_t from = size_t(order[to]);
            if (from == start) {
                relocate(&records[to], held);
                break;
            }
            relocate(&records[to], &records[from]);
            to = from;
        }
    }
}

// By number, largest first; equal keys keep the listing's order. The keys sit
// beside the positions, so comparing never leaves the array being sorted.
template <typename Key> void sortByKey(VeetleChannels &channels, Key keyOf) {
    using K = decltype(keyOf(channels.front()));
    std::vector<std::pair<K, qsizetype>> keyed;
    keyed.reserve(size_t(channels.size()));
    const VeetleChannels &read = channels;
    for (qsizetype i = 0; i < read.size(); ++i)
        keyed.emplace_back(keyOf(read[i]), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return b.first < a.first; });
    std::vector<qsizetype> order;
    order.reserve(keyed.size());
    for (const auto &k : keyed)
        order.push_back(k.second);
    moveInto(channels, order);
}

} // namespace

void SortVeetleChannels(VeetleChannels &channels, int sortIndex) {
    if (channels.size() < 2)
        return;
    switch (sortIndex) {
    case 0:
        sortByKey(channels, [](const VeetleChannel &c) {
            return std::make_pair(c.popularityIndex, c.numberOfViews);
        });
        break;
    case 1:
        sortByKey(channels, [](const VeetleChannel &c) { return c.numberOfViews; });
        break;
    case 2:
        sortByKey(channels, [](const VeetleChannel &c) { return c.broadcastStartedTime; });
        break;
    case 3:
        sortByKey(channels, quality);
        break;
    case 4: {
        const VeetleChannels &read = channels;
        std::vector<qsizetype> order(size_t(read.size()));
        std::iota(order.begin(), order.end(), qsizetype(0));
        std::stable_sort(order.begin(), order.end(), [&read](qsizetype a, qsizetype b) {
            return TitleLessAsciiUpper(read[a].title, read[b].title);
        });
        moveInto(channels, order);
        break;
    }
    default:
        break;
    }
}
