#include "core/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Qt has no words for some refusals around the temporary file (a name too
// long for it, say): the system is asked again with a name of that shape.
QString explain(const QString &path, const QString &qtText) {
    if (qtText != QLatin1String("Unknown error") && !qtText.isEmpty())
        return qtText;
    QByteArray name = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return systemText(errno);
    ::close(fd);
    ::unlink(name.constData());
    return QStringLiteral("the file could not be replaced");
}

bool writeAllAt(int fd, const QByteArray &bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The file itself is writable but its folder takes no temporary file. The
// disk must first promise room for all of the new content: a rewrite that
// runs out of space halfway would leave neither the old file nor the new.
bool rewriteInPlace(const QString &path, const QByteArray &bytes, QString *why) {
    auto fail = [&](int error) {
        if (why)
            *why = systemText(error);
        return false;
    };
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    QByteArray old;
    {
        QFile reader;
        if (!reader.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            ::close(fd);
            return fail(EIO);
        }
        old = reader.readAll();
        if (reader.error() != QFileDevice::NoError) {
            ::close(fd);
            return fail(EIO);
        }
    }
    // posix_fallocate answers with the error rather than through errno; where
    // the file system has no such call, the C library reserves the blocks by
    // writing into them.
    if (!bytes.isEmpty()) {
        const int reserved = ::posix_fallocate(fd, 0, off_t(bytes.size()));
        if (reserved != 0) {
            // Blocks it did reserve past the old end are given back.
            [[maybe_unused]] const int trimmed = ::ftruncate(fd, off_t(old.size()));
            ::close(fd);
            return fail(reserved);
        }
    }
    const bool written = writeAllAt(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 &&
                         (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS);
    if (written) {
        ::close(fd);
        return true;
    }
    const int error = errno;
    // A file system that broke its promise: the old content had its room, so
    // it goes back where it was.
    if (writeAllAt(fd, old) && ::ftruncate(fd, off_t(old.size())) == 0)
        ::fsync(fd);
    ::close(fd);
    return fail(error);
}

} // namespace

bool SaveWholeFile(const QString &path, const QByteArray &bytes, QString *why) {
    QSaveFile file(path);
    auto fail = [&](const QString &reason) {
        if (why)
            *why = reason;
        file.cancelWriting();
        return false;
    };
    // Unbuffered: a buffered write that fails only when the buffer is
    // flushed at commit goes unnoticed by QSaveFile, which then renames the
    // short file over the old one (a full disk left empty files so).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // No temporary file beside it: only a file we may write ourselves
        // is rewritten, in a folder that refuses new files (QSaveFile's own
        // fallback would truncate the file first and write it afterwards).
        const QFileInfo info(path);
        const QByteArray folder = QFile::encodeName(info.absolutePath());
        const int folderRefuses = ::access(folder.constData(), W_OK) != 0 ? errno : 0;
        if (info.isFile() && (folderRefuses == EACCES || folderRefuses == EPERM) &&
            ::access(QFile::encodeName(path).constData(), W_OK) == 0) {
            file.cancelWriting();
            return rewriteInPlace(path, bytes, why);
        }
        return fail(explain(path, file.errorString()));
    }
    // A write the disk takes only part of says why only when asked for the
    // rest.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return fail(explain(path, file.errorString()));
        done += n;
    }
    if (file.error() != QFileDevice::NoError || !file.flush())
        return fail(explain(path, file.errorString()));
    // Some file systems report a lack of space only when the data reach the
    // disk; QSaveFile syncs too but does not look at the answer.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit())
        return fail(explain(path, file.errorString()));
    return true;
}
