/*
 * Polls /proc/meminfo on a 30-second timer and calls the callback only on the look where a ratio
 * first appears.
 */
#include "components/low_memory_watch.h"

#include "components/form_logic.h"

#include <QFile>

#include <optional>
#include <utility>

LowMemoryWatch::LowMemoryWatch(std::function<void(int)> low) : low_(std::move(low)) {
    timer_.setInterval(30000);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        QFile f(QStringLiteral("/proc/meminfo"));
        if (f.open(QIODevice::ReadOnly))
            check(f.readAll());
    });
}

void LowMemoryWatch::start() {
    if (!timer_.isActive())
        timer_.start();
}

void LowMemoryWatch::check(const QByteArray &meminfo) {
    const std::optional<int> ratio = LowMemoryRatio(meminfo, 5);
    if (ratio && !inLowSpell_ && low_)
        low_(*ratio);
    // A look without a ratio clears the flag, so the next low one is told again.
    inLowSpell_ = ratio.has_value();
}
