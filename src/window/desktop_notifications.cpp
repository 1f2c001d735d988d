#include "window/desktop_notifications.h"

#include "core/log.h"
#include "core/outside_text.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QVariantMap>

#include <utility>

namespace {

// A status is the broadcaster's own text: a server that reads markup would
// otherwise take "<b>" or "&amp;" in it for its own.
QString escapeMarkup(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

// How long the bus may take to answer: a server started on demand needs a
// moment, and nothing waits for the answer but the notice itself.
constexpr int kCallTimeoutMs = 10000;

} // namespace

DesktopNotifications::DesktopNotifications(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), bus_(bus) {
    if (!bus_.isConnected())
        return;
    const QString service = QLatin1String(Service);
    const QString path = QLatin1String(ObjectPath);
    const QString iface = QLatin1String(Interface);
    bus_.connect(service, path, iface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(service, path, iface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onNotificationClosed(uint, uint)));
}

DesktopNotifications::~DesktopNotifications() {
    if (!bus_.isConnected())
        return;
    const QString service = QLatin1String(Service);
    const QString path = QLatin1String(ObjectPath);
    const QString iface = QLatin1String(Interface);
    bus_.disconnect(service, path, iface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString)));
    bus_.disconnect(service, path, iface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onNotificationClosed(uint, uint)));
}

void DesktopNotifications::checkServer() {
    if (checking_)
        return;
    if (!bus_.isConnected()) {
        // Told from the event loop, as an answer from the bus would be.
        QMetaObject::invokeMethod(
            this, [this] { answered(false, {}); }, Qt::QueuedConnection);
        checking_ = true;
        return;
    }
    checking_ = true;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(Service), QLatin1String(ObjectPath),
                                       QLatin1String(Interface), QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        if (reply.isError())
            WriteLog(QStringLiteral("Inf - No desktop notifications: ") + reply.error().message());
        answered(!reply.isError(), reply.isError() ? QStringList() : reply.value());
    });
}

void DesktopNotifications::answered(bool answers, const QStringList &capabilities) {
    checking_ = false;
    server_ = answers ? Server::Answers : Server::None;
    capabilities_ = capabilities;
    emit serverChecked(answers);
    const QList<Notice> waiting = std::exchange(waiting_, {});
    for (const Notice &n : waiting) {
        if (answers)
            send(n);
        else
            fallBack(n);
    }
}

void DesktopNotifications::announceLive(const QString &channel, const QString &status,
                                        const QString &summaryFormat, const QString &watchLabel) {
    Notice n;
    n.channel = channel;
    n.summary = summaryFormat.arg(TextForDesktop(channel));
    n.body = TextForDesktop(status);
    n.watchLabel = watchLabel;
    switch (server_) {
    case Server::Answers:
        send(n);
        break;
    case Server::None:
        fallBack(n);
        break;
    case Server::Unknown:
        waiting_.append(n);
        checkServer();
        break;
    }
}

void DesktopNotifications::fallBack(const Notice &notice) {
    emit fallbackNeeded(notice.channel, notice.summary, notice.body);
}

void DesktopNotifications::send(const Notice &notice) {
    const QString key = notice.channel.toCaseFolded();
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QLatin1String(DesktopEntry));
    hints.insert(QStringLiteral("category"), QStringLiteral("presence.online"));
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(Service), QLatin1String(ObjectPath),
                                       QLatin1String(Interface), QStringLiteral("Notify"));
    call << QLatin1String(AppName) << idOfChannel_.value(key, 0u) << QLatin1String(IconName)
         << notice.summary
         << (capabilities_.contains(QLatin1String("body-markup")) ? escapeMarkup(notice.body)
                                                                  : notice.body)
         << QStringList{QLatin1String(WatchAction), notice.watchLabel} << hints << expireTimeout_;
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, notice, key](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                const QDBusPendingReply<uint> reply = *w;
                if (reply.isError()) {
                    WriteLog(QStringLiteral("Err - Desktop notification failed: ") +
                             reply.error().message());
                    // The server may have gone: the next notice asks again.
                    server_ = Server::Unknown;
                    fallBack(notice);
                    return;
                }
                const uint id = reply.value();
                const uint before = idOfChannel_.value(key, 0u);
                if (before != 0 && before != id)
                    channelOfId_.remove(before);
                channelOfId_.insert(id, notice.channel);
                idOfChannel_.insert(key, id);
                emit shown(notice.channel, id);
            });
}

void DesktopNotifications::onActionInvoked(uint id, const QString &actionKey) {
    const auto it = channelOfId_.constFind(id);
    if (it == channelOfId_.constEnd() || actionKey != QLatin1String(WatchAction))
        return;
    emit watchRequested(*it);
}

void DesktopNotifications::onNotificationClosed(uint id, uint) {
    const auto it = channelOfId_.constFind(id);
    if (it == channelOfId_.constEnd())
        return;
    idOfChannel_.remove(it->toCaseFolded());
    channelOfId_.erase(it);
}
