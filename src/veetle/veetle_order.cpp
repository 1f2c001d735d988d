#include "veetle/veetle_order.h"

#include "core/text_compare.h"

#include <algorithm>

namespace {

// Computed in 64 bits: a 32-bit product overflows for large bit rates and
// would rank such a channel last.
qint64 quality(const VeetleChannel &c) {
    return qint64(c.bitrate) * qint64(c.signalQuality);
}

} // namespace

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
        std::sort(channels.begin(), channels.end(), [](const auto &a, const auto &b) {
            return TitleLessAsciiUpper(a.title, b.title);
        });
        break;
    default:
        break;
    }
}
