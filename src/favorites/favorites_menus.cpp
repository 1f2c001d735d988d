#include "favorites/favorites_menus.h"

#include "ui/control_maker.h"

#include <QAction>

ListViewMenu::ListViewMenu(ControlMaker &m) : QMenu(m.window()) {
    m.adopt(this, QStringLiteral("PopupMenu4"));
    allChannels_ = m.action(this, "MenuItem6", "All Channels List");
    m.separator(this, "N8");
    favoritesView_ = m.action(this, "MenuItem8", "Favorite Channels");
    m.separator(this, "N9");
    addChannel_ = m.action(this, "Addnewschannel1", "Add new channel");
}

JustinListMenu::JustinListMenu(ControlMaker &m) : QMenu(m.window()) {
    m.adopt(this, QStringLiteral("PopupMenu3"));
    play_ = m.action(this, "MenuItem1", "Play/Pause");
    stop_ = m.action(this, "MenuItem2", "Stop");
    lastChannelSeparator_ = m.separator(this, "N3");
    lastChannelSeparator_->setVisible(false);
    lastChannel_ = m.action(this, "MenuItem34", "&Last Channel", {}, false);
    m.separator(this, "N10");
    addChannel_ = m.action(this, "Addnewchannel1", "Add new channel");
    editChannel_ = m.action(this, "Editchannel1", "Edit channel", {}, false);
    addToFavorites_ = m.action(this, "MenuItem39", "Add to Favorites");
    removeFromFavorites_ = m.action(this, "RemovefromFavorites1", "Remove from Favorites");
}
