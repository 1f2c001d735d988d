// The product's handler names that something calls (tests, the process
// entry, the desktop wiring), each mapped to the room method that does it.
#include "main/vexo_main.h"

#include "favorites/favorites_room.h"
#include "justin/justin_list_room.h"
#include "player/chat_panel.h"
#include "player/player_room.h"
#include "player/player_stage.h"
#include "promo/promo_room.h"
#include "veetle/veetle_list_room.h"
#include "veetle/veetle_player_room.h"
#include "window/appearance_room.h"
#include "window/display_room.h"
#include "window/layout_room.h"
#include "window/tray_room.h"

// Passes calls on the window to the room that does the work, one call per body, with no checks or
// state of its own, so what a call does and returns is up to the room. The room pointers are used
// without a null test, so createRooms() must have run before a handler is called. Handlers and
// signals end in the same room methods: the desktop's play command comes through PlayClick, while
// other signals are connected to the rooms directly. applyTopMost is the exception, as it goes to
// the settings object.
void TVexo_Main::ComboBox1Change() {
    justin_->loadSelectedCategory();
}
void TVexo_Main::ComboBox2Change() {
    justin_->chooseLanguage();
}
// The desktop wiring asks this in its settled test: a link from outside waits for as long as this
// returns true.
bool TVexo_Main::justinLoadRunning() const {
    return justin_->loading();
}

void TVexo_Main::PlayJustinChannel(const QString &name) {
    player_->playJustinChannel(name);
}
void TVexo_Main::chlistDblClick() {
    player_->playSelectedLine();
}
void TVexo_Main::PlayClick() {
    player_->play();
}
void TVexo_Main::StopClick() {
    player_->stop();
}
void TVexo_Main::load_panelTimer() {
    stage_->uncover();
}
// The second argument tells this call apart from the desktop's followed links, which call the same
// method with the link alone. The room's answer goes back unchanged.
bool TVexo_Main::WebBrowser1BeforeNavigate2(const QString &url) {
    return player_->allowNavigation(url, true);
}
bool TVexo_Main::WebBrowser2BeforeNavigate2(const QString &url) const {
    return chat_->allowNavigation(url);
}
// The chat view's viewDragged signal is connected to the same room method, so both views move the
// window by one piece of code.
bool TVexo_Main::WebBrowser1DragOver() {
    return player_->moveWindowByDrag();
}
void TVexo_Main::ShowChat1Click() {
    chat_->toggle();
}

void TVexo_Main::ShowHide1Click() {
    layout_->toggleList();
}
void TVexo_Main::ListonLeftSide1Click() {
    layout_->putListLeft();
}
void TVexo_Main::Panel6Resize() {
    stage_->placeOnCover();
}
void TVexo_Main::setListPanelWidth(int width) {
    layout_->setListPanelWidth(width);
}
// Slot of the display room's topMostRequested. It sets the option on the settings object and does
// not touch the window's flags here.
void TVexo_Main::applyTopMost(bool on) {
    Korvel_AppSettings1.SetTopMost(on);
}

void TVexo_Main::veetle_categ_comboChange() {
    veetleList_->chooseCategory();
}
void TVexo_Main::veetle_sort_comboChange() {
    veetleList_->chooseOrder();
}
void TVexo_Main::TabSheet2Show() {
    veetleList_->pageShown();
}
void TVexo_Main::chlist_veetleDblClick() {
    veetlePlayer_->playSelectedLine();
}
void TVexo_Main::timer_veetleTimer() {
    veetlePlayer_->cleanUpViewPage();
}

void TVexo_Main::ShowJustinTopChannels() {
    promo_->showJustinTopChannels();
}
void TVexo_Main::ShowVeetleTopChannels() {
    promo_->showVeetleTopChannels();
}
void TVexo_Main::ReloadAdPanel(bool veetle) {
    promo_->reloadAdStrip(veetle);
}
void TVexo_Main::JvImage5Click() {
    promo_->likeClicked();
}
void TVexo_Main::VisitWebsite2Click() {
    promo_->visitWebsite();
}
void TVexo_Main::Button5Click() {
    promo_->openHomePage();
}

void TVexo_Main::LoadFavorites() {
    favorites_->loadFavorites();
}
void TVexo_Main::MenuItem39Click() {
    favorites_->addSelectedChannel();
}
void TVexo_Main::RemovefromFavorites1Click() {
    favorites_->removeSelectedChannel();
}
void TVexo_Main::MenuItem8Click() {
    favorites_->showFavorites();
}
void TVexo_Main::ListadePrograme1Click() {
    favorites_->showFavoritesInSight();
}
void TVexo_Main::PopupMenu3Popup() {
    favorites_->fitListMenu();
}

void TVexo_Main::Addnewchannel1Click() {
    favorites_->addChannel();
}
void TVexo_Main::Editchannel1Click() {
    favorites_->editSelectedChannel();
}
void TVexo_Main::Search1Click() {
    favorites_->search();
}

void TVexo_Main::CompactMode1Click() {
    display_->compactMode();
}
void TVexo_Main::settings_buttonClick() {
    display_->showSettingsMenu();
}
bool TVexo_Main::CoolTrayIcon1Startup(bool silent) {
    return tray_->startInTray(silent);
}
// Besides direct calls, the media controls' raise request and the desktop room's front request
// both end here, so the window is brought up one way.
void TVexo_Main::ShowKorvelOnline1Click() {
    tray_->showWindow();
}
void TVexo_Main::MenuItem50Click() {
    tray_->minimizeToTray();
}
// The observer is taken by value and moved on, so the window keeps no copy of it.
void TVexo_Main::setSettingsDialogObserver(std::function<void(QDialog *)> observer) {
    appearance_->setDialogObserver(std::move(observer));
}
