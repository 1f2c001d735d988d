#include "window/tray_menu.h"

#include "ui/control_maker.h"

#include <QAction>

TrayMenu::TrayMenu(ControlMaker &m, QWidget *window) : QMenu(window) {
    m.adopt(this, QStringLiteral("PopupMenu2"));
    show_ = m.action(this, "ShowKorvelOnline1", "Show Tamsel Vexo Player");
    QFont bold = show_->font();
    bold.setBold(true);
    show_->setFont(bold);
    setDefaultAction(show_);
    fullMode_ = m.action(this, "FullMode2", "Full Mode");
    recent_ = m.submenu(this, "RecentlyWatched2", "Recently watched");
    m.separator(this, "N12");
    mute_ = m.action(this, "Mute2", "Mute");
    mute_->setCheckable(true);
    louder_ = m.action(this, "VolumeUp2", "Volume Up");
    quieter_ = m.action(this, "VolumeDown2", "Volume Down");
    m.separator(this, "N7");
    about_ = m.action(this, "MenuItem47", "&About ...");
    m.action(this, "MenuItem49", "Help", {}, false);
    minimize_ = m.action(this, "MenuItem50", "&Minimize");
    close_ = m.action(this, "MenuItem51", "Close");
}
