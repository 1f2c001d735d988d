#include "core/single_instance.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString &name, const QString &home) : home_(home) {
    // The runtime folder is the user's own. The temp folder is shared by all
    // users, so there the lock carries the user id: one player per user, as
    // a session-wide lock would allow.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        candidates_ << runtime + QLatin1Char('/') + name + QStringLiteral(".lock");
    candidates_ << QDir::tempPath() + QLatin1Char('/') + name +
                       QStringLiteral("-%1.lock").arg(::getuid());
}

SingleInstance::~SingleInstance() {
    release();
}

SingleInstance::Outcome SingleInstance::acquire() {
    if (fd_ >= 0)
        return Outcome::Acquired;
    problems_.clear();
    if (!home_.isEmpty() && homeFd_ < 0) {
        // The folder itself: no file of ours in it, and a read-only folder
        // locks as well as any.
        const int fd =
            ::open(QFile::encodeName(home_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            homeFd_ = fd;
        } else {
            const int why = errno;
            if (fd >= 0)
                ::close(fd);
            if (why == EWOULDBLOCK)
                return Outcome::HeldElsewhere;
            problems_ << home_ + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(why));
        }
    }
    for (const QString &path : candidates_) {
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            problems_ << path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            ::close(fd);
            if (why == EWOULDBLOCK) {
                release();
                return Outcome::HeldElsewhere;
            }
            problems_ << path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(why));
            continue;
        }
        fd_ = fd;
        held_ = path;
        return Outcome::Acquired;
    }
    return Outcome::Unavailable;
}

void SingleInstance::release() {
    for (int *fd : {&fd_, &homeFd_}) {
        if (*fd < 0)
            continue;
        ::flock(*fd, LOCK_UN);
        ::close(*fd);
        *fd = -1;
    }
    held_.clear();
}
