#pragma once

#include "core/addresses.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace testenv {

// Points the process at private folders (program dir, XDG config and runtime
// dirs) and at no session bus, so tests never touch a real user's files or
// desktop, nor each other's.
void isolateProcess();

// A fresh program directory for one test; restored when it goes out of scope.
// A program folder of the test's own, with a user configuration folder of
// its own (the registry stand-in lives there), both put back afterwards.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir dir_;
    QString previous_;
    QByteArray previousConfig_;
};

// Runs the event loop until `done` returns true or `timeoutMs` passes.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 10000);

// Runs `body` in a forked child without the rights to write where only the
// owner may (as root: the unprivileged "nobody" account), so permission bits
// refuse as they would for a user. Returns the child's result, or -1 when it
// did not end normally.
int runUnprivileged(const std::function<int()> &body);

// Folder holding the built executables (vexo-player, vexo-service).
QString binDir();

// Every loopback address of the built-in table moved to a loopback port that
// nothing listens on, so a player under test never talks to a service that
// happens to run on the default ports. As "Addresses.ini" text, too.
AddressTable closedAddressTable();
QByteArray closedAddressesIni();

} // namespace testenv

#include <QStringList>
#include <ostream>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os) {
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}
inline std::ostream &operator<<(std::ostream &os, const QString &s) {
    return os << s.toStdString();
}
