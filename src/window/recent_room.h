#pragma once

#include "player/recent_channels.h"

#include <QList>
#include <QObject>
#include <QString>

class ConfigStore;
class QMenu;

struct RecentControls {
    // "Recently watched" in the window's menu and in the tray's.
    QList<QMenu *> menus;
};

// The channels watched last: every channel that starts, of either service,
// goes first in the list (kept with the settings), the menus offer the list
// to play again or to clear, and a start may resume the newest.
class RecentRoom : public QObject {
    Q_OBJECT
public:
    RecentRoom(RecentControls ui, ConfigStore &config, QObject *parent = nullptr);

    const RecentChannels &channels() const { return channels_; }
    // The list as the last run left it, in the language shown.
    void restore();
    // A Justin.tv channel started (as PlayerRoom::nowPlaying says it).
    void justinStarted(const QString &title, const QString &name);
    // A Veetle channel started, by its id.
    void veetleStarted(const QString &channelId, const QString &title);
    void clear();
    // The link a start without one plays: the newest channel's, when the
    // user asked to start with it ("Settings\ResumeLastChannel"); else none.
    QString resumeLink() const;
    // The menus' own texts in the language shown.
    void retranslate() { fill(); }

signals:
    // An entry was chosen: its channel's link, to follow as any link.
    void linkWanted(const QString &link);

private:
    void played(RecentChannel::Service service, const QString &channel, const QString &title);
    void fill();
    void fillMenu(QMenu *menu);

    RecentControls ui_;
    ConfigStore &config_;
    RecentChannels channels_;
};
