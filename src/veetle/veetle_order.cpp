#include "veetle/veetle_order.h"

#include <algorithm>

namespace {

ushort upperAscii(ushort c) {
    return c >= 'a' && c <= 'z' ? ushort(c - ('a' - 'A')) : c;
}

// Computed in 64 bits: a 32-bit product overflows for large bit rates and
// would rank such a channel last.
qint64 quality(const VeetleChannel &c) {
    return qint64(c.bitrate) * qint64(c.signalQuality);
}

} // namespace

bool VeetleTitleLess(const QString &a, const QString &b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const ushort x = upperAscii(a.at(i).unicode());
        const ushort y = upperAscii(b.at(i).unicode());
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

void SortVeetleChannels(VeetleChannels &channels, int sortIndex) {
    switch (sortIndex) {
    case 0:
        std::sort(channels.begin(), channels.end(), [](const auto &a, const auto &b) {
            if (a.popularityIndex != b.popularityIndex)
                return a.popularityIndex > b.popularityIndex;
            return a.numberOfViews > b.numberOfViews;
        });
        break;
    case 1:
        std::sort(channels.begin(), channels.end(),
                  [](const auto &a, const auto &b) { return a.numberOfViews > b.numberOfViews; });
        break;
    case 2:
        std::sort(channels.begin(), channels.end(), [](const auto &a, const auto &b) {
            return a.broadcastStartedTime > b.broadcastStartedTime;
        });
        break;
    case 3:
        std::sort(channels.begin(), channels.end(),
                  [](const auto &a, const auto &b) { return quality(a) > quality(b); });
        break;
    case 4:
        std::sort(channels.begin(), channels.end(),
                  [](const auto &a, const auto &b) { return VeetleTitleLess(a.title, b.title); });
        break;
    default:
        break;
    }
}
