#pragma once

#include "core/justin_channel.h"
#include "justin/justin_stream_list.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class ConfigStore;

// Which favorites are on the air, and which of them to announce.

// The favorites view's order: the live ones first, then the rest, each part
// in the order the favorites come in (their title order). Returns the
// favorites' indexes in that order.
std::vector<int> LiveFirstOrder(const JustinChannels &favorites, const LiveStreams &live);

// What the checks since the start say of a channel.
enum class LiveState {
    Unknown, // no check has answered for it since the start (or since it was forgotten)
    Offline,
    Live,
};

// Decides which channels "went live". The first check that answers after the
// start only marks: a favorite already on the air then is not announced. From
// then on a channel found live that was offline or unknown is announced once,
// and again only after a check has found it offline. A channel whose request
// got no answer keeps what it had.
class LiveAnnouncer {
public:
    // One check's answers: `asked` are the names whose requests answered (a
    // name missing from `live` is offline), `live` what those replies named.
    // Returns the names to announce, as `asked` spells them, in its order.
    QStringList update(const QStringList &asked, const LiveStreams &live);

    LiveState state(const QString &name) const;
    bool marked() const { return marked_; }
    // Drops what is known of the channels not in `names` (favorites removed):
    // one added again counts as unknown.
    void keepOnly(const QStringList &names);

private:
    QHash<QString, LiveState> states_; // key: the name trimmed and case folded
    bool marked_ = false;              // the first answering check has been
};

// "Settings\LiveCheckSeconds": how often the favorites are checked.
inline constexpr int DefaultLiveCheckSeconds = 120;
inline constexpr int MinLiveCheckSeconds = 5;
// A larger value would overflow a timer's milliseconds long before it meant
// anything to a user; a day is kept as a day.
inline constexpr int MaxLiveCheckSeconds = 86400;

// The interval for a stored value: below the minimum the minimum, above the
// maximum the maximum.
int LiveCheckSeconds(int stored);
int LiveCheckIntervalMs(const ConfigStore &config);
// "Settings\LiveNotifications" (default true): whether a favorite that goes
// live is announced.
bool LiveNotificationsOn(const ConfigStore &config);
