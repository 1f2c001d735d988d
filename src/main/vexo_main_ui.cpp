#include "main/vexo_main_ui.h"

#include "favorites/favorites_menus.h"
#include "justin/justin_list_page.h"
#include "player/chat_column.h"
#include "player/player_area.h"
#include "ui/channel_list_view.h"
#include "ui/control_maker.h"
#include "ui/edge_splitter.h"
#include "ui/eliding_button.h"
#include "ui/list_panel.h"
#include "veetle/veetle_list_menu.h"
#include "veetle/veetle_list_page.h"

#include <QAction>
#include <QActionGroup>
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
    // Made last, so the splitters stack over the columns; the window lists
    // them and the timers after its rooms.
    buildTimers(window);
    buildSplitters(window);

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
    Panel2 = m.panel(QStringLiteral("Panel2"), m.window());
    Panel2->setFixedHeight(37);
    // A narrow window (a size entry, a small screen) elides the captions
    // rather than cutting them off; the whole caption is then the tooltip.
    auto make_button = [this, &m](const char *name, const char *caption, bool visible) {
        QPushButton *b = m.make<ElidingButton>(QLatin1String(name), Panel2);
        b->setText(QLatin1String(caption));
        b->setVisible(visible);
        return b;
    };
    hidelist = make_button("hidelist", "Hide List", true);
    settings_button = make_button("settings_button", "Settings", true);
    Play = make_button("Play", "Play", true);
    Stop = make_button("Stop", "Stop", true);
    Button1 = make_button("Button1", "Button1", false);
    Button2 = make_button("Button2", "Button2", false);
    Button3 = make_button("Button3", "Button3", false);
    Button4 = make_button("Button4", "Show Chat", true);
    TopChannels = make_button("TopChannels", "Top Channels", true);
    Button5 = make_button("Button5", "Button5", false);
    Button6 = make_button("Button6", "Troubleshooting", true);
    static_cast<ElidingButton *>(hidelist)->setCaptionKeys({"Hide List", "Show List"});
    static_cast<ElidingButton *>(Button4)->setCaptionKeys({"Show Chat", "Hide Chat"});
    auto *lay = new QHBoxLayout(Panel2);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(4);
    // Left to right as the user sees them; the hidden ones sit at the end.
    for (QPushButton *b : {Play, Stop, settings_button, hidelist, Button4, TopChannels, Button6,
                           Button1, Button2, Button3, Button5})
        lay->addWidget(b);
    lay->addStretch();
    ElidingButton::compactRow(Panel2);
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
    PopupMenu1 = m.popupMenu(QStringLiteral("PopupMenu1"));
    VisitWebsite2 = m.action(PopupMenu1, "VisitWebsite2", "Visit Website", {}, false);
    AlwaysonTop1 = m.action(PopupMenu1, "AlwaysonTop1", "&Always on Top");
    AlwaysonTop1->setCheckable(true);
    ShowHide1 = m.action(PopupMenu1, "ShowHide1", "Show/Hide", QKeySequence("Ctrl+A"));
    ShowChat1 = m.action(PopupMenu1, "ShowChat1", "Show Chat", QKeySequence("Ctrl+Z"));
    ShowTopChannels1 = m.action(PopupMenu1, "ShowTopChannels1", "Top Channels");
    ChannelsList1 = m.submenu(PopupMenu1, "ChannelsList1", "Channels List", false);
    ListonLeftSide1 = m.action(ChannelsList1, "ListonLeftSide1", "List on Left Side");
    ListonRightSide1 = m.action(ChannelsList1, "ListonRightSide1", "List on Right Side");
    DisplayMode1 = m.submenu(PopupMenu1, "DisplayMode1", "Display Mode");
    VFrame1 = m.action(DisplayMode1, "VFrame1", "Frame Mode");
    CompactMode1 = m.action(DisplayMode1, "CompactMode1", "Compact Mode", {}, false);
    FullMode1 = m.action(DisplayMode1, "FullMode1", "Full Mode");
    auto *modes = new QActionGroup(m.window());
    for (QAction *a : {VFrame1, CompactMode1, FullMode1}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    Size1 = m.submenu(PopupMenu1, "Size1", "Window Size");
    N768x5681 = m.action(Size1, "N768x5681", "800x600", QKeySequence("Ctrl+4"));
    N640x4801 = m.action(Size1, "N640x4801", "640x480", QKeySequence("Ctrl+3"));
    N384x1 = m.action(Size1, "N384x1", "384x288", QKeySequence("Ctrl+2"));
    N320x2401 = m.action(Size1, "N320x2401", "320x240", QKeySequence("Ctrl+1"));
    FullScreen1 = m.action(PopupMenu1, "FullScreen1", "Full Screen", QKeySequence("F11"));
    m.separator(PopupMenu1, "N4");
    Addnewchannel2 = m.action(PopupMenu1, "Addnewchannel2", "Add New Channel");
    Search1 = m.action(PopupMenu1, "Search1", "Search", QKeySequence("S"));
    UltimulCanal1 = m.action(PopupMenu1, "UltimulCanal1", "&Last Channel", {}, false);
    ListadePrograme1 =
        m.action(PopupMenu1, "ListadePrograme1", "Favorite Channels", QKeySequence("F"));
    ListadePrograme1->setCheckable(true);
    m.separator(PopupMenu1, "N5");
    MenuItem19 = m.action(PopupMenu1, "MenuItem19", "Advanced Settings", QKeySequence("Ctrl+S"));
    roubleshooting1 = m.action(PopupMenu1, "roubleshooting1", "Troubleshooting");
    Skins1 = m.submenu(PopupMenu1, "Skins1", "Skins", false);
    Default1 = m.action(Skins1, "Default1", "Aqua");
    CoolSkin1 = m.action(Skins1, "CoolSkin1", "Cool Skin");
    LightWhite1 = m.action(Skins1, "LightWhite1", "Light White");
    Longhorn1 = m.action(Skins1, "Longhorn1", "Longhorn Blue");
    Vista1 = m.action(Skins1, "Vista1", "Vista XP");
    LightGreen1 = m.action(Skins1, "LightGreen1", "Light Green");
    LightSilver1 = m.action(Skins1, "LightSilver1", "Light Silver");
    NoSkin1 = m.action(Skins1, "NoSkin1", "No Skin");
    m.separator(PopupMenu1, "N6");
    MenuItem20 = m.action(PopupMenu1, "MenuItem20", "&About ...");
    Help1 = m.action(PopupMenu1, "Help1", "Help", {}, false);
    MenuItem21 = m.action(PopupMenu1, "MenuItem21", "&Minimize");
    MenuItem22 = m.action(PopupMenu1, "MenuItem22", "Close");
}

