#pragma once

#include <QByteArray>
#include <QTimer>

#include <functional>

// Linux sends no low-memory message: the memory the kernel reports available
// is looked at every half minute instead, and a low spell is told once, when
// it begins, not every half minute of it.
class LowMemoryWatch {
public:
    // `low` gets the compact ratio the spell begins with.
    explicit LowMemoryWatch(std::function<void(int compactRatio)> low);

    // Looks at /proc/meminfo every half minute from now on; again does nothing.
    void start();
    bool running() const { return timer_.isActive(); }
    // One look at a /proc/meminfo text.
    void check(const QByteArray &meminfo);

private:
    std::function<void(int)> low_;
    QTimer timer_;
    bool inLowSpell_ = false;
};
