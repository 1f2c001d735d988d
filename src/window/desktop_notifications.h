#pragma once

#include "core/product_name.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The desktop's notifications (org.freedesktop.Notifications on the session
// bus) for a favorite that went live: "<channel> is live", the stream's
// status, the product's icon and a "Watch" action. It knows no window: a
// Watch clicked comes back as watchRequested, and what the desktop cannot
// show (no bus, no server answering, a refused notification) comes back as
// fallbackNeeded with the same texts, for the tray's balloon.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    static constexpr const char *Service = "org.freedesktop.Notifications";
    static constexpr const char *ObjectPath = "/org/freedesktop/Notifications";
    static constexpr const char *Interface = "org.freedesktop.Notifications";
    static constexpr const char *AppName = kProductName;
    static constexpr const char *IconName = "tamsel-vexo-player";
    static constexpr const char *DesktopEntry = "com.tamsel.VexoPlayer";
    static constexpr const char *WatchAction = "watch";
    // The English texts the caller translates and hands to announceLive.
    static constexpr const char *SummaryText = "%1 is live";
    static constexpr const char *WatchText = "Watch";

    enum class Server { Unknown, Answers, None };

    explicit DesktopNotifications(const QDBusConnection &bus, QObject *parent = nullptr);
    ~DesktopNotifications() override;

    // Asks the bus whether a notification server answers (one the bus starts
    // on demand is started); serverChecked follows from the event loop.
    void checkServer();
    Server server() const { return server_; }
    bool serverAnswers() const { return server_ == Server::Answers; }
    // What the server said it can do ("actions", "body-markup", ...).
    QStringList capabilities() const { return capabilities_; }

    // Tells the desktop that `channel` is live. `summaryFormat` is the
    // translated SummaryText ("%1" is the channel), `watchLabel` the
    // translated WatchText. The channel and the status are outside texts and
    // go through TextForDesktop; a server that reads markup in the body gets
    // the status escaped. A notification of the same channel still showing
    // is replaced, not stacked. Before the first answer about the server the
    // notice waits for it.
    void announceLive(const QString &channel, const QString &status, const QString &summaryFormat,
                      const QString &watchLabel);

    // Milliseconds before the server takes it away; -1 (the default) leaves
    // it to the server.
    void setExpireTimeout(int ms) { expireTimeout_ = ms; }

signals:
    void serverChecked(bool answers);
    // The user chose Watch on the notification of `channel`.
    void watchRequested(const QString &channel);
    // The notification could not be shown; the texts are ready for a balloon.
    void fallbackNeeded(const QString &channel, const QString &summary, const QString &body);
    // The server showed it under `id` (tests and logs).
    void shown(const QString &channel, uint id);

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    struct Notice {
        QString channel;
        QString summary; // ready for the desktop
        QString body;    // ready for the desktop, before any markup escaping
        QString watchLabel;
    };
    void send(const Notice &notice);
    void fallBack(const Notice &notice);
    void answered(bool answers, const QStringList &capabilities);

    QDBusConnection bus_;
    Server server_ = Server::Unknown;
    bool checking_ = false;
    QStringList capabilities_;
    QList<Notice> waiting_;
    QHash<uint, QString> channelOfId_;
    QHash<QString, uint> idOfChannel_;
    int expireTimeout_ = -1;
};
