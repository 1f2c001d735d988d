#pragma once

#include <QString>
#include <QStringList>

// The single-instance rule: one lock file per name in the runtime folder,
// held with flock for the life of the process. The kernel drops the lock when
// the process ends, however it ends, so a crash never blocks the next start.
class SingleInstance {
public:
    enum class Outcome {
        Acquired,      // this process now holds the lock
        HeldElsewhere, // another process holds it: a player already runs
        Unavailable,   // no lock file could be made anywhere
    };

    explicit SingleInstance(const QString &name);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Tries the runtime folder first, then the temp folder's per-user lock.
    // Only a lock that another process holds means "already running"; a
    // folder we cannot write to is passed over.
    Outcome acquire();
    void release();
    // The lock file held, or the one tried first when none is held.
    QString lockPath() const { return held_.isEmpty() ? candidates_.value(0) : held_; }
    // Why each place failed, for the log, when acquire() said Unavailable.
    const QStringList &problems() const { return problems_; }

private:
    QStringList candidates_;
    QString held_;
    QStringList problems_;
    int fd_ = -1;
};
