#pragma once

#include <QString>

// The single-instance rule: one lock file per name in the runtime folder,
// held with flock for the life of the process. The kernel drops the lock when
// the process ends, however it ends, so a crash never blocks the next start.
class SingleInstance {
public:
    explicit SingleInstance(const QString &name);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this process now holds the lock; false when another one does
    // (or the lock file cannot be opened at all).
    bool acquire();
    void release();
    QString lockPath() const { return path_; }

private:
    QString path_;
    int fd_ = -1;
};