void VexoMainUi::buildTrayMenu(ControlMaker &m) {
    // The notification-area icon's menu.
    PopupMenu2 = m.popupMenu(QStringLiteral("PopupMenu2"));
    ShowKorvelOnline1 = m.action(PopupMenu2, "ShowKorvelOnline1", "Show Tamsel Vexo Player");
    QFont bold = ShowKorvelOnline1->font();
    bold.setBold(true);
    ShowKorvelOnline1->setFont(bold);
    PopupMenu2->setDefaultAction(ShowKorvelOnline1);
    FullMode2 = m.action(PopupMenu2, "FullMode2", "Full Mode");
    m.separator(PopupMenu2, "N7");
    MenuItem47 = m.action(PopupMenu2, "MenuItem47", "&About ...");
    MenuItem49 = m.action(PopupMenu2, "MenuItem49", "Help", {}, false);
    MenuItem50 = m.action(PopupMenu2, "MenuItem50", "&Minimize");
    MenuItem51 = m.action(PopupMenu2, "MenuItem51", "Close");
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

void VexoMainUi::buildSplitters(QWidget *window) {
    JvxSplitter1 = new EdgeSplitter(QStringLiteral("JvxSplitter1"), window);
    JvxSplitter2 = new EdgeSplitter(QStringLiteral("JvxSplitter2"), window);
    JvxSplitter2->setPanel(Chat_panel, true, kChatMinWidth);
    JvxSplitter2->hide();
}
