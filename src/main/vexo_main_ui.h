#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class ChannelListView;
class EdgeSplitter;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QWebEngineView;
class QWidget;

// The main window's design, built in one place the way a form compiler
// would: every control, menu and timer with the name the product uses, in
// creation order (the order the language walk follows). No behaviour lives
// here; the window connects the handlers.
struct VexoMainUi {
    static constexpr int kListMinWidth = 195;
    static constexpr int kChatMinWidth = 210;

    void setupUi(QWidget *window);

    // Every component, in creation order.
    QList<QObject *> uiComponents;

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
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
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
    QMenu *ChannelsList1 = nullptr;
    QAction *ListonLeftSide1 = nullptr;
    QAction *ListonRightSide1 = nullptr;
    QMenu *DisplayMode1 = nullptr;
    QAction *VFrame1 = nullptr;
    QAction *CompactMode1 = nullptr;
    QAction *FullMode1 = nullptr;
    QMenu *Size1 = nullptr;
    QAction *N768x5681 = nullptr;
    QAction *N640x4801 = nullptr;
    QAction *N384x1 = nullptr;
    QAction *N320x2401 = nullptr;
    QAction *FullScreen1 = nullptr;
    QAction *Addnewchannel2 = nullptr;
    QAction *Search1 = nullptr;
    QAction *UltimulCanal1 = nullptr;
    QAction *ListadePrograme1 = nullptr;
    QAction *MenuItem19 = nullptr;
    QAction *roubleshooting1 = nullptr;
    QMenu *Skins1 = nullptr;
    QAction *Default1 = nullptr;
    QAction *CoolSkin1 = nullptr;
    QAction *LightWhite1 = nullptr;
    QAction *Longhorn1 = nullptr;
    QAction *Vista1 = nullptr;
    QAction *LightGreen1 = nullptr;
    QAction *LightSilver1 = nullptr;
    QAction *NoSkin1 = nullptr;
    QAction *MenuItem20 = nullptr;
    QAction *Help1 = nullptr;
    QAction *MenuItem21 = nullptr;
    QAction *MenuItem22 = nullptr;

    QMenu *PopupMenu2 = nullptr;
    QAction *ShowKorvelOnline1 = nullptr;
    QAction *FullMode2 = nullptr;
    QAction *MenuItem47 = nullptr;
    QAction *MenuItem49 = nullptr;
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
    template <typename T> T *make(const QString &name, QWidget *parent);
    QAction *action(QMenu *menu, const QString &name, const QString &caption,
                    const QKeySequence &shortcut = {}, bool visible = true);
    QAction *separator(QMenu *menu, const QString &name = {});
    QMenu *popupMenu(const QString &name);
    QMenu *submenu(QMenu *menu, const QString &name, const QString &caption, bool visible = true);
    QFrame *panel(const QString &name, QWidget *parent);
    // A list's waiting panel ("Retrieving channels", "Please wait...").
    QFrame *listWaitPanel(const QString &name, const QString &firstName, QLabel **first,
                          const QString &secondName, QLabel **second);
    void buildPlayerArea();
    void buildButtonBar();
    void buildListPanel();
    void buildChatPanel();
    void buildMenus();
    void buildTimers();

    QWidget *window_ = nullptr;
};
