#pragma once

#include <QByteArray>
#include <QString>

namespace testenv {

// A folder on a small file system of the test's own that really runs out of
// space. As root it is a tmpfs, mounted in a mount namespace of the calling
// thread's own: that thread and the processes it starts see it, nothing else
// does, and it goes with the object. Where nothing may be mounted, the folder
// is an ordinary temporary one and a full disk is played by write(): once
// `fill` has run, every write into a file in it fails with ENOSPC, but for
// lines added to a log it holds already, which on a real disk fit into the
// block the log has (in this process only; `real` tells which kind the test
// got).
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool valid() const { return !path_.isEmpty(); }
    bool real() const { return mounted_; }
    QString path() const { return path_; }
    QString file(const QString &name) const;
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;
    // The names in the folder `sub` (all of it by default), files and
    // folders, the filler left out.
    QStringList entries(const QString &sub = {}) const;

    // Takes what space is left: from now on a write that needs a new block
    // fails with "No space left on device".
    void fill() { fillLeaving(0); }
    // Takes all the space but `pages` blocks of the file system (pageSize()
    // bytes each): a save that needs more of them than that fails. Without a
    // file system of its own, the folder then takes that many bytes more
    // in all (what a rename frees is not given back).
    void fillLeaving(int pages);
    static qint64 pageSize();

private:
    QString path_;
    bool mounted_ = false;
};

} // namespace testenv
