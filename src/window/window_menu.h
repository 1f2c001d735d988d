#pragma once

#include <QList>
#include <QMenu>

class ControlMaker;
class QAction;

// The window's own menu (right click on the player, the caption's menu):
// the display modes (one checked at most), the sizes, the list and chat,
// the sound, the channels watched last, the skins, settings, the list of
// keys, about and close.
class WindowMenu : public QMenu {
public:
    WindowMenu(ControlMaker &m, QWidget *window);

    QAction *website() const { return website_; }
    QAction *alwaysOnTop() const { return alwaysOnTop_; }
    QAction *toggleList() const { return toggleList_; }
    QAction *toggleChat() const { return toggleChat_; }
    QAction *topChannels() const { return topChannels_; }
    QAction *listLeft() const { return listLeft_; }
    QAction *listRight() const { return listRight_; }
    QAction *frameMode() const { return frameMode_; }
    QAction *compactMode() const { return compactMode_; }
    QAction *fullMode() const { return fullMode_; }
    QAction *size800x600() const { return size800x600_; }
    QAction *size640x480() const { return size640x480_; }
    QAction *size384x288() const { return size384x288_; }
    QAction *size320x240() const { return size320x240_; }
    QAction *fullScreen() const { return fullScreen_; }
    // The sound: mute (checked while muted), louder, quieter.
    QAction *mute() const { return mute_; }
    QAction *louder() const { return louder_; }
    QAction *quieter() const { return quieter_; }
    QAction *addChannel() const { return addChannel_; }
    QAction *search() const { return search_; }
    QAction *favorites() const { return favorites_; }
    // The channels watched last; the recent room fills it.
    QMenu *recentlyWatched() const { return recent_; }
    QAction *settings() const { return settings_; }
    QAction *troubleshooting() const { return troubleshooting_; }
    // The seven skins, in the store's order.
    const QList<QAction *> &skins() const { return skins_; }
    QAction *noSkin() const { return noSkin_; }
    QAction *keyList() const { return keyList_; }
    QAction *about() const { return about_; }
    QAction *minimize() const { return minimize_; }
    QAction *closeWindow() const { return close_; }

private:
    QAction *website_ = nullptr;
    QAction *alwaysOnTop_ = nullptr;
    QAction *toggleList_ = nullptr;
    QAction *toggleChat_ = nullptr;
    QAction *topChannels_ = nullptr;
    QAction *listLeft_ = nullptr;
    QAction *listRight_ = nullptr;
    QAction *frameMode_ = nullptr;
    QAction *compactMode_ = nullptr;
    QAction *fullMode_ = nullptr;
    QAction *size800x600_ = nullptr;
    QAction *size640x480_ = nullptr;
    QAction *size384x288_ = nullptr;
    QAction *size320x240_ = nullptr;
    QAction *fullScreen_ = nullptr;
    QAction *mute_ = nullptr;
    QAction *louder_ = nullptr;
    QAction *quieter_ = nullptr;
    QAction *addChannel_ = nullptr;
    QAction *search_ = nullptr;
    QAction *favorites_ = nullptr;
    QMenu *recent_ = nullptr;
    QAction *settings_ = nullptr;
    QAction *troubleshooting_ = nullptr;
    QList<QAction *> skins_;
    QAction *noSkin_ = nullptr;
    QAction *keyList_ = nullptr;
    QAction *about_ = nullptr;
    QAction *minimize_ = nullptr;
    QAction *close_ = nullptr;
};
