#include "core/single_instance.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString &name) {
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
            if (why == EWOULDBLOCK)
                return Outcome::HeldElsewhere;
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
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
    held_.clear();
}
