#include "window/window_menu.h"

#include "ui/control_maker.h"

#include <QAction>
#include <QActionGroup>

WindowMenu::WindowMenu(ControlMaker &m, QWidget *window) : QMenu(window) {
    m.adopt(this, QStringLiteral("PopupMenu1"));
    website_ = m.action(this, "VisitWebsite2", "Visit Website", {}, false);
    alwaysOnTop_ = m.action(this, "AlwaysonTop1", "&Always on Top");
    alwaysOnTop_->setCheckable(true);
    toggleList_ = m.action(this, "ShowHide1", "Show/Hide", QKeySequence("Ctrl+A"));
    toggleChat_ = m.action(this, "ShowChat1", "Show Chat", QKeySequence("Ctrl+Z"));
    topChannels_ = m.action(this, "ShowTopChannels1", "Top Channels");
    QMenu *channelsList = m.submenu(this, "ChannelsList1", "Channels List", false);
    listLeft_ = m.action(channelsList, "ListonLeftSide1", "List on Left Side");
    listRight_ = m.action(channelsList, "ListonRightSide1", "List on Right Side");
    QMenu *displayMode = m.submenu(this, "DisplayMode1", "Display Mode");
    frameMode_ = m.action(displayMode, "VFrame1", "Frame Mode");
    compactMode_ = m.action(displayMode, "CompactMode1", "Compact Mode", {}, false);
    fullMode_ = m.action(displayMode, "FullMode1", "Full Mode");
    auto *modes = new QActionGroup(window);
    for (QAction *a : {frameMode_, compactMode_, fullMode_}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QMenu *size = m.submenu(this, "Size1", "Window Size");
    size800x600_ = m.action(size, "N768x5681", "800x600", QKeySequence("Ctrl+4"));
    size640x480_ = m.action(size, "N640x4801", "640x480", QKeySequence("Ctrl+3"));
    size384x288_ = m.action(size, "N384x1", "384x288", QKeySequence("Ctrl+2"));
    size320x240_ = m.action(size, "N320x2401", "320x240", QKeySequence("Ctrl+1"));
    fullScreen_ = m.action(this, "FullScreen1", "Full Screen", QKeySequence("F11"));
    m.separator(this, "N11");
    mute_ = m.action(this, "Mute1", "Mute", QKeySequence("M"));
    mute_->setCheckable(true);
    louder_ = m.action(this, "VolumeUp1", "Volume Up", QKeySequence("+"));
    quieter_ = m.action(this, "VolumeDown1", "Volume Down", QKeySequence("-"));
    m.separator(this, "N4");
    addChannel_ = m.action(this, "Addnewchannel2", "Add New Channel");
    search_ = m.action(this, "Search1", "Search", QKeySequence("S"));
    m.action(this, "UltimulCanal1", "&Last Channel", {}, false);
    favorites_ = m.action(this, "ListadePrograme1", "Favorite Channels", QKeySequence("F"));
    favorites_->setCheckable(true);
    recent_ = m.submenu(this, "RecentlyWatched1", "Recently watched");
    m.separator(this, "N5");
    settings_ = m.action(this, "MenuItem19", "Advanced Settings", QKeySequence("Ctrl+S"));
    troubleshooting_ = m.action(this, "roubleshooting1", "Troubleshooting");
    QMenu *skins = m.submenu(this, "Skins1", "Skins", false);
    skins_ = {m.action(skins, "Default1", "Aqua"),
              m.action(skins, "CoolSkin1", "Cool Skin"),
              m.action(skins, "LightWhite1", "Light White"),
              m.action(skins, "Longhorn1", "Longhorn Blue"),
              m.action(skins, "Vista1", "Vista XP"),
              m.action(skins, "LightGreen1", "Light Green"),
              m.action(skins, "LightSilver1", "Light Silver")};
    noSkin_ = m.action(skins, "NoSkin1", "No Skin");
    m.separator(this, "N6");
    keyList_ = m.action(this, "KeyboardShortcuts1", "Keyboard shortcuts", QKeySequence("F1"));
    about_ = m.action(this, "MenuItem20", "&About ...");
    m.action(this, "Help1", "Help", {}, false);
    minimize_ = m.action(this, "MenuItem21", "&Minimize");
    close_ = m.action(this, "MenuItem22", "Close");
}
