// The product's handlers, each forwarded in one line to the room that owns
// it.
#include "main/vexo_main.h"

#include "favorites/favorites_room.h"
#include "justin/justin_list_room.h"
#include "player/chat_panel.h"
#include "player/player_room.h"
#include "player/player_stage.h"
#include "promo/promo_room.h"
#include "shell/appearance_room.h"
#include "shell/display_room.h"
#include "shell/layout_room.h"
#include "shell/tray_room.h"
#include "veetle/veetle_list_room.h"
#include "veetle/veetle_player_room.h"

void TVexo_Main::ComboBox1Change() {
    justin_->ComboBox1Change();
}
void TVexo_Main::ComboBox2Change() {
    justin_->ComboBox2Change();
}
bool TVexo_Main::justinLoadRunning() const {
    return justin_->loading();
}

void TVexo_Main::PlayJustinChannel(const QString &name) {
    player_->PlayJustinChannel(name);
}
void TVexo_Main::chlistDblClick() {
    player_->chlistDblClick();
}
void TVexo_Main::PlayClick() {
    player_->PlayClick();
}
void TVexo_Main::StopClick() {
    player_->StopClick();
}
void TVexo_Main::load_panelTimer() {
    stage_->uncover();
}
bool TVexo_Main::WebBrowser1BeforeNavigate2(const QString &url) {
    return player_->WebBrowser1BeforeNavigate2(url, true);
}
bool TVexo_Main::WebBrowser2BeforeNavigate2(const QString &url) const {
    return chat_->WebBrowser2BeforeNavigate2(url);
}
bool TVexo_Main::WebBrowser1DragOver() {
    return player_->WebBrowser1DragOver();
}
void TVexo_Main::ShowChat1Click() {
    chat_->ShowChat1Click();
}

void TVexo_Main::ShowHide1Click() {
    layout_->ShowHide1Click();
}
void TVexo_Main::ListonLeftSide1Click() {
    layout_->ListonLeftSide1Click();
}
void TVexo_Main::Panel6Resize() {
    stage_->placeOnCover();
}
void TVexo_Main::setListPanelWidth(int width) {
    layout_->setListPanelWidth(width);
}
void TVexo_Main::applyTopMost(bool on) {
    Korvel_AppSettings1.SetTopMost(on);
}

void TVexo_Main::veetle_categ_comboChange() {
    veetleList_->veetle_categ_comboChange();
}
void TVexo_Main::veetle_sort_comboChange() {
    veetleList_->veetle_sort_comboChange();
}
void TVexo_Main::TabSheet2Show() {
    veetleList_->TabSheet2Show();
}
void TVexo_Main::chlist_veetleDblClick() {
    veetlePlayer_->chlist_veetleDblClick();
}
void TVexo_Main::timer_veetleTimer() {
    veetlePlayer_->timer_veetleTimer();
}

void TVexo_Main::ShowJustinTopChannels() {
    promo_->ShowJustinTopChannels();
}
void TVexo_Main::ShowVeetleTopChannels() {
    promo_->ShowVeetleTopChannels();
}
void TVexo_Main::ReloadAdPanel(bool veetle) {
    promo_->ReloadAdPanel(veetle);
}
void TVexo_Main::JvImage5Click() {
    promo_->JvImage5Click();
}
void TVexo_Main::VisitWebsite2Click() {
    promo_->VisitWebsite2Click();
}
void TVexo_Main::Button5Click() {
    promo_->Button5Click();
}

void TVexo_Main::LoadFavorites() {
    favorites_->LoadFavorites();
}
void TVexo_Main::MenuItem39Click() {
    favorites_->MenuItem39Click();
}
void TVexo_Main::RemovefromFavorites1Click() {
    favorites_->RemovefromFavorites1Click();
}
void TVexo_Main::MenuItem8Click() {
    favorites_->MenuItem8Click();
}
void TVexo_Main::ListadePrograme1Click() {
    favorites_->ListadePrograme1Click();
}
void TVexo_Main::PopupMenu3Popup() {
    favorites_->PopupMenu3Popup();
}

void TVexo_Main::Addnewchannel1Click() {
    favorites_->Addnewchannel1Click();
}
void TVexo_Main::Editchannel1Click() {
    favorites_->Editchannel1Click();
}
void TVexo_Main::Search1Click() {
    favorites_->Search1Click();
}

void TVexo_Main::CompactMode1Click() {
    display_->CompactMode1Click();
}
void TVexo_Main::settings_buttonClick() {
    display_->settings_buttonClick();
}
bool TVexo_Main::CoolTrayIcon1Startup(bool silent) {
    return tray_->CoolTrayIcon1Startup(silent);
}
void TVexo_Main::ShowKorvelOnline1Click() {
    tray_->ShowKorvelOnline1Click();
}
void TVexo_Main::MenuItem50Click() {
    tray_->MenuItem50Click();
}
void TVexo_Main::setSettingsDialogObserver(std::function<void(QDialog *)> observer) {
    appearance_->setDialogObserver(std::move(observer));
}
