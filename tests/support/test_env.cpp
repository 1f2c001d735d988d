#include "test_env.h"

#include "core/addresses.h"
#include "core/app_paths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QMap>
#include <QTcpServer>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

void isolateProcess() {
    // Read once, now: a test that moves into a mount namespace of its own (a
    // full disk) may no longer see where its executable lies.
    if (qEnvironmentVariableIsEmpty("VEXO_BIN_DIR"))
        qputenv("VEXO_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    static QTemporaryDir root;
    root.setAutoRemove(true);
    const QString base = root.path();
    QDir().mkpath(base + QStringLiteral("/config"));
    QDir().mkpath(base + QStringLiteral("/runtime"));
    QDir().mkpath(base + QStringLiteral("/home"));
    qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (base + QStringLiteral("/runtime")).toLocal8Bit());
    // No session bus: a window under test never reaches the user's own. A
    // test that wants one starts its own.
    qputenv(
        "DBUS_SESSION_BUS_ADDRESS",
        (QStringLiteral("unix:path=") + base + QStringLiteral("/runtime/no-bus")).toLocal8Bit());
    AppPaths::setProgramDir(base + QStringLiteral("/home"));
}

// The result travels as an exit status, so only 0 to 255 survive; 125 also means that the rights
// could not be dropped.
int runUnprivileged(const std::function<int()> &body) {
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    // _exit() skips static destructors and exit handlers, so the child neither removes the
    // parent's temporary folders nor flushes its buffered output a second time.
    if (pid == 0) {
        // Groups and group id go first, since after setuid() the process may no longer change
        // them.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(125);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A variable that was not set is kept as a null array, which tells the destructor to unset it and
// not leave it empty.
TempHome::TempHome()
    : previous_(AppPaths::programDir()),
      previousConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME") ? qgetenv("XDG_CONFIG_HOME")
                                                                   : QByteArray()) {
    AppPaths::setProgramDir(dir_.path());
    QDir().mkpath(dir_.filePath(QStringLiteral(".config")));
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral(".config")).toLocal8Bit());
}

TempHome::~TempHome() {
    AppPaths::setProgramDir(previous_);
    if (previousConfig_.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previousConfig_);
}

void TempHome::write(const QString &name, const QByteArray &bytes) const {
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// A file that is missing or cannot be opened reads the same as an empty one.
QByteArray TempHome::read(const QString &name) const {
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it runs at least once even with a timeout of
    // 0.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() returns at once when nothing is pending; the pause keeps the loop from
        // taking a full core.
        QThread::msleep(1);
    }
    return true;
}

QString binDir() {
    const QString env = qEnvironmentVariable("VEXO_BIN_DIR");
    return env.isEmpty() ? QCoreApplication::applicationDirPath() : env;
}

AddressTable closedAddressTable() {
    // One closed port per role, so the roles stay as distinct as the
    // defaults make them (the navigation rules tell them apart).
    QMap<QString, QString> closedFor;
    // These listeners close when the function returns, and only then are the chosen ports closed.
    std::vector<std::unique_ptr<QTcpServer>> probes;
    AddressTable table;
    for (const QString &name : AddressTable::names()) {
        const QString value = table.value(name);
        if (!value.contains(QStringLiteral("127.0.0.1:")))
            continue;
        const QString host = AddressTable::hostOf(value);
        // Settings with the same host share one replacement, so those that belonged together still
        // do.
        if (!closedFor.contains(host)) {
            // Held open until every role has one, so no two get the same.
            // No port's digits may begin another's, or "contains" tests
            // could mistake one role for another.
            QString port;
            do {
                // A refused port stays open in probes as well, so the next draw cannot return it.
                probes.push_back(std::make_unique<QTcpServer>());
                probes.back()->listen(QHostAddress::LocalHost, 0);
                port = QString::number(probes.back()->serverPort());
            } while (std::any_of(closedFor.cbegin(), closedFor.cend(), [&](const QString &other) {
                const QString otherPort = other.mid(other.lastIndexOf(QLatin1Char(':')) + 1);
                return otherPort.startsWith(port) || port.startsWith(otherPort);
            }));
            closedFor[host] = QStringLiteral("127.0.0.1:") + port;
        }
        table.set(name, QString(value).replace(host, closedFor[host]));
    }
    return table;
}

QByteArray closedAddressesIni() {
    const AddressTable table = closedAddressTable();
    QByteArray out = "[Addresses]\n";
    for (const QString &name : AddressTable::names())
        out += (name + QLatin1Char('=') + table.value(name) + QLatin1Char('\n')).toUtf8();
    return out;
}

} // namespace testenv
