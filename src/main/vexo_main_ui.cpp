#include "main/vexo_main_ui.h"

#include "favorites/favorites_menus.h"
#include "justin/justin_list_page.h"
#include "player/chat_column.h"
#include "player/player_area.h"
#include "ui/channel_list_view.h"
#include "ui/control_maker.h"
#include "ui/list_panel.h"
#include "veetle/veetle_list_menu.h"
#include "veetle/veetle_list_page.h"
#include "window/button_bar.h"
#include "window/tray_menu.h"
#include "window/window_menu.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

void VexoMainUi::setupUi(QWidget *window) {
    window->setMinimumSize(305, 275);
    window->resize(766, 599);

    // Creation order = the language walk's order.
    ControlMaker m(window, uiComponents);
    buildPlayerArea(m);
    buildButtonBar(m);
    buildListPanel(m);
    buildJustinPage(m);
    buildVeetlePage(m);
    settleListPanel();
    buildChatPanel(m);
    buildWindowMenu(m);
    buildTrayMenu(m);
    buildListMenus(m);
    buildVeetleListMenu(m);
    // The window lists the timers after its rooms.
    buildTimers(window);

    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    outer->addLayout(columns, 1);
    outer->addWidget(Panel2);
}

void VexoMainUi::buildPlayerArea(ControlMaker &m) {
    playerArea = new PlayerArea(m, m.window());
    display_panel = playerArea;
    Label1 = playerArea->statusLabel();
    WebBrowser1 = playerArea->view();
    Panel6 = playerArea->cover();
    JvLabel2 = playerArea->coverTitle();
    JvImage5 = playerArea->likeImage();
    Wait_Panel2 = playerArea->waitBox();
    JvLabel4 = playerArea->waitHint();
    JvLabel5 = playerArea->waitText();
    JvAnimator1 = playerArea->busyBar();
    JvLabel11 = playerArea->shareTitle();
    const QList<QToolButton *> shares = playerArea->shareButtons();
    FlatSpeedButton2 = shares[0];
    FlatSpeedButton1 = shares[1];
    FlatSpeedButton3 = shares[2];
    FlatSpeedButton4 = shares[3];
    AdPanel = playerArea->adStrip();
    AdBrowser = playerArea->adView();
}

void VexoMainUi::buildButtonBar(ControlMaker &m) {
    buttonBar = new ButtonBar(m, m.window());
    Panel2 = buttonBar;
    hidelist = buttonBar->listToggle();
    settings_button = buttonBar->settings();
    Play = buttonBar->play();
    Stop = buttonBar->stop();
    Button4 = buttonBar->chatToggle();
    TopChannels = buttonBar->topChannels();
    Button5 = buttonBar->homePage();
    Button6 = buttonBar->troubleshooting();
}

void VexoMainUi::buildListPanel(ControlMaker &m) {
    listPanel = new ListPanel(m, m.window());
    Panel3 = listPanel;
    PageControl1 = listPanel->tabs();
}

void VexoMainUi::buildJustinPage(ControlMaker &m) {
    justinPage = new JustinListPage(m, listPanel);
    TabSheet1 = justinPage;
    Panel1 = justinPage->header();
    Label3 = justinPage->title();
    SpeedButton1 = justinPage->closeButton();
    SpeedButton2 = justinPage->viewMenuButton();
    ComboBox1 = justinPage->categoryBox();
    chlist = justinPage->list();
    Panel8 = justinPage->languageRow();
    Label2 = justinPage->languageLabel();
    ComboBox2 = justinPage->languageBox();
    Wait_Panel = justinPage->waitBox();
    JvLabel1 = justinPage->waitTitle();
    JvLabel3 = justinPage->waitText();
}

void VexoMainUi::buildVeetlePage(ControlMaker &m) {
    veetlePage = new VeetleListPage(m, listPanel);
    TabSheet2 = veetlePage;
    Panel4 = veetlePage->header();
    Label5 = veetlePage->title();
    veetle_categ_combo = veetlePage->categoryBox();
    Wait_Panel3 = veetlePage->waitBox();
    JvLabel6 = veetlePage->waitTitle();
    JvLabel7 = veetlePage->waitText();
    Panel5 = veetlePage->orderRow();
    Label6 = veetlePage->orderLabel();
    SpeedButton5 = veetlePage->closeButton();
    veetle_hd_checkbox = veetlePage->hdOnlyBox();
    veetle_sort_combo = veetlePage->orderBox();
    chlist_veetle = veetlePage->list();
    veetle_list_notice = veetlePage->failureNotice();
}

