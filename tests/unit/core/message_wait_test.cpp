#include "core/message_wait.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

TEST(WaitWithMessages, ZeroStillPausesAndRunsEvents) {
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    WaitWithMessages(0);
    EXPECT_GE(clock.elapsed(), 9);
    EXPECT_TRUE(fired);
}

TEST(WaitWithMessages, TimersRunDuringTheWait) {
    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    WaitWithMessages(120);
    EXPECT_GE(clock.elapsed(), 120);
    EXPECT_GE(ticks, 2);
}
