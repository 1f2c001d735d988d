// The built-in catalogue's timetable: a user sees channels go live and
// offline without writing a file, and the README's description holds.
#include "catalogue.h"

#include <gtest/gtest.h>

using namespace vexosvc;

TEST(LiveTimetable, TwoOfFourAreLiveAndEveryMinuteOneGoesOfflineAndAnotherLive) {
    const Catalogue c = Catalogue::builtin(CatalogueSizes{}, ServiceAddresses());
    const QList<int> &table = Catalogue::timetableIndexes();
    ASSERT_EQ(table, QList<int>({1, 4, 7, 10}));
    auto liveSet = [&](qint64 t) {
        QList<int> live;
        for (int i : table)
            if (c.justin()[i].liveAt(t))
                live << i;
        return live;
    };
    EXPECT_EQ(liveSet(0), QList<int>({1, 4})); // the 2nd and the 5th at the start
    for (qint64 t = 0; t < 3 * Catalogue::TimetablePeriodSeconds; ++t) {
        SCOPED_TRACE(t);
        ASSERT_EQ(liveSet(t).size(), 2);
        // Within a minute nothing changes; at its end exactly one goes and one comes.
        const QList<int> now = liveSet(t), next = liveSet(t + 1);
        const bool minuteEnds = (t + 1) % Catalogue::TimetableStepSeconds == 0;
        int changed = 0;
        for (int i : now)
            changed += !next.contains(i);
        EXPECT_EQ(changed, minuteEnds ? 1 : 0);
    }
    // Every other channel of the built-in catalogue is always on the air.
    for (int i = 0; i < c.justin().size(); ++i) {
        if (table.contains(i))
            continue;
        for (qint64 t : {0, 59, 60, 119, 120, 3599})
            ASSERT_TRUE(c.justin()[i].liveAt(t)) << i << " at " << t;
    }
}

TEST(LiveTimetable, AStreamMarkedOfflineStaysOffline) {
    JustinStream s;
    EXPECT_TRUE(s.liveAt(0));
    s.live = false;
    EXPECT_FALSE(s.liveAt(0));
    s.livePeriodSeconds = 240;
    EXPECT_FALSE(s.liveAt(0));
    EXPECT_FALSE(s.liveAt(200));
}
