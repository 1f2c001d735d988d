#include "veetle/veetle_list_menu.h"

#include "ui/control_maker.h"

VeetleListMenu::VeetleListMenu(ControlMaker &m) : QMenu(m.window()) {
    m.adopt(this, QStringLiteral("PopupMenu5"));
    play_ = m.action(this, "MenuItem4v", "Play/Pause");
    stop_ = m.action(this, "MenuItem5v", "Stop");
}
