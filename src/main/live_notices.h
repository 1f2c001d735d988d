#pragma once

#include "justin/justin_stream_list.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>

class ConfigStore;
class DesktopNotifications;
class FavoritesRoom;
class LiveWatch;
class TrayRoom;

// Favorites that go live, told on the desktop: a notification through the
// desktop's notification server, or the tray's balloon where none answers,
// unless "Settings\LiveNotifications" is off. "Watch" on the one, a click on
// the other, brings the window forward (a silent start's too) and plays the
// favorite.
class LiveNotices : public QObject {
    Q_OBJECT
public:
    LiveNotices(LiveWatch &watch, FavoritesRoom &favorites, TrayRoom &tray, ConfigStore &config,
                const QDBusConnection &bus, QObject *parent = nullptr);

    // The notifications go to another bus from now on (tests: a private one).
    void useBus(const QDBusConnection &bus);
    DesktopNotifications &notifications() { return *notifications_; }

private:
    void announce(const QList<LiveStream> &streams);
    void watch(const QString &channel);

    FavoritesRoom &favorites_;
    TrayRoom &tray_;
    ConfigStore &config_;
    DesktopNotifications *notifications_ = nullptr;
};
