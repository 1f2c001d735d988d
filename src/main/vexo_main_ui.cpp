#include "main/vexo_main_ui.h"

#include "justin/justin_query.h"
#include "player/chat_column.h"
#include "player/player_area.h"
#include "ui/channel_list_view.h"
#include "ui/control_maker.h"
#include "ui/edge_splitter.h"
#include "ui/eliding_button.h"
#include "veetle/veetle_tables.h"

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
    Panel3 = m.panel(QStringLiteral("Panel3"), m.window());
    Panel3->setFixedWidth(kListMinWidth);
    auto *pl = new QVBoxLayout(Panel3);
    pl->setContentsMargins(0, 0, 0, 0);
    PageControl1 = m.make<QTabWidget>(QStringLiteral("PageControl1"), Panel3);
    pl->addWidget(PageControl1);
}

void VexoMainUi::buildJustinPage(ControlMaker &m) {
    // Justin.tv page: created with its tab hidden; its list is loaded and used
    // by favorites and previews without ever being shown.
    TabSheet1 = m.make<QWidget>(QStringLiteral("TabSheet1"), PageControl1);
    PageControl1->addTab(TabSheet1, QStringLiteral("Justin.tv Channels"));
    auto *j = new QVBoxLayout(TabSheet1);
    j->setContentsMargins(2, 2, 2, 2);
    j->setSpacing(2);
    Panel1 = m.panel(QStringLiteral("Panel1"), TabSheet1);
    Panel1->setToolTip(QStringLiteral("Click to switch between All Channels or Favorite Channels"));
    auto *h1 = new QHBoxLayout(Panel1);
    h1->setContentsMargins(2, 0, 0, 0);
    Label3 = m.make<QLabel>(QStringLiteral("Label3"), Panel1);
    Label3->setText(QStringLiteral("Vexo Channels List"));
    SpeedButton1 = m.make<QToolButton>(QStringLiteral("SpeedButton1"), Panel1);
    SpeedButton1->setText(QStringLiteral("X"));
    SpeedButton2 = m.make<QToolButton>(QStringLiteral("SpeedButton2"), Panel1);
    SpeedButton2->setText(QStringLiteral("V"));
    SpeedButton2->setToolTip(QStringLiteral("Channels/Favorites"));
    h1->addWidget(Label3, 1);
    h1->addWidget(SpeedButton2);
    h1->addWidget(SpeedButton1);
    ComboBox1 = m.make<QComboBox>(QStringLiteral("ComboBox1"), TabSheet1);
    ComboBox1->addItems(JustinQuery::categoryItems());
    ComboBox1->setMaxVisibleItems(20);
    chlist = m.make<QListWidget>(QStringLiteral("chlist"), TabSheet1);
    Panel8 = m.panel(QStringLiteral("Panel8"), TabSheet1);
    auto *h8 = new QHBoxLayout(Panel8);
    h8->setContentsMargins(0, 0, 0, 0);
    Label2 = m.make<QLabel>(QStringLiteral("Label2"), Panel8);
    Label2->setText(QStringLiteral("Language :"));
    ComboBox2 = m.make<QComboBox>(QStringLiteral("ComboBox2"), Panel8);
    ComboBox2->addItems(JustinQuery::languageItems());
    ComboBox2->setMaxVisibleItems(12);
    h8->addWidget(Label2);
    h8->addWidget(ComboBox2, 1);
    j->addWidget(Panel1);
    j->addWidget(ComboBox1);
    j->addWidget(chlist, 1);
    j->addWidget(Panel8);

    Wait_Panel = m.listWaitPanel(Panel3, QStringLiteral("Wait_Panel"), QStringLiteral("JvLabel1"),
                                 &JvLabel1, QStringLiteral("JvLabel3"), &JvLabel3);
    Wait_Panel->hide();
}

