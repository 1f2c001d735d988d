/*
 * Converts day counts, with 25569.0 as Unix second 0, and QDateTime values to Unix seconds, and
 * compares the results with fixed numbers.
 */
#include "core/day_count.h"

#include <gtest/gtest.h>

TEST(DateTimeToUnix, DayCountsAndRounding) {
    struct Case {
        double days;
        qint64 unix;
    } cases[] = {
        {25569.0, 0},
        {25569.0 + 1.0 / 1440.0, 60},
        {25569.0 - 1.0 / 1440.0, -60},
        // 1/256 of a day is exactly 337.5 s: ties go to the even second.
        {25569.0 + 1.0 / 256.0, 338},
        {25569.0 + 3.0 / 256.0, 1012},
        {25569.0 - 1.0 / 256.0, -338},
        {25570.0, 86400},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateTimeToUnix(c.days), c.unix) << c.days;
}

TEST(DateTimeToUnix, LocalClockIsNotShifted) {
    // The value holds local time, yet its clock reading counts as it stands in whatever zone: one
    // day plus one minute.
    const QDateTime t(QDate(1970, 1, 2), QTime(0, 1));
    EXPECT_EQ(DateTimeToUnix(t), 86400 + 60);
}
