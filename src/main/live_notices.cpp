#include "main/live_notices.h"

#include "core/log.h"
#include "favorites/favorites_room.h"
#include "favorites/live_favorites.h"
#include "favorites/live_watch.h"
#include "ui/language.h"
#include "window/desktop_notifications.h"
#include "window/tray_room.h"

LiveNotices::LiveNotices(LiveWatch &watch, FavoritesRoom &favorites, TrayRoom &tray,
                         ConfigStore &config, const QDBusConnection &bus, QObject *parent)
    : QObject(parent), favorites_(favorites), tray_(tray), config_(config) {
    useBus(bus);
    connect(&watch, &LiveWatch::wentLive, this, &LiveNotices::announce);
    connect(&tray_, &TrayRoom::watchRequested, this, &LiveNotices::watch);
}

void LiveNotices::useBus(const QDBusConnection &bus) {
    delete notifications_;
    notifications_ = new DesktopNotifications(bus, this);
    connect(notifications_, &DesktopNotifications::watchRequested, this, &LiveNotices::watch);
    connect(notifications_, &DesktopNotifications::fallbackNeeded, &tray_,
            &TrayRoom::showLiveBalloon);
}

void LiveNotices::announce(const QList<LiveStream> &streams) {
    if (!LiveNotificationsOn(config_))
        return;
    for (const LiveStream &s : streams) {
        WriteLog(QStringLiteral("Inf - Favorite live: ") + s.login);
        notifications_->announceLive(s.login, s.status,
                                     Translate(QLatin1String(DesktopNotifications::SummaryText)),
                                     Translate(QLatin1String(DesktopNotifications::WatchText)));
    }
}

void LiveNotices::watch(const QString &channel) {
    // The window first: a silent start's window shows and makes its pages.
    tray_.showWindow();
    favorites_.watch(channel);
}
