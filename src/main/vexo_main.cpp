#include "main/vexo_main.h"

#include "core/version.h"
#include "main/main_window_stores.h"
#include "main/vexo_application.h"

#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/errors.h"
#include "core/log.h"
#include "core/system_description.h"
#include "favorites/favorites_room.h"
#include "justin/justin_list_room.h"
#include "player/chat_panel.h"
#include "player/drag_watch.h"
#include "player/player_room.h"
#include "player/player_stage.h"
#include "player/vexo_web_page.h"
#include "promo/promo_room.h"
#include "shell/after_first_paint.h"
#include "shell/app_icon.h"
#include "shell/appearance_room.h"
#include "shell/display_room.h"
#include "shell/edge_splitter.h"
#include "shell/focus_ring.h"
#include "shell/full_screen.h"
#include "shell/language.h"
#include "shell/language_window.h"
#include "shell/layout_room.h"
#include "shell/skin_engine.h"
#include "shell/tray_room.h"
#include "veetle/channel_list_view.h"
#include "veetle/veetle_list_room.h"
#include "veetle/veetle_player_room.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
const char kTitle[] = "Tamsel Vexo Player";
} // namespace

TVexo_Main::TVexo_Main(ConfigStore &config, const AddressTable &addresses, QWidget *parent)
    : QWidget(parent), config_(config), addresses_(addresses) {
    setObjectName(QStringLiteral("Vexo_Main"));
    // Skins give the window its background.
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(QLatin1String(kTitle));
    state_.ShareText =
        QStringLiteral("Watching Justin.tv and Veetle HD channels with Vexo Player ") +
        addresses_.ProductHomeUrl();
    ConfigureLangIni(Lang_ini);
    ConfigureFavIni(fav_inifile);
    ConfigureMainWindowDataStore(Korvel_DataStore1);
    Korvel_AppSettings1.setObjectName(QStringLiteral("Korvel_AppSettings1"));
    Korvel_AppSettings1.FormStore().SetStoreKey(QStringLiteral("VideoWindow"));
    Korvel_AppSettings1.FormStore().SetSize(true);
    Korvel_AppSettings1.FormStore().SetLocation(true);
    Korvel_AppSettings1.FormStore().SetState(true);
    Korvel_AppSettings1.FormStore().SetVisible(true);
    Korvel_AppSettings1.FormStore().SetStore(&Korvel_DataStore1);
    Korvel_AppSettings1.OnSysMinimize = [this](TKorvel_AppSettings *) {
        Korvel_AppSettings1SysMinimize();
    };
    InstallTranslationSource(&Lang_ini, [this] { return state_.CurrentLanguage; });
    // Widgets made under the skin's sheet need no second styling before the
    // window first shows.
    earlySkin_ = config_.ReadInteger(ConfigKeys::UsedSkin, 4);
    // (The appearance room does not exist yet: the engine is asked directly.)
    if (earlySkin_ >= 0 && SkinEngine::instance().LoadSkin(earlySkin_))
        SkinEngine::instance().SetActive(true);
    else
        earlySkin_ = -1;
    setupUi(this);

    layout_ = new LayoutRoom({this, Panel3, Chat_panel, display_panel, Panel2, Wait_Panel,
                              Wait_Panel3, JvxSplitter1, JvxSplitter2, hidelist, ShowHide1},
                             state_, config_, this);
    stage_ = new PlayerStage({display_panel, WebBrowser1, Panel6, Wait_Panel2, JvLabel5, JvImage5,
                              AdPanel, AdBrowser, load_panel},
                             config_, this);
    display_ = new DisplayRoom({this, Panel2, Panel3, display_panel, Label1, FullMode1,
                                CompactMode1, VFrame1, AlwaysonTop1, PopupMenu1, MenuItem21,
                                MenuItem22, settings_button, ListadePrograme1},
                               state_, config_, this);
    tray_ = new TrayRoom({this, PopupMenu2, ShowKorvelOnline1}, config_, addresses_, this);
    appearance_ = new AppearanceRoom(
        {this,
         {Default1, CoolSkin1, LightWhite1, Longhorn1, Vista1, LightGreen1, LightSilver1},
         NoSkin1,
         MenuItem19,
         AlwaysonTop1},
        state_, config_, this);
    setWindowIcon(VexoAppIcon());
    justin_ = new JustinListRoom({ComboBox1, ComboBox2, chlist, Wait_Panel}, state_, config_,
                                 addresses_, IdHTTP1, this);
    chat_ = new ChatPanel({this, Chat_panel, Label4, WebBrowser2, Button4, ShowChat1, JvxSplitter2},
                          state_, config_, addresses_, this);
    player_ =
        new PlayerRoom({this, stage_, chlist, PageControl1, TabSheet1, Label4, Button4, ShowChat1},
                       state_, config_, addresses_, this);
    veetleList_ = new VeetleListRoom({veetle_categ_combo, veetle_sort_combo, veetle_hd_checkbox,
                                      chlist_veetle, Wait_Panel3, timer_veetle_load, TabSheet2},
                                     state_, config_, addresses_, IdHTTP2, this);
    veetlePlayer_ = new VeetlePlayerRoom(
        {this, stage_, Button4, ShowChat1, chlist_veetle, veetle_hd_checkbox, timer_veetle}, state_,
        config_, addresses_, IdHTTP2, this);
    promo_ =
        new PromoRoom({this, stage_, AdPanelTimer, chlist, chlist_veetle, PageControl1, TabSheet2},
                      state_, config_, addresses_, this);
    fullScreen_ = new PictureFullScreen(
        {this, WebBrowser1, {Panel3, JvxSplitter1, Chat_panel, JvxSplitter2, Panel2}}, this);
    connect(FullScreen1, &QAction::triggered, fullScreen_, &PictureFullScreen::toggle);
    favorites_ =
        new FavoritesRoom({chlist, Label3, ComboBox1, Panel8, Wait_Panel, PopupMenu4,
                           ListadePrograme1, MenuItem39, RemovefromFavorites1, Editchannel1},
                          state_, fav_inifile, addresses_, this);
    // The ad strip is nothing to type into; the two pages that are show
    // where the keys go.
    AdBrowser->setFocusPolicy(Qt::NoFocus);
    new FocusRing(WebBrowser1);
    new FocusRing(WebBrowser2);
    // A view takes the keys through an inner widget that it makes anew with
    // a page now and then; the way through the window follows.
    for (QWebEngineView *view : {WebBrowser1, WebBrowser2})
        connect(view, &QWebEngineView::loadFinished, layout_, &LayoutRoom::orderTabChain);
    connectHandlers();
    // The design is complete: the component restores the placement.
    Korvel_AppSettings1.Loaded();
    FormCreate();
    setupDesktop();
}

