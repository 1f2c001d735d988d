// The window's own frame: its size limits, the panels made in creation order
// (the order the language walk follows) and the layout that holds them.
#include "main/vexo_main.h"

#include "favorites/favorites_menus.h"
#include "justin/justin_list_page.h"
#include "player/chat_column.h"
#include "player/player_area.h"
#include "ui/control_maker.h"
#include "ui/list_panel.h"
#include "veetle/veetle_list_menu.h"
#include "veetle/veetle_list_page.h"
#include "window/button_bar.h"
#include "window/tray_menu.h"
#include "window/window_menu.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kChatMinWidth = 210;
} // namespace

void TVexo_Main::buildFrame() {
    setMinimumSize(305, 275);
    resize(766, 599);

    ControlMaker m(this, components_);
    makePanels(m);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    outer->addLayout(columns, 1);
    outer->addWidget(buttonBar_);
}

void TVexo_Main::makePanels(ControlMaker &m) {
    playerArea_ = new PlayerArea(m, this);
    buttonBar_ = new ButtonBar(m, this);
    listPanel_ = new ListPanel(m, this);
    justinPage_ = new JustinListPage(m, listPanel_);
    veetlePage_ = new VeetleListPage(m, listPanel_);
    // The list panel's tabs once both pages are in (elided, Veetle in front).
    listPanel_->settle(justinPage_, veetlePage_);
    chatColumn_ = new ChatColumn(m, this, kChatMinWidth);
    windowMenu_ = new WindowMenu(m, this);
    trayMenu_ = new TrayMenu(m, this);
    // The list header's view menu and the Justin.tv list's context menu.
    listViewMenu_ = new ListViewMenu(m);
    justinListMenu_ = new JustinListMenu(m);
    veetleListMenu_ = new VeetleListMenu(m);
}
