/*
 * Measures how long a callable keeps the event loop from turning, with a 20 ms timer as the probe.
 */
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The longest the event loop went without turning while `body` ran.
template <typename F> qint64 longestStall(F &&body, qint64 *elapsedMs) {
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longest = std::max(longest, sinceTick.restart()); });
    tick.start();
    QElapsedTimer clock;
    clock.start();
    body();
    *elapsedMs = clock.elapsed();
    // The gap still open at the end counts too, so a body that never turns the loop reports its
    // whole duration.
    return std::max(longest, sinceTick.elapsed());
}
