// The window's rooms: each is made with the controls it alone drives and
// wires them itself; here the rooms are made and connected to each other.
#include "main/vexo_main.h"

#include "favorites/favorites_menus.h"
#include "favorites/favorites_room.h"
#include "justin/justin_list_page.h"
#include "justin/justin_list_room.h"
#include "player/chat_column.h"
#include "player/chat_panel.h"
#include "player/player_area.h"
#include "player/player_room.h"
#include "player/player_stage.h"
#include "promo/promo_room.h"
#include "ui/app_icon.h"
#include "ui/channel_lines.h"
#include "ui/edge_splitter.h"
#include "ui/language_window.h"
#include "ui/line_logos.h"
#include "ui/list_pages.h"
#include "ui/list_panel.h"
#include "veetle/veetle_list_menu.h"
#include "veetle/veetle_list_page.h"
#include "veetle/veetle_list_room.h"
#include "veetle/veetle_player_room.h"
#include "window/appearance_room.h"
#include "window/button_bar.h"
#include "window/desktop_room.h"
#include "window/display_room.h"
#include "window/full_screen.h"
#include "window/layout_room.h"
#include "window/recent_room.h"
#include "window/sound_room.h"
#include "window/tray_menu.h"
#include "window/tray_room.h"
#include "window/window_caption.h"
#include "window/window_menu.h"

#include <QAction>
#include <QTimer>
#include <QToolButton>

namespace {
// A page of the player view that has not loaded by then shows our failure
// page: the cover would otherwise say "Please wait..." for as long as a
// server cares to drip its bytes.
constexpr int kPageDeadlineMs = 20000;
} // namespace