void VexoMainUi::settleListPanel() {
    listPanel->settle(justinPage, veetlePage);
}

void VexoMainUi::buildChatPanel(ControlMaker &m) {
    chatColumn = new ChatColumn(m, m.window(), kChatMinWidth);
    Chat_panel = chatColumn;
    Panel7 = chatColumn->header();
    Label4 = chatColumn->caption();
    SpeedButton3 = chatColumn->closeButton();
    SpeedButton4 = chatColumn->reloadButton();
    WebBrowser2 = chatColumn->view();
}

void VexoMainUi::buildWindowMenu(ControlMaker &m) {
    windowMenu = new WindowMenu(m, m.window());
    const WindowMenu *w = windowMenu;
    PopupMenu1 = windowMenu;
    VisitWebsite2 = w->website();
    AlwaysonTop1 = w->alwaysOnTop();
    ShowHide1 = w->toggleList();
    ShowChat1 = w->toggleChat();
    ShowTopChannels1 = w->topChannels();
    ListonLeftSide1 = w->listLeft();
    ListonRightSide1 = w->listRight();
    VFrame1 = w->frameMode();
    CompactMode1 = w->compactMode();
    FullMode1 = w->fullMode();
    N768x5681 = w->size800x600();
    N640x4801 = w->size640x480();
    N384x1 = w->size384x288();
    N320x2401 = w->size320x240();
    FullScreen1 = w->fullScreen();
    Addnewchannel2 = w->addChannel();
    Search1 = w->search();
    ListadePrograme1 = w->favorites();
    MenuItem19 = w->settings();
    roubleshooting1 = w->troubleshooting();
    QAction *const *skin = w->skins().constData();
    Default1 = skin[0];
    CoolSkin1 = skin[1];
    LightWhite1 = skin[2];
    Longhorn1 = skin[3];
    Vista1 = skin[4];
    LightGreen1 = skin[5];
    LightSilver1 = skin[6];
    NoSkin1 = w->noSkin();
    MenuItem20 = w->about();
    MenuItem21 = w->minimize();
    MenuItem22 = w->closeWindow();
}

void VexoMainUi::buildTrayMenu(ControlMaker &m) {
    trayMenu = new TrayMenu(m, m.window());
    PopupMenu2 = trayMenu;
    ShowKorvelOnline1 = trayMenu->showEntry();
    FullMode2 = trayMenu->fullModeEntry();
    MenuItem47 = trayMenu->aboutEntry();
    MenuItem50 = trayMenu->minimizeEntry();
    MenuItem51 = trayMenu->closeEntry();
}

void VexoMainUi::buildListMenus(ControlMaker &m) {
    listViewMenu = new ListViewMenu(m);
    PopupMenu4 = listViewMenu;
    MenuItem6 = listViewMenu->allChannels();
    MenuItem8 = listViewMenu->favoritesView();
    Addnewschannel1 = listViewMenu->addChannel();

    justinListMenu = new JustinListMenu(m);
    PopupMenu3 = justinListMenu;
    MenuItem1 = justinListMenu->play();
    MenuItem2 = justinListMenu->stop();
    N3 = justinListMenu->lastChannelSeparator();
    MenuItem34 = justinListMenu->lastChannel();
    Addnewchannel1 = justinListMenu->addChannel();
    Editchannel1 = justinListMenu->editChannel();
    MenuItem39 = justinListMenu->addToFavorites();
    RemovefromFavorites1 = justinListMenu->removeFromFavorites();
}

void VexoMainUi::buildVeetleListMenu(ControlMaker &m) {
    veetleListMenu = new VeetleListMenu(m);
    PopupMenu5 = veetleListMenu;
    MenuItem4v = veetleListMenu->play();
    MenuItem5v = veetleListMenu->stop();
}

void VexoMainUi::buildTimers(QWidget *window) {
    // Beside each timer, the room that handles it.
    Timer_play = ControlMaker::timer(QStringLiteral("Timer_play"), 500, window); // JustinListRoom
    // VeetleListRoom
    timer_veetle_load = ControlMaker::timer(QStringLiteral("timer_veetle_load"), 500, window);
    load_panel = ControlMaker::timer(QStringLiteral("load_panel"), 6000, window); // PlayerStage
    // VeetlePlayerRoom
    timer_veetle = ControlMaker::timer(QStringLiteral("timer_veetle"), 3500, window);
    AdPanelTimer = ControlMaker::timer(QStringLiteral("AdPanelTimer"), 150, window); // PromoRoom
    // Enabled from creation: the first download starts 500 ms after the
    // event loop begins, once the window is on screen.
    Timer_play->start();
}
