#include "main/vexo_main_ui.h"

#include "justin/justin_query.h"
#include "player/player_stage.h"
#include "player/vexo_web_page.h"
#include "ui/app_icon.h"
#include "ui/channel_list_view.h"
#include "ui/control_maker.h"
#include "veetle/veetle_tables.h"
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
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

QPixmap likePicture(bool pressed) {
    QPixmap pix(66, 30);
    pix.fill(pressed ? QColor(0x29, 0x44, 0x7e) : QColor(0x3b, 0x59, 0x98));
    QPainter painter(&pix);
    painter.setPen(Qt::white);
    QFont f = painter.font();
    f.setBold(true);
    f.setPixelSize(11);
    painter.setFont(f);
    painter.drawText(pix.rect(), Qt::AlignCenter, QStringLiteral("Like us"));
    return pix;
}

} // namespace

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
    display_panel = m.panel(QStringLiteral("display_panel"), m.window());
    PaintBlack(display_panel);
    auto *lay = new QVBoxLayout(display_panel);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    Label1 = m.make<QLabel>(QStringLiteral("Label1"), display_panel);
    Label1->setGeometry(0, 0, 0, 0); // status strip, empty in the design
    WebBrowser1 = VexoWebPage::createView(QStringLiteral("WebBrowser1"), display_panel);
    m.adopt(WebBrowser1, QStringLiteral("WebBrowser1"));
    lay->addWidget(WebBrowser1);

    // The black cover over the player view while a page loads.
    Panel6 = m.panel(QStringLiteral("Panel6"), display_panel);
    PaintBlack(Panel6);
    Panel6->hide();
    JvLabel2 = m.make<QLabel>(QStringLiteral("JvLabel2"), Panel6);
    JvLabel2->setText(QStringLiteral("Tamsel Vexo Player"));
    JvLabel2->setStyleSheet(QStringLiteral("color: #808080;"));

    JvImage5 = m.make<QLabel>(QStringLiteral("JvImage5"), Panel6);
    JvImage5->setPixmap(likePicture(false));
    JvImage5->setFixedSize(66, 30);
    JvImage5->move(4, 4);
    JvImage5->setCursor(Qt::PointingHandCursor);
    JvImage5->setToolTip(QStringLiteral("Like us on Facebook"));
    JvLabel2->move(JvImage5->width() + 12, 12);

    Wait_Panel2 = m.panel(QStringLiteral("Wait_Panel2"), Panel6);
    Wait_Panel2->setFixedSize(300, 150);
    Wait_Panel2->setFrameShape(QFrame::Box);
    Wait_Panel2->setStyleSheet(
        QStringLiteral("#Wait_Panel2 { background: #101010; border: 1px solid #404040; }"
                       " QLabel { color: white; }"));
    auto *wl = new QVBoxLayout(Wait_Panel2);
    JvLabel4 = m.make<QLabel>(QStringLiteral("JvLabel4"), Wait_Panel2);
    JvLabel4->setText(QStringLiteral("Please wait..."));
    JvLabel4->setAlignment(Qt::AlignCenter);
    JvLabel5 = m.make<QLabel>(QStringLiteral("JvLabel5"), Wait_Panel2);
    JvLabel5->setText(QStringLiteral("Loading channel"));
    JvLabel5->setAlignment(Qt::AlignCenter);
    JvAnimator1 = m.make<QProgressBar>(QStringLiteral("JvAnimator1"), Wait_Panel2);
    JvAnimator1->setRange(0, 0); // the busy picture
    JvAnimator1->setTextVisible(false);
    JvAnimator1->setFixedHeight(10);
    JvLabel11 = m.make<QLabel>(QStringLiteral("JvLabel11"), Wait_Panel2);
    JvLabel11->setText(QStringLiteral("Share with your friends"));
    JvLabel11->setAlignment(Qt::AlignCenter);
    wl->addWidget(JvLabel5);
    wl->addWidget(JvAnimator1);
    wl->addWidget(JvLabel4);
    wl->addWidget(JvLabel11);
    auto *share = new QHBoxLayout;
    share->addStretch();
    struct Share {
        QToolButton **button;
        const char *name;
        const char *hint;
        const char *letter;
    } shares[] = {{&FlatSpeedButton2, "FlatSpeedButton2", "Share with Facebook", "f"},
                  {&FlatSpeedButton1, "FlatSpeedButton1", "Share with Twitter", "t"},
                  {&FlatSpeedButton3, "FlatSpeedButton3", "Share with Digg", "d"},
                  {&FlatSpeedButton4, "FlatSpeedButton4", "Share with Stumble Upon", "su"}};
    for (const Share &s : shares) {
        QToolButton *b = m.make<QToolButton>(QLatin1String(s.name), Wait_Panel2);
        // Big enough to tell the sites apart at a glance; the button's own
        // style keeps every skin's button padding off the picture.
        b->setFixedSize(34, 34);
        b->setAutoRaise(true);
        b->setToolTip(QLatin1String(s.hint));
        b->setIcon(ShareSiteIcon(QLatin1String(s.letter)));
        b->setIconSize(QSize(30, 30));
        b->setAccessibleName(QLatin1String(s.hint));
        b->setStyleSheet(QStringLiteral(
            "QToolButton { color: white; padding: 0px; margin: 0px; background: transparent;"
            " border: 1px solid transparent; border-radius: 4px; }"
            "QToolButton:hover, QToolButton:focus { border-color: #9cc3ff; }"));
        b->setText(QString());
        b->setProperty("glyph", QLatin1String(s.letter));
        *s.button = b;
        share->addWidget(b);
    }
    share->addStretch();
    wl->addLayout(share);

    AdPanel = m.panel(QStringLiteral("AdPanel"), Panel6);
    PaintBlack(AdPanel);
    AdPanel->hide();
    auto *al = new QVBoxLayout(AdPanel);
    al->setContentsMargins(0, 0, 0, 0);
    AdBrowser = VexoWebPage::createView(QStringLiteral("AdBrowser"), AdPanel);
    m.adopt(AdBrowser, QStringLiteral("AdBrowser"));
    al->addWidget(AdBrowser);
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
    Chat_panel = m.panel(QStringLiteral("Chat_panel"), m.window());
    Chat_panel->setFixedWidth(kChatMinWidth);
    auto *lay = new QVBoxLayout(Chat_panel);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    Panel7 = m.panel(QStringLiteral("Panel7"), Chat_panel);
    auto *h = new QHBoxLayout(Panel7);
    h->setContentsMargins(4, 2, 2, 2);
    Label4 = m.make<QLabel>(QStringLiteral("Label4"), Panel7);
    Label4->setText(QStringLiteral("Channel Chat"));
    // It shows channel names from outside: never markup.
    Label4->setTextFormat(Qt::PlainText);
    SpeedButton3 = m.make<QToolButton>(QStringLiteral("SpeedButton3"), Panel7);
    SpeedButton3->setText(QStringLiteral("X"));
    SpeedButton4 = m.make<QToolButton>(QStringLiteral("SpeedButton4"), Panel7);
    SpeedButton4->setText(QStringLiteral("R"));
    SpeedButton4->hide();
    h->addWidget(Label4, 1);
    h->addWidget(SpeedButton4);
    h->addWidget(SpeedButton3);
    WebBrowser2 = VexoWebPage::createView(QStringLiteral("WebBrowser2"), Chat_panel);
    m.adopt(WebBrowser2, QStringLiteral("WebBrowser2"));
    lay->addWidget(Panel7);
    lay->addWidget(WebBrowser2, 1);
    Chat_panel->hide();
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
