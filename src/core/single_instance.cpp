#include "core/single_instance.h"

#include "core/app_paths.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString &name) {
    // The runtime folder is the user's own. The temp folder is shared by all
    // users, so there the lock carries the user id: one player per user, as
    // a session-wide lock would allow.
    const bool ownFolder = !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") &&
                           AppPaths::runtimeDir() == qEnvironmentVariable("XDG_RUNTIME_DIR");
    path_ = AppPaths::runtimeDir() + QLatin1Char('/') + name +
            (ownFolder ? QString() : QStringLiteral("-%1").arg(::getuid())) +
            QStringLiteral(".lock");
}

SingleInstance::~SingleInstance() {
    release();
}

bool SingleInstance::acquire() {
    if (fd_ >= 0)
        return true;
    const QByteArray native = QFile::encodeName(path_);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void SingleInstance::release() {
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}