void TVexo_Main::createRooms() {
    listPages_ = new ListPages(listPanel_->tabs(), justinPage_, veetlePage_, this);
    const WindowMenu &menu = *windowMenu_;
    layout_ =
        new LayoutRoom({this, listPanel_, chatColumn_, playerArea_, buttonBar_,
                        buttonBar_->listToggle(), menu.toggleList(), justinPage_->closeButton(),
                        veetlePage_->closeButton(), menu.listLeft(), menu.listRight(), listPages_},
                       state_, config_, this);
    stage_ = new PlayerStage(playerArea_->stageWidgets(), config_, this);
    display_ =
        new DisplayRoom({this, &Korvel_AppSettings1, playerArea_->statusLabel(), menu.fullMode(),
                         menu.compactMode(), menu.frameMode(), menu.alwaysOnTop(), windowMenu_,
                         menu.minimize(), menu.closeWindow(), buttonBar_->settings(), menu.about(),
                         menu.keyList(), menu.size320x240(), menu.size384x288(), menu.size640x480(),
                         menu.size800x600(), [this] { return layout_->shownListWidth(); },
                         [this](const QObject *o) { return layout_->isBackground(o); }},
                        state_, config_, this);
    tray_ =
        new TrayRoom({this, trayMenu_, trayMenu_->showEntry(), trayMenu_->fullModeEntry(),
                      trayMenu_->aboutEntry(), trayMenu_->minimizeEntry(), trayMenu_->closeEntry()},
                     config_, addresses_, this);
    recent_ =
        new RecentRoom({{menu.recentlyWatched(), trayMenu_->recentlyWatched()}}, config_, this);
    const QList<QAction *> skins = menu.skins();
    appearance_ =
        new AppearanceRoom({this,
                            {skins[0], skins[1], skins[2], skins[3], skins[4], skins[5], skins[6]},
                            menu.noSkin(),
                            menu.settings()},
                           state_, config_, this);
    setWindowIcon(VexoAppIcon());
    justinLines_ = new ChannelLines(justinPage_->list(), this);
    veetleLines_ = new ChannelLines(veetlePage_->list(), this);
    justinLines_->setFilter(justinPage_->filterBox(), justinPage_->filterCount());
    veetleLines_->setFilter(veetlePage_->filterBox(), veetlePage_->filterCount());
    // The Veetle listing names each channel's logo; the Justin.tv list has none.
    veetleLines_->setLogos(new LineLogos(this));
    justin_ = new JustinListRoom({justinPage_->categoryBox(), justinPage_->languageBox(),
                                  justinLines_, justinPage_->waitBox(), justinPage_->languageRow()},
                                 state_, config_, addresses_, IdHTTP1, this);
    chat_ = new ChatPanel({chatColumn_->caption(), chatColumn_->view(), buttonBar_->chatToggle(),
                           menu.toggleChat(), chatColumn_->closeButton()},
                          state_, config_, addresses_, this);
    player_ = new PlayerRoom({this,
                              stage_,
                              justinLines_,
                              listPages_,
                              buttonBar_->play(),
                              buttonBar_->stop(),
                              {justinListMenu_->play(), veetleListMenu_->play()},
                              {justinListMenu_->stop(), veetleListMenu_->stop()}},
                             state_, config_, addresses_, this);
    player_->setPageDeadline(kPageDeadlineMs);
    veetleList_ =
        new VeetleListRoom({this, veetlePage_->categoryBox(), veetlePage_->orderBox(),
                            veetlePage_->hdOnlyBox(), veetleLines_, veetlePage_->failureNotice(),
                            veetlePage_->waitBox(), listPages_, veetleListMenu_},
                           state_, config_, addresses_, IdHTTP2, this);
    veetlePlayer_ =
        new VeetlePlayerRoom({stage_, veetleLines_}, state_, config_, addresses_, IdHTTP2, this);
    const QList<QToolButton *> shares = playerArea_->shareButtons();
    promo_ = new PromoRoom({stage_, justinLines_, veetleLines_, listPages_,
                            buttonBar_->topChannels(), menu.topChannels(), shares[0], shares[1],
                            shares[2], shares[3], buttonBar_->troubleshooting(),
                            menu.troubleshooting(), menu.website(), buttonBar_->homePage()},
                           state_, config_, addresses_, this);
    sound_ =
        new SoundRoom({stage_, menu.mute(), menu.louder(), menu.quieter(), trayMenu_->muteEntry(),
                       trayMenu_->louderEntry(), trayMenu_->quieterEntry()},
                      config_, this);
    fullScreen_ = new PictureFullScreen(this, menu.fullScreen(), this);
    connect(stage_, &PlayerStage::pageFullScreenRequested, fullScreen_,
            &PictureFullScreen::pageRequest);
    connect(stage_, &PlayerStage::pictureDoubleClicked, fullScreen_, &PictureFullScreen::toggle);
    connect(fullScreen_, &PictureFullScreen::pageFullScreenEnded, stage_,
            &PlayerStage::endPageFullScreen);
    connect(fullScreen_, &PictureFullScreen::surroundingsHidden, layout_,
            &LayoutRoom::hideSurroundings);
    connect(fullScreen_, &PictureFullScreen::surroundingsRestored, layout_,
            &LayoutRoom::restoreSurroundings);
    favorites_ = new FavoritesRoom(
        {this,
         justinLines_,
         justinPage_->title(),
         [this] { return justin_->categoryName(); },
         listViewMenu_,
         menu.favorites(),
         justinListMenu_->addToFavorites(),
         justinListMenu_->removeFromFavorites(),
         justinListMenu_->editChannel(),
         justinPage_->header(),
         justinPage_->viewMenuButton(),
         justinListMenu_,
         listViewMenu_->allChannels(),
         listViewMenu_->favoritesView(),
         {justinListMenu_->addChannel(), menu.addChannel(), listViewMenu_->addChannel()},
         menu.search()},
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

    // Ctrl+Z and the settings' Ctrl+S work wherever the focus is in the
    // window. ("F" goes through the display room, which leaves typing in
    // pages alone.)
    addAction(windowMenu_->toggleChat());
    addAction(windowMenu_->settings());
    // A view takes the keys through an inner widget that it makes anew with
    // a page now and then: the way through the window follows.
    connect(stage_, &PlayerStage::loadFinished, layout_, &LayoutRoom::orderTabChain);
    connect(chat_, &ChatPanel::loadFinished, layout_, &LayoutRoom::orderTabChain);
    // The chat view moves the window like the player view does.
    connect(chat_, &ChatPanel::viewDragged, player_, &PlayerRoom::moveWindowByDrag);

    connect(justin_, &JustinListRoom::restyleRequested, appearance_, &AppearanceRoom::restyle);
    // A list's start-up preview waits for no one: a link (or the channel a
    // start resumes) that plays once the lists are in takes the view instead.
    connect(justin_, &JustinListRoom::topChannelsRequested, promo_, [this] {
        if (!desktop_ || !desktop_->linkWaiting())
            promo_->showJustinTopChannels();
    });

    // The line that plays says so, in the list it came from only.
    const auto markPlaying = [this](ChannelLines *lines) {
        justinLines_->setPlayingKey(lines == justinLines_ ? state_.CurrentChannel : QString());
        veetleLines_->setPlayingKey(lines == veetleLines_ ? state_.CurrentChannel : QString());
    };
    connect(player_, &PlayerRoom::nowPlaying, this,
            [this, markPlaying] { markPlaying(justinLines_); });
    connect(veetlePlayer_, &VeetlePlayerRoom::nowPlaying, this,
            [this, markPlaying] { markPlaying(veetleLines_); });
    connect(player_, &PlayerRoom::playbackStopped, this, [markPlaying] { markPlaying(nullptr); });
    connect(promo_, &PromoRoom::playerViewTaken, this, [markPlaying] { markPlaying(nullptr); });
    connect(player_, &PlayerRoom::justinChannelStarted, chat_, &ChatPanel::channelStarted);
    connect(player_, &PlayerRoom::nowPlaying, recent_, &RecentRoom::justinStarted);
    connect(veetlePlayer_, &VeetlePlayerRoom::channelStarted, recent_, &RecentRoom::veetleStarted);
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

    connect(veetleList_, &VeetleListRoom::topChannelsRequested, promo_, [this] {
        if (!desktop_ || !desktop_->linkWaiting())
            promo_->showVeetleTopChannels();
    });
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
    connect(display_, &DisplayRoom::filterFocusRequested, this,
            [this] { (listPages_->justinInFront() ? justinLines_ : veetleLines_)->focusFilter(); });
    connect(display_, &DisplayRoom::minimizeRequested, tray_, &TrayRoom::minimizeToTray);
    connect(display_, &DisplayRoom::aboutRequested, tray_, &TrayRoom::showAbout);
    connect(display_, &DisplayRoom::favoritesViewRequested, favorites_,
            &FavoritesRoom::showFavoritesInSight);
    connect(tray_, &TrayRoom::fullModeRequested, display_, &DisplayRoom::fullMode);
    connect(display_, &DisplayRoom::soundKeyPressed, sound_, &SoundRoom::act);
    connect(stage_, &PlayerStage::pictureWheeled, sound_, &SoundRoom::wheel);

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
