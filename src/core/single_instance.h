#pragma once

#include <QString>
#include <QStringList>

// The single-instance rule: one lock file per name in the runtime folder,
// held with flock for the life of the process, and a lock on the program's
// home folder itself. The kernel drops both when the process ends, however it
// ends, so a crash never blocks the next start.
//
// The runtime folder depends on the environment a player was started with
// (without XDG_RUNTIME_DIR the lock lands in the temp folder); the home
// folder's own lock does not, so two players never share one home, whatever
// their environments.
class SingleInstance {
public:
    enum class Outcome {
        Acquired,      // this process now holds the lock
        HeldElsewhere, // another process holds it: a player already runs
        Unavailable,   // no lock file could be made anywhere
    };

    // `home`: the folder whose files the process writes; empty for none.
    explicit SingleInstance(const QString &name, const QString &home = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Locks the home folder, then tries the runtime folder, then the temp
    // folder's per-user lock. Only a lock that another process holds means
    // "already running"; a place we cannot lock is passed over (Unavailable
    // when no lock file could be made, the home folder's lock held all the
    // same).
    Outcome acquire();
    void release();
    // The lock file held, or the one tried first when none is held.
    QString lockPath() const { return held_.isEmpty() ? candidates_.value(0) : held_; }
    // Every lock file tried, in order (a running player's companions sit
    // beside the one it holds).
    const QStringList &candidates() const { return candidates_; }
    // Why each place failed, for the log, when acquire() said Unavailable.
    const QStringList &problems() const { return problems_; }

private:
    QStringList candidates_;
    QString held_;
    QStringList problems_;
    QString home_;
    int fd_ = -1;
    int homeFd_ = -1;
};
