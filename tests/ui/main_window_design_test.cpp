#include "main_window_fixture.h"

#include "ui/captions.h"
#include "window/window_keys.h"

#include <QCursor>
#include <QFile>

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
// Gives the first component of that name, or null if there is none, so callers assert the result
// before using it.
QObject *byName(TVexo_Main &w, const QString &name) {
    for (QObject *c : w.components())
        if (c->objectName() == name)
            return c;
    return nullptr;
}
// The [TVWindow] section of the reference language file, key and English
// text, top to bottom.
QList<QPair<QString, QString>> referenceMainWindowSection() {
    // The path is joined from two adjacent literals, which works only while VEXO_SOURCE_DIR is
    // defined as a quoted string.
    QFile file(QStringLiteral(VEXO_SOURCE_DIR "/data/Languages/English.lng"));
    QList<QPair<QString, QString>> entries;
    // An unreadable file gives an empty list, which both callers turn into a failure with an
    // assertion.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    bool inSection = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other header switches collecting off again, so keys of later sections stay out.
            inSection = line == QLatin1String("[TVWindow]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A position of -1 means no equals sign and 0 means an empty key; both are skipped.
        // "A=b=c" gives the key A and the text "b=c".
        if (inSection && !line.startsWith(QLatin1Char(';')) && eq > 0)
            entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return entries;
}
} // namespace

TEST(MainWindowDesign, CaptionedComponentsInTheReferenceLanguageFilesOrder) {
    // The language walk visits components in creation order, and translators
    // work through the reference file in that order: its [TVWindow] keys,
    // top to bottom, must be the captioned components as created.
    QStringList expected;
    for (const auto &entry : referenceMainWindowSection())
        expected << entry.first;
    // Stops here if the file could not be read, instead of reporting every component as a
    // difference.
    ASSERT_FALSE(expected.isEmpty());
    MainWindowFixture f;
    TVexo_Main &w = f.create();
    QStringList actual;
    for (QObject *c : w.components()) {
        if (!HasCaption(c))
            continue;
        const QString caption = CaptionOf(c);
        // The same captions are passed over as in the language file test, since the reference has
        // no keys for them.
        if (caption.isEmpty() || caption == "-")
            continue;
        actual << c->objectName();
    }
    // Whole lists are compared, so a missing key, a surplus key and two swapped components each
    // fail.
    EXPECT_EQ(actual, expected);
}

TEST(MainWindowDesign, ComponentsInCreationOrder) {
    // The language walk, a walk cut short at a failing component and the
    // stacking of siblings all follow creation order; code that moves where
    // a control is made must keep every one of them in its place.
    const QStringList expected = {
        // player area
        "display_panel", "Label1", "WebBrowser1", "Panel6", "JvLabel2", "JvImage5", "Wait_Panel2",
        "JvLabel4", "JvLabel5", "JvAnimator1", "JvLabel11", "FlatSpeedButton2", "FlatSpeedButton1",
        "FlatSpeedButton3", "FlatSpeedButton4", "AdPanel", "AdBrowser", "sound_level",
        // button bar
        "Panel2", "hidelist", "settings_button", "Play", "Stop", "Button1", "Button2", "Button3",
        "Button4", "TopChannels", "Button5", "Button6",
        // list panel, Justin.tv page, Veetle page
        "Panel3", "PageControl1", "TabSheet1", "Panel1", "Label3", "SpeedButton1", "SpeedButton2",
        "ComboBox1", "justin_filter_box", "justin_filter_count", "chlist", "Panel8", "Label2",
        "ComboBox2", "Wait_Panel", "JvLabel1", "JvLabel3", "TabSheet2", "Panel4", "Label5",
        "veetle_categ_combo", "Wait_Panel3", "JvLabel6", "JvLabel7", "Panel5", "Label6",
        "SpeedButton5", "veetle_hd_checkbox", "veetle_sort_combo", "veetle_filter_box",
        "veetle_filter_count", "chlist_veetle", "veetle_list_notice",
        // chat column
        "Chat_panel", "Panel7", "Label4", "SpeedButton3", "SpeedButton4", "WebBrowser2",
        // window menu
        "PopupMenu1", "VisitWebsite2", "AlwaysonTop1", "ShowHide1", "ShowChat1", "ShowTopChannels1",
        "ChannelsList1", "ListonLeftSide1", "ListonRightSide1", "DisplayMode1", "VFrame1",
        "CompactMode1", "FullMode1", "Size1", "N768x5681", "N640x4801", "N384x1", "N320x2401",
        "FullScreen1", "N11", "Mute1", "VolumeUp1", "VolumeDown1", "N4", "Addnewchannel2",
        "Search1", "UltimulCanal1", "ListadePrograme1", "RecentlyWatched1", "N5", "MenuItem19",
        "roubleshooting1", "Skins1", "Default1", "CoolSkin1", "LightWhite1", "Longhorn1", "Vista1",
        "LightGreen1", "LightSilver1", "NoSkin1", "N6", "KeyboardShortcuts1", "MenuItem20", "Help1",
        "MenuItem21", "MenuItem22",
        // tray menu
        "PopupMenu2", "ShowKorvelOnline1", "FullMode2", "RecentlyWatched2", "N12", "Mute2",
        "VolumeUp2", "VolumeDown2", "N7", "MenuItem47", "MenuItem49", "MenuItem50", "MenuItem51",
        // list view menu, Justin.tv list menu, Veetle list menu
        "PopupMenu4", "MenuItem6", "N8", "MenuItem8", "N9", "Addnewschannel1", "PopupMenu3",
        "MenuItem1", "MenuItem2", "N3", "MenuItem34", "N10", "Addnewchannel1", "Editchannel1",
        "MenuItem39", "RemovefromFavorites1", "PopupMenu5", "MenuItem4v", "MenuItem5v",
        // timers, then the splitters, made last so that they stack on top
        "Timer_play", "timer_veetle_load", "load_panel", "timer_veetle", "AdPanelTimer",
        "JvxSplitter1", "JvxSplitter2"};
    MainWindowFixture f;
    TVexo_Main &w = f.create();
    QStringList actual;
    for (QObject *c : w.components())
        actual << c->objectName();
    EXPECT_EQ(actual, expected);
}