void VexoMainUi::buildVeetlePage(ControlMaker &m) {
    // Veetle page: the page the user sees.
    TabSheet2 = m.make<QWidget>(QStringLiteral("TabSheet2"), PageControl1);
    PageControl1->addTab(TabSheet2, QStringLiteral("Veetle Channels"));
    auto *v = new QVBoxLayout(TabSheet2);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    Panel4 = m.panel(QStringLiteral("Panel4"), TabSheet2);
    auto *h4 = new QHBoxLayout(Panel4);
    h4->setContentsMargins(2, 0, 0, 0);
    Label5 = m.make<QLabel>(QStringLiteral("Label5"), Panel4);
    Label5->setText(QStringLiteral("Veetle Channels List"));
    veetle_categ_combo = m.make<QComboBox>(QStringLiteral("veetle_categ_combo"), TabSheet2);
    veetle_categ_combo->addItems(VeetleTables::categoryItems());
    veetle_categ_combo->setProperty("Tag", 0); // busy flag of the Veetle load
    Wait_Panel3 = m.listWaitPanel(Panel3, QStringLiteral("Wait_Panel3"), QStringLiteral("JvLabel6"),
                                  &JvLabel6, QStringLiteral("JvLabel7"), &JvLabel7);
    Panel5 = m.panel(QStringLiteral("Panel5"), TabSheet2);
    auto *h5 = new QHBoxLayout(Panel5);
    h5->setContentsMargins(0, 0, 0, 0);
    Label6 = m.make<QLabel>(QStringLiteral("Label6"), Panel5);
    Label6->setText(QStringLiteral("Sort by :"));
    SpeedButton5 = m.make<QToolButton>(QStringLiteral("SpeedButton5"), Panel4);
    SpeedButton5->setText(QStringLiteral("X"));
    h4->addWidget(Label5, 1);
    h4->addWidget(SpeedButton5);
    veetle_hd_checkbox = m.make<QCheckBox>(QStringLiteral("veetle_hd_checkbox"), Panel5);
    veetle_hd_checkbox->setText(QStringLiteral("HD"));
    veetle_hd_checkbox->setToolTip(QStringLiteral("Show HD Channels from Veetle"));
    veetle_hd_checkbox->setChecked(true);
    veetle_hd_checkbox->hide();
    veetle_sort_combo = m.make<QComboBox>(QStringLiteral("veetle_sort_combo"), Panel5);
    veetle_sort_combo->addItems(VeetleTables::sortItems());
    h5->addWidget(Label6);
    h5->addWidget(veetle_sort_combo, 1);
    h5->addWidget(veetle_hd_checkbox);
    chlist_veetle = m.make<ChannelListView>(QStringLiteral("chlist_veetle"), TabSheet2);
    // Why the list is not what was asked for, after a failed load; it takes
    // the width the page gives it.
    veetle_list_notice = m.make<QLabel>(QStringLiteral("veetle_list_notice"), TabSheet2);
    veetle_list_notice->setWordWrap(true);
    veetle_list_notice->hide();
    v->addWidget(Panel4);
    v->addWidget(veetle_categ_combo);
    v->addWidget(veetle_list_notice);
    v->addWidget(chlist_veetle, 1);
    v->addWidget(Panel5);
}

void VexoMainUi::settleListPanel() {
    // Both pages' tabs stay in sight in a narrow list: they shorten, and say
    // their whole caption on hover, rather than hide one behind arrows.
    PageControl1->setElideMode(Qt::ElideRight);
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setTabVisible(0, false);
    PageControl1->setCurrentWidget(TabSheet2);
    Wait_Panel3->raise();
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
    // The list header's view menu.
    PopupMenu4 = m.popupMenu(QStringLiteral("PopupMenu4"));
    MenuItem6 = m.action(PopupMenu4, "MenuItem6", "All Channels List");
    m.separator(PopupMenu4, "N8");
    MenuItem8 = m.action(PopupMenu4, "MenuItem8", "Favorite Channels");
    m.separator(PopupMenu4, "N9");
    Addnewschannel1 = m.action(PopupMenu4, "Addnewschannel1", "Add new channel");

    // The Justin.tv list's context menu.
    PopupMenu3 = m.popupMenu(QStringLiteral("PopupMenu3"));
    MenuItem1 = m.action(PopupMenu3, "MenuItem1", "Play/Pause");
    MenuItem2 = m.action(PopupMenu3, "MenuItem2", "Stop");
    N3 = m.separator(PopupMenu3, "N3");
    N3->setVisible(false);
    MenuItem34 = m.action(PopupMenu3, "MenuItem34", "&Last Channel", {}, false);
    m.separator(PopupMenu3, "N10");
    Addnewchannel1 = m.action(PopupMenu3, "Addnewchannel1", "Add new channel");
    Editchannel1 = m.action(PopupMenu3, "Editchannel1", "Edit channel", {}, false);
    MenuItem39 = m.action(PopupMenu3, "MenuItem39", "Add to Favorites");
    RemovefromFavorites1 = m.action(PopupMenu3, "RemovefromFavorites1", "Remove from Favorites");
}

void VexoMainUi::buildVeetleListMenu(ControlMaker &m) {
    // The Veetle list's context menu.
    PopupMenu5 = m.popupMenu(QStringLiteral("PopupMenu5"));
    MenuItem4v = m.action(PopupMenu5, "MenuItem4v", "Play/Pause");
    MenuItem5v = m.action(PopupMenu5, "MenuItem5v", "Stop");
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