TVexo_Main::~TVexo_Main() {
    // The icon lets go of its menu before the menu goes.
    tray_->CoolTrayIcon1->setContextMenu(nullptr);
    tray_->CoolTrayIcon1->hide();
    FormDestroy();
    RemoveTranslationSource(&Lang_ini);
}

void TVexo_Main::connectHandlers() {
    // Anywhere in the player area, the pictures' views and the ad strip
    // included (the pages themselves show no menu of their own), and on the
    // button bar: the player's menu.
    for (QWidget *w : {static_cast<QWidget *>(display_panel), static_cast<QWidget *>(Panel6),
                       static_cast<QWidget *>(Panel2), static_cast<QWidget *>(WebBrowser1),
                       static_cast<QWidget *>(AdBrowser)})
        w->setContextMenuPolicy(Qt::CustomContextMenu);
    for (QWidget *w : {static_cast<QWidget *>(display_panel), static_cast<QWidget *>(Panel6),
                       static_cast<QWidget *>(Panel2), static_cast<QWidget *>(WebBrowser1),
                       static_cast<QWidget *>(AdBrowser)})
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { PopupMenu1->popup(w->mapToGlobal(pos)); });
    chlist->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(chlist, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu3->popup(chlist->mapToGlobal(pos)); });
    chlist_veetle->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(chlist_veetle, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu5->popup(chlist_veetle->mapToGlobal(pos)); });
    for (QWidget *w : {static_cast<QWidget *>(Label3), static_cast<QWidget *>(SpeedButton2)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { PopupMenu4->popup(w->mapToGlobal(pos)); });
    }

    // The handlers by the product's names; rooms talk to each other only
    // through these connections.
    connect(SpeedButton1, &QToolButton::clicked, this, &TVexo_Main::ShowHide1Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TVexo_Main::ShowHide1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TVexo_Main::ShowChat1Click);
    connect(ListonLeftSide1, &QAction::triggered, this, &TVexo_Main::ListonLeftSide1Click);
    connect(ListonRightSide1, &QAction::triggered, this, &TVexo_Main::ListonRightSide1Click);
    connect(MenuItem22, &QAction::triggered, this, &QWidget::close);
    connect(MenuItem51, &QAction::triggered, this, &QWidget::close);
    connect(Timer_play, &QTimer::timeout, this, &TVexo_Main::Timer_playTimer);

    connect(chlist, &QListWidget::itemDoubleClicked, this, &TVexo_Main::chlistDblClick);
    chlist->installEventFilter(this);
    for (QPushButton *b : {Play})
        connect(b, &QPushButton::clicked, this, &TVexo_Main::PlayClick);
    for (QAction *a : {MenuItem1, MenuItem4v})
        connect(a, &QAction::triggered, this, &TVexo_Main::PlayClick);
    connect(Stop, &QPushButton::clicked, this, &TVexo_Main::StopClick);
    for (QAction *a : {MenuItem2, MenuItem5v})
        connect(a, &QAction::triggered, this, &TVexo_Main::StopClick);

    connect(justin_, &JustinListRoom::restyleRequested, this, [this] {
        try {
            SkinRestyle();
        } catch (const VexoError &) {
        }
    });
    connect(justin_, &JustinListRoom::topChannelsRequested, this,
            &TVexo_Main::ShowJustinTopChannels);
    // Ctrl+Z works wherever the focus is in the window.
    addAction(ShowChat1);
    // The chat view moves the window like the player view does.
    WatchDrags(WebBrowser2, player_, [this] { player_->WebBrowser1DragOver(); });
    connect(player_, &PlayerRoom::justinChannelStarted, chat_, &ChatPanel::channelStarted);
    connect(player_, &PlayerRoom::veetlePlayRequested, this, &TVexo_Main::chlist_veetleDblClick);
    connect(player_, &PlayerRoom::veetleLinkFollowed, veetlePlayer_, &VeetlePlayerRoom::followLink);

    connect(veetleList_, &VeetleListRoom::topChannelsRequested, this,
            &TVexo_Main::ShowVeetleTopChannels);
    connect(veetleList_, &VeetleListRoom::troubleshootingRequested, this,
            &TVexo_Main::Button6Click);

    connect(SpeedButton2, &QToolButton::clicked, this, &TVexo_Main::Panel1Click);
    Panel1->installEventFilter(this);
    Label3->installEventFilter(this);
    // What the Justin.tv page holds comes forward with it, its tab shown from
    // then on: asked for, the favorites and that list must be seen.
    for (QAction *a : {MenuItem8, MenuItem6, ListadePrograme1, Addnewchannel1, Addnewchannel2,
                       Addnewschannel1, Editchannel1})
        connect(a, &QAction::triggered, this, &TVexo_Main::showJustinPage);
    connect(favorites_, &FavoritesRoom::justinPageWanted, this, &TVexo_Main::showJustinPage);
    connect(MenuItem8, &QAction::triggered, this, &TVexo_Main::MenuItem8Click);
    connect(MenuItem6, &QAction::triggered, this, &TVexo_Main::MenuItem6Click);
    connect(ListadePrograme1, &QAction::triggered, this, &TVexo_Main::ListadePrograme1Click);
    connect(MenuItem39, &QAction::triggered, this, &TVexo_Main::MenuItem39Click);
    connect(RemovefromFavorites1, &QAction::triggered, this,
            &TVexo_Main::RemovefromFavorites1Click);
    for (QAction *a : {Addnewchannel1, Addnewchannel2, Addnewschannel1})
        connect(a, &QAction::triggered, this, &TVexo_Main::Addnewchannel1Click);
    connect(Editchannel1, &QAction::triggered, this, &TVexo_Main::Editchannel1Click);
    connect(Search1, &QAction::triggered, this, &TVexo_Main::Search1Click);
    connect(favorites_, &FavoritesRoom::searchResultPlayRequested, player_,
            &PlayerRoom::PlaySearchResult);
    connect(PopupMenu3, &QMenu::aboutToShow, this, &TVexo_Main::PopupMenu3Popup);
    connect(PopupMenu5, &QMenu::aboutToShow, this, &TVexo_Main::PopupMenu3Popup);
    connect(favorites_, &FavoritesRoom::topChannelsRequested, this,
            &TVexo_Main::ShowJustinTopChannels);
    connect(favorites_, &FavoritesRoom::fullListRequested, this, &TVexo_Main::ComboBox1Change);
    // Once the view has been switched, the view shown is the one to store.
    connect(favorites_, &FavoritesRoom::viewSwitched, this,
            [this] { favoritesViewNotRestored_ = false; });

    connect(FullMode2, &QAction::triggered, this, &TVexo_Main::FullMode1Click);
    connect(N320x2401, &QAction::triggered, this, &TVexo_Main::N320x2401Click);
    connect(N384x1, &QAction::triggered, this, &TVexo_Main::N384x1Click);
    connect(N640x4801, &QAction::triggered, this, &TVexo_Main::N640x4801Click);
    connect(N768x5681, &QAction::triggered, this, &TVexo_Main::N768x5681Click);
    connect(display_, &DisplayRoom::skinRefreshRequested, this, [this] {
        try {
            SkinRestyle();
        } catch (const VexoError &) {
        }
    });
    connect(display_, &DisplayRoom::topMostRequested, this, &TVexo_Main::applyTopMost);
    connect(display_, &DisplayRoom::listToggleRequested, this, &TVexo_Main::ShowHide1Click);
    connect(display_, &DisplayRoom::chatToggleRequested, this, &TVexo_Main::ShowChat1Click);
    connect(display_, &DisplayRoom::searchRequested, this, &TVexo_Main::Search1Click);
    connect(MenuItem19, &QAction::triggered, this, &TVexo_Main::MenuItem19Click);
    connect(appearance_, &AppearanceRoom::listSideChosen, this, [this](int side) {
        if (side == 1)
            ListonLeftSide1Click();
        else
            ListonRightSide1Click();
    });
    connect(appearance_, &AppearanceRoom::languageChosen, this, [this](const QString &language) {
        LoadLanguage(this, QStringLiteral("TVWindow"), language);
    });
    connect(appearance_, &AppearanceRoom::settingsClosed, this, &TVexo_Main::settingsApplied);
    connect(ShowKorvelOnline1, &QAction::triggered, this, &TVexo_Main::ShowKorvelOnline1Click);
    for (QAction *a : {MenuItem21, MenuItem50})
        connect(a, &QAction::triggered, this, &TVexo_Main::MenuItem50Click);
    for (QAction *a : {MenuItem20, MenuItem47})
        connect(a, &QAction::triggered, this, &TVexo_Main::MenuItem20Click);
    // Shortcuts that belong to menu entries alone work wherever the focus is.
    // ("F" goes through the display room, which leaves typing in pages alone.)
    addAction(MenuItem19);

    connect(TopChannels, &QPushButton::clicked, this, &TVexo_Main::TopChannelsClick);
    connect(ShowTopChannels1, &QAction::triggered, this, &TVexo_Main::TopChannelsClick);
    connect(FlatSpeedButton2, &QToolButton::clicked, this, &TVexo_Main::FlatSpeedButton2Click);
    connect(FlatSpeedButton1, &QToolButton::clicked, this, &TVexo_Main::FlatSpeedButton1Click);
    connect(FlatSpeedButton3, &QToolButton::clicked, this, &TVexo_Main::FlatSpeedButton3Click);
    connect(FlatSpeedButton4, &QToolButton::clicked, this, &TVexo_Main::FlatSpeedButton4Click);
    connect(Button6, &QPushButton::clicked, this, &TVexo_Main::Button6Click);
    connect(roubleshooting1, &QAction::triggered, this, &TVexo_Main::Button6Click);
    connect(VisitWebsite2, &QAction::triggered, this, &TVexo_Main::VisitWebsite2Click);
    connect(Button5, &QPushButton::clicked, this, &TVexo_Main::Button5Click);
    connect(player_, &PlayerRoom::justinTopPageRequested, this, &TVexo_Main::OpenJustinTopPage);
    connect(player_, &PlayerRoom::veetleTopPageRequested, this, &TVexo_Main::OpenVeetleTopPage);
    connect(player_, &PlayerRoom::adReloadRequested, this, &TVexo_Main::ReloadAdPanel);
    connect(player_, &PlayerRoom::adLinkFollowed, promo_, &PromoRoom::followAdLink);
    connect(player_, &PlayerRoom::veetleViewPageLoaded, veetlePlayer_,
            &VeetlePlayerRoom::viewPageLoaded);
    connect(player_, &PlayerRoom::pageFailed, veetlePlayer_, &VeetlePlayerRoom::viewPageGivenUp);
}