TEST(MainWindowDesign, CaptionsAreTheReferenceLanguageFilesEnglish) {
    // What translators translate is what the window shows in English.
    const QList<QPair<QString, QString>> reference = referenceMainWindowSection();
    ASSERT_FALSE(reference.isEmpty());
    MainWindowFixture f;
    TVexo_Main &w = f.create();
    // The list header's title is the design's until the window sets the
    // mode's title while it starts.
    const QStringList setAtStart = {"Label3"};
    for (const auto &entry : reference) {
        QObject *o = byName(w, entry.first);
        ASSERT_NE(o, nullptr) << entry.first.toStdString();
        if (!setAtStart.contains(entry.first)) {
            EXPECT_EQ(CaptionOf(o), entry.second) << entry.first.toStdString();
        }
    }
    EXPECT_EQ(CaptionOf(control<QLabel>(w, "Label3")), "Channels List");
}

TEST(MainWindowDesign, ControlsVisibilityAndShortcuts) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    struct Case {
        const char *name;
        bool visible; // as designed, before any handler changes it
    } cases[] = {
        {"Play", true},
        {"Stop", true},
        {"settings_button", true},
        {"hidelist", true},
        {"Button4", true},
        {"TopChannels", true},
        {"Button6", true},
        {"Button1", false},
        {"Button5", false},
        {"Label4", true},
        {"SpeedButton3", true},
        {"SpeedButton2", true},
        {"veetle_hd_checkbox", false},
        {"JvLabel5", true},
        {"JvLabel4", true},
        {"JvLabel11", true},
        {"AlwaysonTop1", true},
        {"VisitWebsite2", false},
        {"CompactMode1", false},
        {"UltimulCanal1", false},
        {"ChannelsList1", false},
        {"Skins1", false},
        {"Help1", false},
        {"MenuItem22", true},
        {"Editchannel1", false},
        {"MenuItem34", false},
        {"MenuItem49", false},
        {"ShowKorvelOnline1", true},
    };
    for (const Case &c : cases) {
        QObject *o = byName(w, c.name);
        ASSERT_NE(o, nullptr) << c.name;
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
    EXPECT_EQ(control<QAction>(w, "ShowHide1")->shortcut(), QKeySequence("Ctrl+A"));
    EXPECT_EQ(control<QAction>(w, "ShowChat1")->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(control<QAction>(w, "N320x2401")->shortcut(), QKeySequence("Ctrl+1"));
    EXPECT_EQ(control<QAction>(w, "Search1")->shortcut(), QKeySequence("S"));
    EXPECT_EQ(control<QAction>(w, "ListadePrograme1")->shortcut(), QKeySequence("F"));
    EXPECT_EQ(control<QAction>(w, "MenuItem19")->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(control<QMenu>(w, "PopupMenu2")->defaultAction(),
              control<QAction>(w, "ShowKorvelOnline1"));
    EXPECT_EQ(control<QLabel>(w, "JvImage5")->toolTip(), "Like us on Facebook");
    EXPECT_EQ(control<QToolButton>(w, "FlatSpeedButton4")->toolTip(), "Share with Stumble Upon");
    EXPECT_EQ(control<QLabel>(w, "JvImage5")->size(), QSize(66, 30));
}

TEST(MainWindowDesign, PagesListsAndTimers) {
    MainWindowFixture f;
    TVexo_Main &w = f.create();
    // Both lists one click away from the first start, the Veetle one in front.
    EXPECT_TRUE(control<QTabWidget>(w, "PageControl1")->isTabVisible(0));
    EXPECT_EQ(control<QTabWidget>(w, "PageControl1")->currentWidget(),
              control<QWidget>(w, "TabSheet2"));
    EXPECT_EQ(CaptionOf(control<QWidget>(w, "TabSheet1")), "Justin.tv Channels");
    EXPECT_EQ(CaptionOf(control<QWidget>(w, "TabSheet2")), "Veetle Channels");
    EXPECT_EQ(control<QComboBox>(w, "ComboBox1")->count(), 18);
    EXPECT_EQ(control<QComboBox>(w, "ComboBox1")->itemText(17), "All Channels");
    EXPECT_EQ(control<QComboBox>(w, "ComboBox1")->maxVisibleItems(), 20);
    EXPECT_EQ(control<QComboBox>(w, "ComboBox2")->count(), 20);
    EXPECT_EQ(control<QComboBox>(w, "ComboBox2")->itemText(8), "Portugues");
    EXPECT_EQ(control<QComboBox>(w, "ComboBox2")->maxVisibleItems(), 12);
    EXPECT_EQ(control<QComboBox>(w, "veetle_categ_combo")->count(), 12);
    EXPECT_EQ(control<QComboBox>(w, "veetle_sort_combo")->itemText(3), "Quality");
    // The lists' waiting boxes float over the tabs rather than sit in a
    // page: the list panel holds them above its tabs, the Veetle one on top.
    const QObjectList stack = control<QFrame>(w, "Panel3")->children();
    const auto depth = [&](const char *name) { return stack.indexOf(control<QWidget>(w, name)); };
    EXPECT_GE(depth("PageControl1"), 0);
    EXPECT_GT(depth("Wait_Panel"), depth("PageControl1"));
    EXPECT_GT(depth("Wait_Panel3"), depth("Wait_Panel"));
    EXPECT_EQ(depth("Wait_Panel3"), stack.size() - 1);
    struct T {
        QTimer *timer;
        int interval;
        bool active;
    } timers[] = {{control<QTimer>(w, "Timer_play"), 500, true},
                  {control<QTimer>(w, "timer_veetle_load"), 500, false},
                  {control<QTimer>(w, "load_panel"), 6000, false},
                  {control<QTimer>(w, "timer_veetle"), 3500, false},
                  {control<QTimer>(w, "AdPanelTimer"), 150, false}};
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
        const QRect list = control<QFrame>(w, "Panel3")->geometry();
        const QRect player = control<QFrame>(w, "display_panel")->geometry();
        const QRect bar = control<QFrame>(w, "Panel2")->geometry();
        EXPECT_EQ(bar.height(), 37);
        EXPECT_EQ(bar.bottom(), w.height() - 1);
        EXPECT_GE(list.width(), 195);
        EXPECT_GT(player.width(), 0) << size.width();
        EXPECT_FALSE(list.intersects(player));
        EXPECT_LE(player.right(), list.left()); // list on the right by default
        EXPECT_EQ(control<EdgeSplitter>(w, "JvxSplitter1")->width(), 4);
        EXPECT_EQ(control<QFrame>(w, "Panel6")->geometry(),
                  control<QFrame>(w, "display_panel")->rect());
    }
}

TEST(MainWindowDesign, EveryMenuShortcutIsAKeyOfTheKeyTable) {
    // The list of keys is built from the table; a shortcut given to a menu
    // entry and missing there would be a key the list does not show.
    MainWindowFixture f;
    TVexo_Main &w = f.create();
    int shortcuts = 0;
    for (QObject *c : w.components()) {
        auto *a = qobject_cast<QAction *>(c);
        if (!a || a->shortcut().isEmpty())
            continue;
        ++shortcuts;
        const QKeyCombination combination = a->shortcut()[0];
        const int key = int(combination.key());
        const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
        bool listed = false;
        for (const KeyBinding &b : KeyTable())
            listed = listed || (b.gesture == Gesture::None && (b.key == key || b.otherKey == key) &&
                                (mods & b.required) == b.required && !(mods & b.refused));
        EXPECT_TRUE(listed) << a->objectName() << " " << a->shortcut().toString();
    }
    EXPECT_GE(shortcuts, 10);
}
