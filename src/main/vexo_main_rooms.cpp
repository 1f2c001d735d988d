// The window's rooms: each is made with the controls it alone drives and
// wires them itself; here the rooms are made and connected to each other.
#include "main/vexo_main.h"

#include "favorites/favorites_room.h"
#include "justin/justin_list_room.h"
#include "player/chat_panel.h"
#include "player/player_room.h"
#include "player/player_stage.h"
#include "promo/promo_room.h"
#include "ui/app_icon.h"
#include "ui/channel_lines.h"
#include "ui/edge_splitter.h"
#include "ui/language_window.h"
#include "ui/list_pages.h"
#include "veetle/veetle_list_room.h"
#include "veetle/veetle_player_room.h"
#include "window/appearance_room.h"
#include "window/display_room.h"
#include "window/full_screen.h"
#include "window/layout_room.h"
#include "window/tray_room.h"
#include "window/window_caption.h"

#include <QAction>
#include <QTimer>

namespace {
// A page of the player view that has not loaded by then shows our failure
// page: the cover would otherwise say "Please wait..." for as long as a
// server cares to drip its bytes.
constexpr int kPageDeadlineMs = 20000;
} // namespace

void TVexo_Main::createRooms() {
    listPages_ = new ListPages(PageControl1, TabSheet1, TabSheet2, this);
    layout_ =
        new LayoutRoom({this, Panel3, Chat_panel, display_panel, Panel2, hidelist, ShowHide1,
                        SpeedButton1, SpeedButton5, ListonLeftSide1, ListonRightSide1, listPages_},
                       state_, config_, this);
    JvxSplitter1 = layout_->listSplitter();
    JvxSplitter2 = layout_->chatSplitter();
    stage_ = new PlayerStage(
        {WebBrowser1, Panel6, Wait_Panel2, JvLabel5, JvImage5, AdPanel, AdBrowser, load_panel},
        config_, this);
    display_ = new DisplayRoom({this, &Korvel_AppSettings1, Label1, FullMode1, CompactMode1,
                                VFrame1, AlwaysonTop1, PopupMenu1, MenuItem21, MenuItem22,
                                settings_button, MenuItem20, N320x2401, N384x1, N640x4801,
                                N768x5681, [this] { return layout_->shownListWidth(); },
                                [this](const QObject *o) { return layout_->isBackground(o); }},
                               state_, config_, this);
    tray_ = new TrayRoom(
        {this, PopupMenu2, ShowKorvelOnline1, FullMode2, MenuItem47, MenuItem50, MenuItem51},
        config_, addresses_, this);
    appearance_ = new AppearanceRoom(
        {this,
         {Default1, CoolSkin1, LightWhite1, Longhorn1, Vista1, LightGreen1, LightSilver1},
         NoSkin1,
         MenuItem19},
        state_, config_, this);
    setWindowIcon(VexoAppIcon());
    justinLines_ = new ChannelLines(chlist, this);
    veetleLines_ = new ChannelLines(chlist_veetle, this);
    justin_ = new JustinListRoom({ComboBox1, ComboBox2, justinLines_, Wait_Panel, Panel8}, state_,
                                 config_, addresses_, IdHTTP1, this);
    chat_ = new ChatPanel({Label4, WebBrowser2, Button4, ShowChat1, SpeedButton3}, state_, config_,
                          addresses_, this);
    player_ = new PlayerRoom({this,
                              stage_,
                              justinLines_,
                              listPages_,
                              Play,
                              Stop,
                              {MenuItem1, MenuItem4v},
                              {MenuItem2, MenuItem5v}},
                             state_, config_, addresses_, this);
    player_->setPageDeadline(kPageDeadlineMs);
    veetleList_ = new VeetleListRoom({this, veetle_categ_combo, veetle_sort_combo,
                                      veetle_hd_checkbox, veetleLines_, veetle_list_notice,
                                      Wait_Panel3, timer_veetle_load, listPages_, PopupMenu5},
                                     state_, config_, addresses_, IdHTTP2, this);
    veetlePlayer_ = new VeetlePlayerRoom({stage_, veetleLines_, timer_veetle}, state_, config_,
                                         addresses_, IdHTTP2, this);
    promo_ =
        new PromoRoom({stage_, AdPanelTimer, justinLines_, veetleLines_, listPages_, TopChannels,
                       ShowTopChannels1, FlatSpeedButton2, FlatSpeedButton1, FlatSpeedButton3,
                       FlatSpeedButton4, Button6, roubleshooting1, VisitWebsite2, Button5},
                      state_, config_, addresses_, this);
    fullScreen_ = new PictureFullScreen(this, FullScreen1, this);
    connect(stage_, &PlayerStage::pageFullScreenRequested, fullScreen_,
            &PictureFullScreen::pageRequest);
    connect(stage_, &PlayerStage::pictureDoubleClicked, fullScreen_, &PictureFullScreen::toggle);
    connect(fullScreen_, &PictureFullScreen::pageFullScreenEnded, stage_,
            &PlayerStage::endPageFullScreen);
    connect(fullScreen_, &PictureFullScreen::surroundingsHidden, layout_,
            &LayoutRoom::hideSurroundings);
    connect(fullScreen_, &PictureFullScreen::surroundingsRestored, layout_,
            &LayoutRoom::restoreSurroundings);
    favorites_ = new FavoritesRoom({this,
                                    justinLines_,
                                    Label3,
                                    [this] { return justin_->categoryName(); },
                                    PopupMenu4,
                                    ListadePrograme1,
                                    MenuItem39,
                                    RemovefromFavorites1,
                                    Editchannel1,
                                    Panel1,
                                    SpeedButton2,
                                    PopupMenu3,
                                    MenuItem6,
                                    MenuItem8,
                                    {Addnewchannel1, Addnewchannel2, Addnewschannel1},
                                    Search1},
                                   state_, fav_inifile, addresses_, config_, this);
}