// ---------------------------------------------------------------- lifecycle

void TVexo_Main::FormCreate() {
    // 1-2: Qt's random generator is seeded by the system; the store never
    // reloads or writes by itself.
    SetLogEnabled(config_.ReadBoolean(ConfigKeys::LogFile, false));

    AdPanel->hide();
    static_cast<VexoWebPage *>(AdBrowser->page())->setSilent(true);
    // Its renderer starts once the window is on the screen, not before.
    RunAfterFirstPaint(this, [this] {
        if (AdBrowser->url().isEmpty())
            AdBrowser->setUrl(QUrl(addresses_.AdPageUrl()));
    });

    WriteLog(QStringLiteral("--- Tamsel Vexo Player - version " VEXO_VERSION " ---"));
    WriteLog(QStringLiteral("--- Checking System ... ---"));
    try {
        WriteLog(QStringLiteral("--- Operating System Found :  Windows ") +
                 GetWindowsVersionText());
    } catch (const VexoError &) {
    }

    if (config_.ReadBoolean(ConfigKeys::Size, true)) {
        resize(735, 550);
        config_.WriteBoolean(ConfigKeys::Size, false);
        firstRunSize_ = true;
    }

    const int skin = config_.ReadInteger(ConfigKeys::UsedSkin, 4);
    if (skin > 6 || skin < -1)
        config_.WriteInteger(ConfigKeys::UsedSkin, 4);

    state_.StartingUp = true;
    state_.SkinsEnabled = true;

    state_.CurrentLanguage = config_.ReadString(ConfigKeys::Language, QStringLiteral("English"));
    LoadLanguage(this, QStringLiteral("TVWindow"), state_.CurrentLanguage);

    Label3->setText(Translate(QStringLiteral("Channels List")));

    for (QComboBox *box : {ComboBox1, ComboBox2}) {
        const int keep = box->currentIndex();
        for (int i = 0; i < box->count(); ++i)
            box->setItemText(i, Translate(box->itemText(i)));
        box->setCurrentIndex(keep);
    }

    ComboBox1->setCurrentIndex(config_.ReadInteger(ConfigKeys::CategoryIndex, 0));
    ComboBox2->setCurrentIndex(config_.ReadInteger(ConfigKeys::LanguageIndex, 0));
    ComboBox2Change();

    veetle_categ_combo->setCurrentIndex(config_.ReadInteger(ConfigKeys::CategoryIndexVeetle, 0));
    veetle_sort_combo->setCurrentIndex(config_.ReadInteger(ConfigKeys::SortIndexVeetle, 0));
    veetle_hd_checkbox->setChecked(config_.ReadBoolean(ConfigKeys::HDVeetle, true));

    state_.PreviewCategory = ComboBox1->currentText();

    const int usedSkin = config_.ReadInteger(ConfigKeys::UsedSkin, 4);
    if (usedSkin < 0) {
        SetSkinEngineActive(false);
        state_.SkinsEnabled = false;
    } else {
        LoadSkin(usedSkin);
        SetSkinEngineActive(true);
    }

    WriteLog(QStringLiteral("Inf - Setting Display Mode ..."));
    applyStartupDisplayMode(config_.ReadInteger(ConfigKeys::DisplayMode, 0));
    if (state_.SkinsEnabled && usedSkin != earlySkin_)
        SkinRestyle();
    // The floating-point control word matters only to the Windows web view.
    WriteLog(QStringLiteral("Inf - Display Mode Set."));
}

