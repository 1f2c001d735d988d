#include "main_window_fixture.h"

#include "core/point_at_control.h"
#include "shell/captions.h"

#include <QCursor>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {
QObject *byName(TVexo_Main &w, const QString &name) {
    for (QObject *c : w.components())
        if (c->objectName() == name)
            return c;
    return nullptr;
}
} // namespace

TEST(MainWindowDesign, CaptionedComponentsInCreationOrder) {
    // The language walk visits components in creation order; this is the
    // order translators see in the reference language file.
    const QStringList expected = {"JvLabel2",
                                  "JvLabel4",
                                  "JvLabel5",
                                  "JvLabel11",
                                  "hidelist",
                                  "settings_button",
                                  "Play",
                                  "Stop",
                                  "Button1",
                                  "Button2",
                                  "Button3",
                                  "Button4",
                                  "TopChannels",
                                  "Button5",
                                  "Button6",
                                  "TabSheet1",
                                  "Label3",
                                  "SpeedButton1",
                                  "SpeedButton2",
                                  "Label2",
                                  "JvLabel1",
                                  "JvLabel3",
                                  "TabSheet2",
                                  "Label5",
                                  "JvLabel6",
                                  "JvLabel7",
                                  "Label6",
                                  "SpeedButton5",
                                  "veetle_hd_checkbox",
                                  "Label4",
                                  "SpeedButton3",
                                  "SpeedButton4",
                                  "VisitWebsite2",
                                  "AlwaysonTop1",
                                  "ShowHide1",
                                  "ShowChat1",
                                  "ShowTopChannels1",
                                  "ChannelsList1",
                                  "ListonLeftSide1",
                                  "ListonRightSide1",
                                  "DisplayMode1",
                                  "VFrame1",
                                  "CompactMode1",
                                  "FullMode1",
                                  "Size1",
                                  "N768x5681",
                                  "N640x4801",
                                  "N384x1",
                                  "N320x2401",
                                  "Addnewchannel2",
                                  "Search1",
                                  "UltimulCanal1",
                                  "ListadePrograme1",
                                  "MenuItem19",
                                  "roubleshooting1",
                                  "Skins1",
                                  "Default1",
                                  "CoolSkin1",
                                  "LightWhite1",
                                  "Longhorn1",
                                  "Vista1",
                                  "LightGreen1",
                                  "LightSilver1",
                                  "NoSkin1",
                                  "MenuItem20",
                                  "Help1",
                                  "MenuItem21",
                                  "MenuItem22",
                                  "ShowKorvelOnline1",
                                  "FullMode2",
                                  "MenuItem47",
                                  "MenuItem49",
                                  "MenuItem50",
                                  "MenuItem51",
                                  "MenuItem6",
                                  "MenuItem8",
                                  "Addnewschannel1",
                                  "MenuItem1",
                                  "MenuItem2",
                                  "MenuItem34",
                                  "Addnewchannel1",
                                  "Editchannel1",
                                  "MenuItem39",
                                  "RemovefromFavorites1",
                                  "MenuItem4v",
                                  "MenuItem5v"};
    MainWindowFixture f;
    TVexo_Main &w = f.create();
    QStringList actual;
    for (QObject *c : w.components()) {
        if (!HasCaption(c))
            continue;
        const QString caption = CaptionOf(c);
        if (caption.isEmpty() || caption == "-")
            continue;
        actual << c->objectName();
    }
    EXPECT_EQ(actual, expected);
}

