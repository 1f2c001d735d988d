#include "favorites/live_favorites.h"

#include "core/config_keys.h"
#include "core/config_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

LiveStreams liveSet(const QStringList &names) {
    LiveStreams live;
    live.ok = true;
    for (const QString &name : names) {
        LiveStream s;
        s.login = name;
        live.byName.insert(name.toCaseFolded(), s);
    }
    return live;
}

JustinChannels favorites(const QStringList &names) {
    JustinChannels list;
    for (const QString &name : names) {
        JustinChannel c;
        c.setName(name);
        c.setTitle(name + QStringLiteral(" title"));
        list.append(c);
    }
    return list;
}

} // namespace

TEST(LiveFavorites, LiveOnesFirstThenTheRestEachInTodaysOrder) {
    const struct {
        const char *label;
        QStringList names, live;
        std::vector<int> order;
    } cases[] = {
        {"no favorites", {}, {"a"}, {}},
        {"none live: as they were", {"a", "b", "c"}, {}, {0, 1, 2}},
        {"all live: as they were", {"a", "b", "c"}, {"c", "a", "b"}, {0, 1, 2}},
        {"the live ones in their own order",
         {"a", "b", "c", "d", "e"},
         {"e", "b"},
         {1, 4, 0, 2, 3}},
        {"letter case aside", {"Alpha", "beta"}, {"BETA"}, {1, 0}},
        {"a live channel that is no favorite", {"a", "b"}, {"zz"}, {0, 1}},
        {"the same channel twice", {"a", "b", "a"}, {"a"}, {0, 2, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(LiveFirstOrder(favorites(c.names), liveSet(c.live)), c.order);
    }
}

TEST(LiveFavorites, AFavoriteIsAnnouncedOnceEachTimeItGoesLiveAndNotAtTheFirstCheck) {
    // One run since the start, check by check: the names whose requests
    // answered, the live ones among the answers, what is announced, and the
    // states after the check.
    using S = LiveState;
    const struct {
        const char *label;
        QStringList asked, live, announced;
        std::vector<std::pair<const char *, S>> states;
    } checks[] = {
        {"every request failed: nothing known, nothing announced",
         {},
         {},
         {},
         {{"a", S::Unknown}, {"b", S::Unknown}}},
        {"the first answer marks the live ones and announces none",
         {"a", "b", "c"},
         {"a"},
         {},
         {{"a", S::Live}, {"b", S::Offline}, {"c", S::Offline}, {"d", S::Unknown}}},
        {"one comes on the air",
         {"a", "b", "c"},
         {"a", "B"},
         {"b"},
         {{"a", S::Live}, {"b", S::Live}}},
        {"still on the air: not again", {"a", "b", "c"}, {"a", "b"}, {}, {{"b", S::Live}}},
        {"two go off", {"a", "b", "c"}, {}, {}, {{"a", S::Offline}, {"b", S::Offline}}},
        {"back on the air: announced again, spelt as asked",
         {"A", "b", "c"},
         {"a", "c"},
         {"A", "c"},
         {{"a", S::Live}, {"c", S::Live}}},
        {"a request that failed keeps what its names had",
         {"b", "d"},
         {"d"},
         {"d"},
         {{"a", S::Live}, {"c", S::Live}, {"d", S::Live}, {"b", S::Offline}}},
        {"asked twice in one check: once", {"b", "B ", " b"}, {"b"}, {"b"}, {{"b", S::Live}}},
    };
    LiveAnnouncer announcer;
    for (const auto &c : checks) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(announcer.update(c.asked, liveSet(c.live)), c.announced);
        for (const auto &[name, state] : c.states)
            EXPECT_EQ(announcer.state(QString::fromUtf8(name)), state) << name;
    }
    EXPECT_TRUE(announcer.marked());

    // A favorite removed and added again while on the air is unknown, so its
    // next check announces it; the others keep their state.
    announcer.keepOnly({"a", "c", "d"});
    EXPECT_EQ(announcer.state(QStringLiteral("b")), LiveState::Unknown);
    EXPECT_EQ(announcer.state(QStringLiteral("a")), LiveState::Live);
    EXPECT_EQ(announcer.update({"a", "b", "c", "d"}, liveSet({"a", "b", "c", "d"})),
              QStringList{"b"});
}

TEST(LiveFavorites, TheFirstAnsweringCheckMarksEvenAfterEmptyOnes) {
    // Started with no favorites: the checks before the first one ask nothing;
    // the first favorite found live is marked, not announced.
    LiveAnnouncer announcer;
    EXPECT_TRUE(announcer.update({}, liveSet({})).isEmpty());
    EXPECT_FALSE(announcer.marked());
    EXPECT_TRUE(announcer.update({"a"}, liveSet({"a"})).isEmpty());
    EXPECT_TRUE(announcer.marked());
    EXPECT_EQ(announcer.update({"a", "b"}, liveSet({"a", "b"})), QStringList{"b"});
}

TEST(LiveFavorites, CheckIntervalAndNotificationSettings) {
    const struct {
        int stored, seconds;
    } cases[] = {
        {120, 120}, {5, 5},         {6, 6},         {4, 5},           {0, 5},
        {-30, 5},   {86400, 86400}, {86401, 86400}, {INT_MAX, 86400}, {INT_MIN, 5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LiveCheckSeconds(c.stored), c.seconds) << c.stored;

    QTemporaryDir home;
    ConfigStore config(home.filePath(QStringLiteral("VexoPlayer.xml")));
    EXPECT_EQ(LiveCheckIntervalMs(config), 120000);
    EXPECT_TRUE(LiveNotificationsOn(config));
    config.WriteInteger(ConfigKeys::LiveCheckSeconds, 2);
    config.WriteBoolean(ConfigKeys::LiveNotifications, false);
    EXPECT_EQ(LiveCheckIntervalMs(config), 5000);
    EXPECT_FALSE(LiveNotificationsOn(config));
    config.WriteInteger(ConfigKeys::LiveCheckSeconds, 30);
    EXPECT_EQ(LiveCheckIntervalMs(config), 30000);
    // The keys as the file names them.
    EXPECT_TRUE(config.serialize().contains("<LiveCheckSeconds>30</LiveCheckSeconds>"));
    EXPECT_TRUE(config.serialize().contains("<LiveNotifications>FALSE</LiveNotifications>"));
}