void TVexo_Main::applyStartupDisplayMode(int mode) {
    switch (mode) {
    case 0:
        if (state_.SkinsEnabled)
            SetSkinEngineActive(true);
        FullMode1->setChecked(true);
        break;
    case 1:
        CompactMode1->setChecked(true);
        setMinimumSize(310, 275);
        // A thin border without the caption bar.
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
        Panel2->show();
        break;
    case 2:
        VFrame1->setChecked(true);
        setMinimumSize(240, 180);
        Panel2->hide();
        break;
    default:
        break;
    }
}

void TVexo_Main::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    FormShow();
}

void TVexo_Main::FormShow() {
    static_cast<VexoWebPage *>(WebBrowser1->page())->setSilent(true);
    VexoMainUi::paintBlack(display_panel);
    VexoMainUi::paintBlack(Panel6);
    WebBrowser1->page()->setBackgroundColor(Qt::black);
    if (state_.FirstShowDone)
        return;
    state_.FirstShowDone = true;
    state_.StartingUp = true;
    // The first size takes the room the captions need in the language and
    // skin chosen.
    fitCaptionsToLanguage(firstRunSize_);
    // Once laid out, the keys' way follows what the eye sees.
    QTimer::singleShot(0, layout_, &LayoutRoom::orderTabChain);

    JvxSplitter1->hide();
    Panel3->setVisible(config_.ReadBoolean(ConfigKeys::ShowChannelList, true));
    ShowHide1Click();
    if (config_.ReadInteger(ConfigKeys::AlignChannelList, 0) != 0)
        ListonLeftSide1Click();
    else
        ListonRightSide1Click();
    setListPanelWidth(config_.ReadInteger(ConfigKeys::ChannelListWidth, 190));

    JvxSplitter2->hide();
    Chat_panel->setVisible(config_.ReadBoolean(ConfigKeys::ShowChat, false));
    ShowChat1Click();
    setChatPanelWidth(config_.ReadInteger(ConfigKeys::ChatWidth, 200));

    state_.StartingUp = false;

    AlwaysonTop1->setChecked(config_.ReadBoolean(ConfigKeys::AlwaysOnTop, false));
    applyTopMost(AlwaysonTop1->isChecked());

    if (config_.ReadBoolean(ConfigKeys::FavoritesMode, false)) {
        try {
            MenuItem8Click();
        } catch (const VexoError &) {
        }
        favoritesViewNotRestored_ = !state_.FavoritesMode;
    }
    if (!Timer_play->isActive())
        Timer_play->start();
    QTimer::singleShot(0, layout_, &LayoutRoom::focusVisibleList);
}

