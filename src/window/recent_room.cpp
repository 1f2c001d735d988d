#include "window/recent_room.h"

#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/outside_text.h"
#include "ui/language.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>

namespace {
// An entry no wider than this: a long title is cut with an ellipsis, the
// service after it still shows.
constexpr int kTitleWidth = 360;
} // namespace

RecentRoom::RecentRoom(RecentControls ui, ConfigStore &config, QObject *parent)
    : QObject(parent), ui_(std::move(ui)), config_(config), channels_(config) {
    connect(&channels_, &RecentChannels::changed, this, &RecentRoom::fill);
    fill();
}

void RecentRoom::restore() {
    channels_.restore();
}

void RecentRoom::justinStarted(const QString &title, const QString &name) {
    played(RecentChannel::Service::Justin, name, title);
}

void RecentRoom::veetleStarted(const QString &channelId, const QString &title) {
    played(RecentChannel::Service::Veetle, channelId, title);
}

void RecentRoom::played(RecentChannel::Service service, const QString &channel,
                        const QString &title) {
    channels_.played({service, channel, title});
}

void RecentRoom::clear() {
    channels_.clear();
}

QString RecentRoom::resumeLink() const {
    if (!config_.ReadBoolean(ConfigKeys::ResumeLastChannel, false) || !channels_.last())
        return {};
    return channels_.last()->link();
}

void RecentRoom::fill() {
    for (QMenu *menu : ui_.menus)
        fillMenu(menu);
}

void RecentRoom::fillMenu(QMenu *menu) {
    // An entry may be the one being chosen right now: it goes once its
    // signal is done.
    for (QAction *old : menu->actions()) {
        menu->removeAction(old);
        old->deleteLater();
    }
    if (channels_.isEmpty()) {
        menu->addAction(Translate(QStringLiteral("No channels watched yet")))->setEnabled(false);
        return;
    }
    const QFontMetrics metrics(menu->font());
    for (const RecentChannel &entry : channels_.entries()) {
        // A title is the channel's own text: no control or turn of direction
        // of its reaches the menu, and a "&" is a letter, not an access key.
        const QString title =
            metrics.elidedText(TextForDesktop(entry.title), Qt::ElideRight, kTitleWidth);
        QString text = title + QStringLiteral(" (") + entry.serviceName() + QLatin1Char(')');
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = menu->addAction(text);
        action->setToolTip(entry.title);
        connect(action, &QAction::triggered, this,
                [this, link = entry.link()] { emit linkWanted(link); });
    }
    menu->addSeparator();
    connect(menu->addAction(Translate(QStringLiteral("Clear the list"))), &QAction::triggered, this,
            &RecentRoom::clear);
}
