#include "full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// The folder whose files the interposed write() refuses, once filled, and the
// bytes it still takes before it does.
std::atomic<bool> refusing{false};
std::atomic<long long> bytesLeft{0};
char refusedFolder[PATH_MAX];

bool enterOwnMountNamespace() {
    // Once per process, for the thread that asks (the tests' main thread):
    // mounts made afterwards stay out of everyone else's sight.
    static const bool entered = ::unshare(CLONE_NEWNS) == 0 &&
                                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return entered;
}

} // namespace

// The sanitizers bring a write() of their own; those builds run as root and
// get a real file system.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXO_SANITIZED
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(VEXO_SANITIZED)
// Whether `fd` is a file in the filled folder (the log, which has room in
// its block, aside).
static bool refusedFile(int fd) {
    if (!refusing.load() || fd <= 2)
        return false;
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    const size_t folder = std::strlen(refusedFolder);
    target[n > 0 ? n : 0] = '\0';
    const char *name = std::strrchr(target, '/');
    return n > ssize_t(folder) && std::strncmp(target, refusedFolder, folder) == 0 &&
           target[folder] == '/' && !(name && std::strcmp(name, "/VexoPlayer.log") == 0);
}

// Takes `bytes` of what is left, or nothing when that is less.
static bool take(long long bytes) {
    if (bytesLeft.fetch_sub(bytes) >= bytes)
        return true;
    bytesLeft.fetch_add(bytes);
    return false;
}

extern "C" ssize_t write(int fd, const void *buffer, size_t count) {
    using Write = ssize_t (*)(int, const void *, size_t);
    static const Write real = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
    if (refusedFile(fd) && !take(static_cast<long long>(count))) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buffer, count);
}

// Reserving room takes what the file grows by; writes into room reserved so
// (pwrite) need no more.
extern "C" int posix_fallocate(int fd, off_t offset, off_t length) {
    using Reserve = int (*)(int, off_t, off_t);
    static const Reserve real = reinterpret_cast<Reserve>(::dlsym(RTLD_NEXT, "posix_fallocate"));
    if (refusedFile(fd)) {
        const off_t size = ::lseek(fd, 0, SEEK_END);
        const off_t growth = offset + length > size ? offset + length - size : 0;
        if (!take(static_cast<long long>(growth)))
            return ENOSPC;
    }
    return real(fd, offset, length);
}
#endif

namespace testenv {

FullDisk::FullDisk() {
    char pattern[] = "/tmp/vexo-full-disk-XXXXXX";
    if (!::mkdtemp(pattern))
        return;
    path_ = QString::fromLocal8Bit(pattern);
    // Room for the few small files a test puts there, and little more.
    mounted_ = ::geteuid() == 0 && enterOwnMountNamespace() &&
               ::mount("tmpfs", pattern, "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0777") == 0;
}

FullDisk::~FullDisk() {
    if (path_.isEmpty())
        return;
    refusing = false;
    if (mounted_)
        ::umount2(path_.toLocal8Bit().constData(), MNT_DETACH);
    QDir(path_).removeRecursively();
}

QString FullDisk::file(const QString &name) const {
    return QDir(path_).filePath(name);
}

void FullDisk::write(const QString &name, const QByteArray &bytes) const {
    QDir().mkpath(QFileInfo(file(name)).absolutePath());
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray FullDisk::read(const QString &name) const {
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList FullDisk::entries(const QString &sub) const {
    QStringList names = QDir(file(sub)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                  QDir::Hidden | QDir::System);
    names.removeAll(QStringLiteral(".filler"));
    return names;
}

qint64 FullDisk::pageSize() {
    return ::sysconf(_SC_PAGESIZE);
}

void FullDisk::fillLeaving(int pages) {
    if (!mounted_) {
        const QByteArray folder = path_.toLocal8Bit();
        std::strncpy(refusedFolder, folder.constData(), sizeof refusedFolder - 1);
        bytesLeft = static_cast<long long>(pages) * pageSize();
        refusing = true;
        return;
    }
    // Big pieces first, then ever smaller ones, down to the last byte.
    const int fd = ::open(file(QStringLiteral(".filler")).toLocal8Bit().constData(),
                          O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    for (size_t piece = 64 * 1024; piece >= 1; piece /= 2) {
        const QByteArray bytes(qsizetype(piece), 'x');
        while (::write(fd, bytes.constData(), piece) == ssize_t(piece)) {
        }
    }
    // The filler's last block is part used: taking whole blocks off its end
    // gives back exactly that many.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const off_t back = off_t(pages) * off_t(pageSize());
    if (pages > 0 && size > back && ::ftruncate(fd, size - back) != 0)
        std::perror("FullDisk: the filler could not give room back");
    ::close(fd);
}

} // namespace testenv
