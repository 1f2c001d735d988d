#include "core/whole_file.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

bool SaveWholeFile(const QString &path, const QByteArray &bytes, QString *why) {
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    auto fail = [&](const QString &reason) {
        if (why)
            *why = reason;
        file.cancelWriting();
        return false;
    };
    // Unbuffered: a buffered write that fails only when the buffer is
    // flushed at commit goes unnoticed by QSaveFile, which then renames the
    // short file over the old one (a full disk left empty files so).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError || !file.flush())
        return fail(file.errorString());
    // Some file systems report a lack of space only when the data reach the
    // disk; QSaveFile syncs too but does not look at the answer.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
