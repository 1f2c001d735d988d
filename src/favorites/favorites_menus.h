#pragma once

#include <QMenu>

class ControlMaker;
class QAction;

// The Justin.tv list header's view menu ("PopupMenu4"): which list the page
// shows, and adding a channel. Parented to the window, made in its place in
// the window's creation order.
class ListViewMenu : public QMenu {
    Q_OBJECT
public:
    explicit ListViewMenu(ControlMaker &m);

    QAction *allChannels() const { return allChannels_; }     // "All Channels List"
    QAction *favoritesView() const { return favoritesView_; } // "Favorite Channels"
    QAction *addChannel() const { return addChannel_; }       // "Add new channel"

private:
    QAction *allChannels_;
    QAction *favoritesView_;
    QAction *addChannel_;
};

// The Justin.tv list's context menu ("PopupMenu3"): playing the channel
// chosen, and the favorites' entries (which show depends on the view).
class JustinListMenu : public QMenu {
    Q_OBJECT
public:
    explicit JustinListMenu(ControlMaker &m);

    QAction *play() const { return play_; } // "Play/Pause"
    QAction *stop() const { return stop_; }
    // Hidden, as is the separator above it.
    QAction *lastChannel() const { return lastChannel_; }
    QAction *lastChannelSeparator() const { return lastChannelSeparator_; }
    QAction *addChannel() const { return addChannel_; }
    QAction *editChannel() const { return editChannel_; }
    QAction *addToFavorites() const { return addToFavorites_; }
    QAction *removeFromFavorites() const { return removeFromFavorites_; }

private:
    QAction *play_;
    QAction *stop_;
    QAction *lastChannelSeparator_;
    QAction *lastChannel_;
    QAction *addChannel_;
    QAction *editChannel_;
    QAction *addToFavorites_;
    QAction *removeFromFavorites_;
};