void TVexo_Main::Timer_playTimer() {
    Timer_play->stop();
    ComboBox1Change();
}

void TVexo_Main::closeEvent(QCloseEvent *event) {
    FormClose();
    event->accept();
    emit windowClosed();
}

void TVexo_Main::FormClose() {
    if (closed_)
        return;
    closed_ = true;
    // A window that was never shown (a /SILENT start closed from the tray or
    // by a signal) still has its design widths and never restored the
    // favorites view; writing those would replace what the user had.
    if (state_.FirstShowDone) {
        config_.WriteInteger(ConfigKeys::ChannelListWidth, Panel3->width());
        config_.WriteInteger(ConfigKeys::ChatWidth, Chat_panel->width());
        if (!favoritesViewNotRestored_)
            config_.WriteBoolean(ConfigKeys::FavoritesMode, state_.FavoritesMode);
    }
    config_.Flush();
    // The Veetle listing cache and the host handler are released with the
    // window's members.
}

void TVexo_Main::FormDestroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    // Nothing to restore: no floating-point control word was changed.
}

bool TVexo_Main::eventFilter(QObject *watched, QEvent *event) {
    // A click on the list's header bar or its title opens the view menu.
    if ((watched == Panel1 || watched == Label3) && event->type() == QEvent::MouseButtonRelease)
        Panel1Click();
    // Enter on a line of the list plays it, as a double-click does.
    if (watched == chlist && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && chlist->currentRow() >= 0) {
            chlistDblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- tray

void TVexo_Main::Korvel_AppSettings1SysMinimize() {
    tray_->Korvel_AppSettings1SysMinimize();
}

// ---------------------------------------------------------------- settings and skins

void TVexo_Main::MenuItem19Click() {
    appearance_->openSettings(settingsDialogObserver);
}

void TVexo_Main::settingsApplied() {
    // Always on top follows the menu's check mark once the dialog is gone.
    applyTopMost(AlwaysonTop1->isChecked());
    // Another language or skin may want more room for the captions.
    fitCaptionsToLanguage(true);
    // What the user just chose goes to disk now, while they are here to hear
    // that it could not (a full disk), not silently at the end of the run.
    QString failure;
    if (!config_.Flush(&failure) && !failure.isEmpty())
        VexoApplication::presentError(
            Translate(QStringLiteral("The settings could not be saved.")) + QLatin1Char('\n') +
            failure);
}

void TVexo_Main::fitCaptionsToLanguage(bool widenWindow) {
    // The list panel as wide as its rows need: a caption and a drop-down
    // showing its longest entry, on either page.
    const int chrome = Panel5->width() > 0 ? Panel3->width() - Panel5->width() : 12;
    int rows = 0;
    for (QWidget *row : {Panel1, Panel4, Panel5, Panel8})
        rows = std::max(rows, row->sizeHint().width());
    layout_->setListMinimumWidth(rows + chrome);
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabToolTip(i, PageControl1->tabText(i));
    // The list's waiting boxes as wide as their lines.
    for (QFrame *box : {Wait_Panel, Wait_Panel3})
        box->setFixedSize(box->sizeHint().expandedTo(QSize(150, 56)));
    // Every drop-down's open list shows its entries whole.
    for (QComboBox *box : findChildren<QComboBox *>())
        box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) +
                                     2 * box->view()->frameWidth() +
                                     style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    if (!widenWindow || isMaximized() || isFullScreen() || Panel2->isHidden())
        return;
    // The bar's captions elide in a narrower window the user chose, not in
    // the one the player chose for them.
    const int needed = Panel2->layout()->sizeHint().width();
    if (width() < needed)
        resize(needed, height());
}

void TVexo_Main::showJustinPage() {
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet1), true);
    PageControl1->setCurrentWidget(TabSheet1);
}

void TVexo_Main::SkinRestyle() {
    appearance_->restyle();
}
void TVexo_Main::LoadSkin(int index) {
    appearance_->wearSkin(index);
}
void TVexo_Main::SetSkinEngineActive(bool active) {
    appearance_->setSkinsOn(active);
}
void TVexo_Main::chooseSkinFromMenu(int index) {
    appearance_->chooseSkin(index);
}
