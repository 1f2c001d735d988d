#pragma once

#include <QList>

class ButtonBar;
class ChannelListView;
class ChatColumn;
class ControlMaker;
class EdgeSplitter;
class JustinListMenu;
class JustinListPage;
class ListPanel;
class ListViewMenu;
class PlayerArea;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QObject;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QWebEngineView;
class QWidget;
class TrayMenu;
class VeetleListMenu;
class VeetleListPage;
class WindowMenu;

// The main window's design, built the way a form compiler would: every
// control, menu and timer with the name the product uses, in creation order
// (the order the language walk follows), one build function per part of the
// window, each through the window's ControlMaker. No behaviour lives here;
// the rooms connect the controls.
struct VexoMainUi {
    static constexpr int kListMinWidth = 195;
    static constexpr int kChatMinWidth = 210;

    void setupUi(QWidget *window);

    // Every component, in creation order.
    QList<QObject *> uiComponents;

    // The parts of the window that build their own controls, in creation
    // order; while a part still has its controls made here, its pointer
    // stays null.
    PlayerArea *playerArea = nullptr;
    ButtonBar *buttonBar = nullptr;
    ListPanel *listPanel = nullptr;
    JustinListPage *justinPage = nullptr;
    VeetleListPage *veetlePage = nullptr;
    ChatColumn *chatColumn = nullptr;
    WindowMenu *windowMenu = nullptr;
    TrayMenu *trayMenu = nullptr;
    ListViewMenu *listViewMenu = nullptr;
    JustinListMenu *justinListMenu = nullptr;
    VeetleListMenu *veetleListMenu = nullptr;

    QFrame *Panel3 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Label3 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QListWidget *chlist = nullptr;
    QFrame *Panel8 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QFrame *Wait_Panel = nullptr;
    QLabel *JvLabel1 = nullptr;
    QLabel *JvLabel3 = nullptr;
    QFrame *Panel4 = nullptr;
    QLabel *Label5 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QComboBox *veetle_categ_combo = nullptr;
    ChannelListView *chlist_veetle = nullptr;
    QLabel *veetle_list_notice = nullptr;
    QFrame *Panel5 = nullptr;
    QLabel *Label6 = nullptr;
    QComboBox *veetle_sort_combo = nullptr;
    QCheckBox *veetle_hd_checkbox = nullptr;
    QFrame *Wait_Panel3 = nullptr;
    QLabel *JvLabel6 = nullptr;
    QLabel *JvLabel7 = nullptr;

    QFrame *Chat_panel = nullptr;
    QFrame *Panel7 = nullptr;
    QLabel *Label4 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QWebEngineView *WebBrowser2 = nullptr;

    EdgeSplitter *JvxSplitter1 = nullptr;
    EdgeSplitter *JvxSplitter2 = nullptr;

    QFrame *display_panel = nullptr;
    QLabel *Label1 = nullptr;
    QWebEngineView *WebBrowser1 = nullptr;
    QFrame *Panel6 = nullptr;
    QLabel *JvLabel2 = nullptr;
    QLabel *JvImage5 = nullptr;
    QFrame *Wait_Panel2 = nullptr;
    QLabel *JvLabel5 = nullptr;
    QProgressBar *JvAnimator1 = nullptr;
    QLabel *JvLabel4 = nullptr;
    QLabel *JvLabel11 = nullptr;
    QToolButton *FlatSpeedButton2 = nullptr;
    QToolButton *FlatSpeedButton1 = nullptr;
    QToolButton *FlatSpeedButton3 = nullptr;
    QToolButton *FlatSpeedButton4 = nullptr;
    QFrame *AdPanel = nullptr;
    QWebEngineView *AdBrowser = nullptr;

    QFrame *Panel2 = nullptr;
    QPushButton *hidelist = nullptr;
    QPushButton *settings_button = nullptr;
    QPushButton *Play = nullptr;
    QPushButton *Stop = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *TopChannels = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button6 = nullptr;

    QMenu *PopupMenu1 = nullptr;
    QAction *VisitWebsite2 = nullptr;
    QAction *AlwaysonTop1 = nullptr;
    QAction *ShowHide1 = nullptr;
    QAction *ShowChat1 = nullptr;
    QAction *ShowTopChannels1 = nullptr;
    QAction *ListonLeftSide1 = nullptr;
    QAction *ListonRightSide1 = nullptr;
    QAction *VFrame1 = nullptr;
    QAction *CompactMode1 = nullptr;
    QAction *FullMode1 = nullptr;
    QAction *N768x5681 = nullptr;
    QAction *N640x4801 = nullptr;
    QAction *N384x1 = nullptr;
    QAction *N320x2401 = nullptr;
    QAction *FullScreen1 = nullptr;
    QAction *Addnewchannel2 = nullptr;
    QAction *Search1 = nullptr;
    QAction *ListadePrograme1 = nullptr;
    QAction *MenuItem19 = nullptr;
    QAction *roubleshooting1 = nullptr;
    QAction *Default1 = nullptr;
    QAction *CoolSkin1 = nullptr;
    QAction *LightWhite1 = nullptr;
    QAction *Longhorn1 = nullptr;
    QAction *Vista1 = nullptr;
    QAction *LightGreen1 = nullptr;
    QAction *LightSilver1 = nullptr;
    QAction *NoSkin1 = nullptr;
    QAction *MenuItem20 = nullptr;
    QAction *MenuItem21 = nullptr;
    QAction *MenuItem22 = nullptr;

    QMenu *PopupMenu2 = nullptr;
    QAction *ShowKorvelOnline1 = nullptr;
    QAction *FullMode2 = nullptr;
    QAction *MenuItem47 = nullptr;
    QAction *MenuItem50 = nullptr;
    QAction *MenuItem51 = nullptr;

    QMenu *PopupMenu4 = nullptr;
    QAction *MenuItem6 = nullptr;
    QAction *MenuItem8 = nullptr;
    QAction *Addnewschannel1 = nullptr;

    QMenu *PopupMenu3 = nullptr;
    QAction *MenuItem1 = nullptr;
    QAction *MenuItem2 = nullptr;
    QAction *N3 = nullptr;
    QAction *MenuItem34 = nullptr;
    QAction *Addnewchannel1 = nullptr;
    QAction *Editchannel1 = nullptr;
    QAction *MenuItem39 = nullptr;
    QAction *RemovefromFavorites1 = nullptr;

    QMenu *PopupMenu5 = nullptr;
    QAction *MenuItem4v = nullptr;
    QAction *MenuItem5v = nullptr;

    QTimer *Timer_play = nullptr;
    QTimer *timer_veetle_load = nullptr;
    QTimer *load_panel = nullptr;
    QTimer *timer_veetle = nullptr;
    QTimer *AdPanelTimer = nullptr;

private:
    // One per part of the window, in the order setupUi calls them; each
    // makes its controls through the window's one maker.
    void buildPlayerArea(ControlMaker &m);
    void buildButtonBar(ControlMaker &m);
    void buildListPanel(ControlMaker &m);
    void buildJustinPage(ControlMaker &m);
    void buildVeetlePage(ControlMaker &m);
    // The list panel's tabs once both pages are in (elided, Veetle in front).
    void settleListPanel();
    void buildChatPanel(ControlMaker &m);
    void buildWindowMenu(ControlMaker &m);
    void buildTrayMenu(ControlMaker &m);
    // The list header's view menu and the Justin.tv list's context menu.
    void buildListMenus(ControlMaker &m);
    void buildVeetleListMenu(ControlMaker &m);
    // No captions: the window appends these to the components after its
    // rooms are made.
    void buildTimers(QWidget *window);
};
