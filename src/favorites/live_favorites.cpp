#include "favorites/live_favorites.h"

#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/xml_text.h"

#include <QSet>

#include <algorithm>

namespace {
QString key(const QString &name) {
    return TrimReplyText(name).toCaseFolded();
}
} // namespace

std::vector<int> LiveFirstOrder(const JustinChannels &favorites, const LiveStreams &live) {
    std::vector<int> order;
    order.reserve(std::size_t(favorites.size()));
    for (int i = 0; i < favorites.size(); ++i)
        if (live.isLive(favorites[i].Name()))
            order.push_back(i);
    for (int i = 0; i < favorites.size(); ++i)
        if (!live.isLive(favorites[i].Name()))
            order.push_back(i);
    return order;
}

QStringList LiveAnnouncer::update(const QStringList &asked, const LiveStreams &live) {
    QStringList announce;
    QSet<QString> seen;
    for (const QString &name : asked) {
        const QString k = key(name);
        if (k.isEmpty() || seen.contains(k))
            continue;
        seen.insert(k);
        const bool onAir = live.isLive(name);
        LiveState &state = states_[k];
        if (onAir && state != LiveState::Live && marked_)
            announce.append(TrimReplyText(name));
        state = onAir ? LiveState::Live : LiveState::Offline;
    }
    if (!seen.isEmpty())
        marked_ = true;
    return announce;
}

LiveState LiveAnnouncer::state(const QString &name) const {
    return states_.value(key(name), LiveState::Unknown);
}

void LiveAnnouncer::keepOnly(const QStringList &names) {
    QSet<QString> kept;
    for (const QString &name : names)
        kept.insert(key(name));
    for (auto it = states_.begin(); it != states_.end();)
        it = kept.contains(it.key()) ? std::next(it) : states_.erase(it);
}

int LiveCheckSeconds(int stored) {
    return std::clamp(stored, MinLiveCheckSeconds, MaxLiveCheckSeconds);
}

int LiveCheckIntervalMs(const ConfigStore &config) {
    return LiveCheckSeconds(
               config.ReadInteger(ConfigKeys::LiveCheckSeconds, DefaultLiveCheckSeconds)) *
           1000;
}

bool LiveNotificationsOn(const ConfigStore &config) {
    return config.ReadBoolean(ConfigKeys::LiveNotifications, true);
}
