#pragma once

#include <QMenu>

class ControlMaker;
class QAction;

// The notification-area icon's menu; the tray room drives every entry but
// the channels watched last (the recent room's) and the sound's, which the
// sound room drives.
class TrayMenu : public QMenu {
public:
    TrayMenu(ControlMaker &m, QWidget *window);

    QAction *showEntry() const { return show_; }
    QAction *fullModeEntry() const { return fullMode_; }
    // The channels watched last; the recent room fills it.
    QMenu *recentlyWatched() const { return recent_; }
    QAction *muteEntry() const { return mute_; }
    QAction *louderEntry() const { return louder_; }
    QAction *quieterEntry() const { return quieter_; }
    QAction *aboutEntry() const { return about_; }
    QAction *minimizeEntry() const { return minimize_; }
    QAction *closeEntry() const { return close_; }

private:
    QAction *show_ = nullptr;
    QAction *fullMode_ = nullptr;
    QMenu *recent_ = nullptr;
    QAction *mute_ = nullptr;
    QAction *louder_ = nullptr;
    QAction *quieter_ = nullptr;
    QAction *about_ = nullptr;
    QAction *minimize_ = nullptr;
    QAction *close_ = nullptr;
};
