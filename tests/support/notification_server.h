#pragma once

// A notification server of the test's own: org.freedesktop.Notifications as a
// desktop's server offers it, on a connection of its own to a private bus.
#include "private_bus.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// What a Notify call carried.
struct Received {
    QString appName;
    uint replacesId = 0;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout = 0;
};

// org.freedesktop.Notifications as a desktop's server offers it, keeping
// every call it gets, and sending the signals a user's click makes.
class StandInServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit StandInServer(QStringList capabilities) : capabilities_(std::move(capabilities)) {}
    QList<Received> calls;
    uint nextId = 41;

public slots:
    QStringList GetCapabilities() { return capabilities_; }
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int timeout) {
        calls.append({appName, replacesId, appIcon, summary, body, actions, hints, timeout});
        return replacesId != 0 ? replacesId : ++nextId;
    }
    void CloseNotification(uint id) { emit NotificationClosed(id, 3); }
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion) {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("stand-in");
    }

signals:
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    QStringList capabilities_;
};

// The stand-in on a connection of its own, under the interface's name.
class ServerOnBus {
public:
    ServerOnBus(PrivateBus &bus, QStringList capabilities)
        : server(std::move(capabilities)), connection_(bus.connect(QStringLiteral("stand-in"))) {
        connection_.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                   QDBusConnection::ExportAllSlots |
                                       QDBusConnection::ExportAllSignals);
        registered = connection_.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~ServerOnBus() {
        connection_.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        connection_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }
    StandInServer server;
    bool registered = false;

private:
    QDBusConnection connection_;
};
