#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A session bus of the test's own: a dbus-daemon child listening in a
// temporary folder, ended with the test. Its first connection is bus();
// further ones (a stand-in server of the test's own is another client of the
// bus) come from connect() and are closed with it.
class PrivateBus {
public:
    // Standard: the session bus's own configuration, which starts the
    // services the system has installed on demand. None: a bus that starts
    // nothing, so a name nobody on it owns stays unowned (a notification
    // server installed on the machine cannot answer in place of no server).
    enum class Activation { Standard, None };
    explicit PrivateBus(Activation activation = Activation::Standard);
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool up() const { return connection_ && connection_->isConnected(); }
    QString address() const { return QString::fromUtf8(address_); }
    QDBusConnection &bus() { return *connection_; }
    bool hasName(const QString &name);
    // Another connection to the same bus, named `name` within the process.
    QDBusConnection connect(const QString &name);

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QByteArray address_;
    std::unique_ptr<QDBusConnection> connection_;
    QStringList others_;
};