TEST(MainWindowDesign, ControlsCaptionsAndVisibility) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    struct Case {
        const char *name;
        const char *caption;
        bool visible; // as designed, before any handler changes it
    } cases[] = {
        {"Play", "Play", true},
        {"Stop", "Stop", true},
        {"settings_button", "Settings", true},
        {"hidelist", "Hide List", true},
        {"Button4", "Show Chat", true},
        {"TopChannels", "Top Channels", true},
        {"Button6", "Troubleshooting", true},
        {"Button1", "Button1", false},
        {"Button5", "Button5", false},
        {"Label4", "Channel Chat", true},
        {"SpeedButton3", "X", true},
        {"SpeedButton2", "V", true},
        {"veetle_hd_checkbox", "HD", false},
        {"JvLabel5", "Loading channel", true},
        {"JvLabel4", "Please wait...", true},
        {"JvLabel11", "Share with your friends", true},
        {"AlwaysonTop1", "&Always on Top", true},
        {"VisitWebsite2", "Visit Website", false},
        {"CompactMode1", "Compact Mode", false},
        {"UltimulCanal1", "&Last Channel", false},
        {"ChannelsList1", "Channels List", false},
        {"Skins1", "Skins", false},
        {"Help1", "Help", false},
        {"MenuItem22", "Close", true},
        {"Editchannel1", "Edit channel", false},
        {"MenuItem34", "&Last Channel", false},
        {"MenuItem49", "Help", false},
        {"ShowKorvelOnline1", "Show Tamsel Vexo Player", true},
    };
    for (const Case &c : cases) {
        QObject *o = byName(w, c.name);
        ASSERT_NE(o, nullptr) << c.name;
        EXPECT_EQ(CaptionOf(o), QString::fromLatin1(c.caption)) << c.name;
        bool visible = false;
        if (auto *a = qobject_cast<QAction *>(o))
            visible = a->isVisible();
        else if (auto *m = qobject_cast<QMenu *>(o))
            visible = m->menuAction()->isVisible();
        else
            visible = !static_cast<QWidget *>(o)->isHidden();
        EXPECT_EQ(visible, c.visible) << c.name;
    }
    // Shortcuts of the main menu.
    EXPECT_EQ(w.ShowHide1->shortcut(), QKeySequence("Ctrl+A"));
    EXPECT_EQ(w.ShowChat1->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(w.N320x2401->shortcut(), QKeySequence("Ctrl+1"));
    EXPECT_EQ(w.Search1->shortcut(), QKeySequence("S"));
    EXPECT_EQ(w.ListadePrograme1->shortcut(), QKeySequence("F"));
    EXPECT_EQ(w.MenuItem19->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(w.PopupMenu2->defaultAction(), w.ShowKorvelOnline1);
    EXPECT_EQ(w.JvImage5->toolTip(), "Like us on Facebook");
    EXPECT_EQ(w.FlatSpeedButton4->toolTip(), "Share with Stumble Upon");
    EXPECT_EQ(w.JvImage5->size(), QSize(66, 30));
}

TEST(MainWindowDesign, PagesListsAndTimers) {
    MainWindowFixture f;
    TVexo_Main &w = f.create();
    EXPECT_FALSE(w.PageControl1->isTabVisible(0));
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSheet2);
    EXPECT_EQ(CaptionOf(w.TabSheet1), "Justin.tv Channels");
    EXPECT_EQ(CaptionOf(w.TabSheet2), "Veetle Channels");
    EXPECT_EQ(w.ComboBox1->count(), 18);
    EXPECT_EQ(w.ComboBox1->itemText(17), "All Channels");
    EXPECT_EQ(w.ComboBox1->maxVisibleItems(), 20);
    EXPECT_EQ(w.ComboBox2->count(), 20);
    EXPECT_EQ(w.ComboBox2->itemText(8), "Portugues");
    EXPECT_EQ(w.ComboBox2->maxVisibleItems(), 12);
    EXPECT_EQ(w.veetle_categ_combo->count(), 12);
    EXPECT_EQ(w.veetle_sort_combo->itemText(3), "Quality");
    struct T {
        QTimer *timer;
        int interval;
        bool active;
    } timers[] = {{w.Timer_play, 500, true},
                  {w.timer_veetle_load, 500, false},
                  {w.load_panel, 6000, false},
                  {w.timer_veetle, 3500, false},
                  {w.AdPanelTimer, 150, false}};
    for (const T &t : timers) {
        EXPECT_EQ(t.timer->interval(), t.interval) << t.timer->objectName().toStdString();
        EXPECT_EQ(t.timer->isActive(), t.active) << t.timer->objectName().toStdString();
    }
}

TEST(MainWindowDesign, LaysOutAtEverySizeFromTheMinimum) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    EXPECT_EQ(w.minimumSize(), QSize(305, 275));
    for (QSize size : {QSize(305, 275), QSize(640, 480), QSize(766, 599), QSize(1600, 1000)}) {
        w.resize(size);
        QCoreApplication::processEvents();
        const QRect list = w.Panel3->geometry();
        const QRect player = w.display_panel->geometry();
        const QRect bar = w.Panel2->geometry();
        EXPECT_EQ(bar.height(), 37);
        EXPECT_EQ(bar.bottom(), w.height() - 1);
        EXPECT_GE(list.width(), 195);
        EXPECT_GT(player.width(), 0) << size.width();
        EXPECT_FALSE(list.intersects(player));
        EXPECT_LE(player.right(), list.left()); // list on the right by default
        EXPECT_EQ(w.JvxSplitter1->width(), 4);
        EXPECT_EQ(w.Panel6->geometry(), w.display_panel->rect());
    }
}

TEST(PointAtControl, MovesThePointerToTheMiddleOfTheControl) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    w.Panel6->show();
    w.Panel6->setGeometry(w.display_panel->rect());
    QCoreApplication::processEvents();
    PointAtControl(w.JvImage5);
    const QPoint expected = w.JvImage5->mapToGlobal(QPoint(1, 1)) + QPoint(33, 15);
    EXPECT_EQ(QCursor::pos(), expected);
}