void TVexo_Main::connectRooms() {
    // The caption says what the player view plays or shows. Connected first:
    // whoever else hears these signals finds the caption saying it already.
    connect(player_, &PlayerRoom::nowPlaying, caption_, &WindowCaption::showJustinChannel);
    connect(player_, &PlayerRoom::playbackStopped, caption_, &WindowCaption::showNothing);
    connect(veetlePlayer_, &VeetlePlayerRoom::nowPlaying, caption_,
            &WindowCaption::showVeetleChannel);
    connect(promo_, &PromoRoom::playerViewTaken, caption_, [this](PromoRoom::View view) {
        if (view == PromoRoom::View::Troubleshooting)
            caption_->showTroubleshooting();
        else
            caption_->showTopChannels(view == PromoRoom::View::VeetleTopChannels);
    });

    connect(Timer_play, &QTimer::timeout, this, &TVexo_Main::Timer_playTimer);
    // Ctrl+Z and the settings' Ctrl+S work wherever the focus is in the
    // window. ("F" goes through the display room, which leaves typing in
    // pages alone.)
    addAction(ShowChat1);
    addAction(MenuItem19);
    // A view takes the keys through an inner widget that it makes anew with
    // a page now and then: the way through the window follows.
    connect(stage_, &PlayerStage::loadFinished, layout_, &LayoutRoom::orderTabChain);
    connect(chat_, &ChatPanel::loadFinished, layout_, &LayoutRoom::orderTabChain);
    // The chat view moves the window like the player view does.
    connect(chat_, &ChatPanel::viewDragged, player_, &PlayerRoom::moveWindowByDrag);

    connect(justin_, &JustinListRoom::restyleRequested, appearance_, &AppearanceRoom::restyle);
    connect(justin_, &JustinListRoom::topChannelsRequested, promo_,
            &PromoRoom::showJustinTopChannels);

    connect(player_, &PlayerRoom::justinChannelStarted, chat_, &ChatPanel::channelStarted);
    connect(veetlePlayer_, &VeetlePlayerRoom::nowPlaying, chat_, &ChatPanel::channelWithoutChat);
    connect(player_, &PlayerRoom::veetlePlayRequested, veetlePlayer_,
            &VeetlePlayerRoom::playSelectedLine);
    connect(player_, &PlayerRoom::veetleLinkFollowed, veetlePlayer_, &VeetlePlayerRoom::followLink);
    connect(player_, &PlayerRoom::justinTopPageRequested, promo_, &PromoRoom::openJustinTopPage);
    connect(player_, &PlayerRoom::veetleTopPageRequested, promo_, &PromoRoom::openVeetleTopPage);
    connect(player_, &PlayerRoom::adReloadRequested, promo_, &PromoRoom::reloadAdStrip);
    connect(player_, &PlayerRoom::adLinkFollowed, promo_, &PromoRoom::followAdLink);
    connect(player_, &PlayerRoom::veetleViewPageLoaded, veetlePlayer_,
            &VeetlePlayerRoom::viewPageLoaded);
    for (auto left : {&PlayerRoom::pageFailed, &PlayerRoom::playbackStopped})
        connect(player_, left, veetlePlayer_, &VeetlePlayerRoom::viewPageGivenUp);
    connect(player_, &PlayerRoom::justinChannelStarted, veetlePlayer_,
            &VeetlePlayerRoom::viewPageGivenUp);
    connect(promo_, &PromoRoom::playerViewTaken, veetlePlayer_, &VeetlePlayerRoom::viewPageGivenUp);
    connect(stage_, &PlayerStage::menuWanted, display_, &DisplayRoom::showMenu);
    connect(layout_, &LayoutRoom::menuWanted, display_, &DisplayRoom::showMenu);
    connect(display_, &DisplayRoom::buttonBarWanted, layout_, &LayoutRoom::showButtonBar);
    connect(chat_, &ChatPanel::columnWanted, layout_, &LayoutRoom::showChatColumn);

    connect(veetleList_, &VeetleListRoom::topChannelsRequested, promo_,
            &PromoRoom::showVeetleTopChannels);
    connect(veetleList_, &VeetleListRoom::troubleshootingRequested, promo_,
            &PromoRoom::showTroubleshooting);

    connect(favorites_, &FavoritesRoom::justinPageWanted, this, &TVexo_Main::showJustinPage);
    connect(favorites_, &FavoritesRoom::searchResultPlayRequested, player_,
            &PlayerRoom::playSearchResult);
    connect(favorites_, &FavoritesRoom::stopRequested, player_, &PlayerRoom::stop);
    connect(favorites_, &FavoritesRoom::topChannelsRequested, promo_,
            &PromoRoom::showJustinTopChannels);
    connect(favorites_, &FavoritesRoom::fullListRequested, justin_,
            &JustinListRoom::loadSelectedCategory);
    connect(favorites_, &FavoritesRoom::viewSwitched, justin_, &JustinListRoom::followView);

    connect(display_, &DisplayRoom::skinRefreshRequested, appearance_, &AppearanceRoom::restyle);
    connect(display_, &DisplayRoom::listToggleRequested, layout_, &LayoutRoom::toggleList);
    connect(display_, &DisplayRoom::chatToggleRequested, chat_, &ChatPanel::toggle);
    connect(display_, &DisplayRoom::searchRequested, favorites_, &FavoritesRoom::search);
    connect(display_, &DisplayRoom::minimizeRequested, tray_, &TrayRoom::minimizeToTray);
    connect(display_, &DisplayRoom::aboutRequested, tray_, &TrayRoom::showAbout);
    connect(display_, &DisplayRoom::favoritesViewRequested, favorites_,
            &FavoritesRoom::showFavoritesInSight);
    connect(tray_, &TrayRoom::fullModeRequested, display_, &DisplayRoom::fullMode);

    connect(appearance_, &AppearanceRoom::listSideChosen, layout_, [this](int side) {
        if (side == 1)
            layout_->putListLeft();
        else
            layout_->putListRight();
    });
    connect(appearance_, &AppearanceRoom::languageChosen, this, &TVexo_Main::followLanguage);
    connect(appearance_, &AppearanceRoom::alwaysOnTopChecked, display_,
            &DisplayRoom::markAlwaysOnTop);
    connect(appearance_, &AppearanceRoom::settingsClosed, this, &TVexo_Main::settingsApplied);
}
