// The list of keys (F1, "Keyboard shortcuts"): what it shows is the key
// table, and the window acts on every key of the table that is its own.
#include "main_window_fixture.h"

#include "favorites/favorites_room.h"
#include "ui/channel_list_view.h"
#include "ui/language.h"
#include "window/display_room.h"
#include "window/key_list_window.h"
#include "window/window_keys.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Counts the key presses that reach a control: none, when the window took
// the key before it.
struct KeysSeen : QObject {
    int presses = 0;
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

struct KeyListFixture {
    MainWindowFixture f;
    KeyListFixture() {
        TVexo_Main &w = f.createAndShow();
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
        w.favorites().setDialogObserver(
            [](QDialog *d) { QTimer::singleShot(0, d, &QDialog::close); });
    }
    TVexo_Main &w() { return *f.window; }
    QWidget *list() { return control<ChannelListView>(w(), "chlist_veetle"); }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QCoreApplication::sendEvent(list(), &e);
    }
    KeyListWindow *shown() { return qobject_cast<KeyListWindow *>(w().display().keyListWindow()); }
};

} // namespace

TEST(KeyList, F1AndTheMenuEntryShowTheKeyTableGroupedOnce) {
    KeyListFixture t;
    EXPECT_EQ(t.shown(), nullptr);
    t.key(Qt::Key_F1);
    KeyListWindow *window = t.shown();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());

    // Row by row what the key table makes of itself.
    const QList<KeyListGroup> groups = KeyList();
    ASSERT_EQ(window->list->topLevelItemCount(), groups.size());
    for (int g = 0; g < groups.size(); ++g) {
        const QTreeWidgetItem *heading = window->list->topLevelItem(g);
        EXPECT_EQ(heading->text(0), groups[g].heading);
        ASSERT_EQ(heading->childCount(), groups[g].rows.size()) << g;
        for (int r = 0; r < groups[g].rows.size(); ++r) {
            EXPECT_EQ(heading->child(r)->text(0), groups[g].rows[r].keys);
            EXPECT_EQ(heading->child(r)->text(1), groups[g].rows[r].description);
        }
    }
    // Every key and gesture of the table under its own heading.
    for (const KeyBinding &b : KeyTable()) {
        const QTreeWidgetItem *heading = window->list->topLevelItem(int(b.group));
        bool found = false;
        for (int r = 0; r < heading->childCount(); ++r)
            found = found || (heading->child(r)->text(0).contains(KeyCaption(b)) &&
                              heading->child(r)->text(1) == Translate(b.description));
        EXPECT_TRUE(found) << b.description;
    }

    // F1 again brings the same window forward; closed, the menu's entry
    // opens it anew.
    t.key(Qt::Key_F1);
    EXPECT_EQ(t.shown(), window);
    EXPECT_EQ(t.w().findChildren<KeyListWindow *>().size(), 1);
    window->okButton->click();
    ASSERT_TRUE(testenv::waitUntil([&] { return t.shown() == nullptr; }));
    QAction *entry = control<QAction>(t.w(), "KeyboardShortcuts1");
    EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::Key_F1));
    entry->trigger();
    ASSERT_NE(t.shown(), nullptr);
    EXPECT_TRUE(t.shown()->isVisible());
}

TEST(KeyList, TheWindowTakesEveryKeyTheTableGivesIt) {
    KeyListFixture t;
    KeysSeen seen;
    t.list()->installEventFilter(&seen);
    // A key of no one's reaches the control.
    t.key(Qt::Key_Q);
    ASSERT_EQ(seen.presses, 1);
    seen.presses = 0;
    for (const KeyBinding &b : KeyTable()) {
        // The sound's keys are another room's.
        if (b.scope != KeyScope::Window || b.group == KeyGroup::Sound)
            continue;
        for (int k : {b.key, b.otherKey}) {
            if (k == 0)
                continue;
            t.w().display().fullMode();
            t.key(k, b.required);
            EXPECT_EQ(seen.presses, 0) << b.description << " key " << k;
            seen.presses = 0;
            if (t.shown())
                t.shown()->close();
        }
    }
}

TEST(KeyList, InTheLanguageShown) {
    MainWindowFixture f;
    QDir(f.home.path()).mkpath("Languages");
    for (const char *name : {"English", "German"})
        QFile::copy(QStringLiteral(VEXO_SOURCE_DIR) + "/data/Languages/" + name + ".lng",
                    f.home.file(QString("Languages/") + name + ".lng"));
    f.writeConfig("    <Language>German</Language>\r\n");
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    control<QAction>(w, "KeyboardShortcuts1")->trigger();
    auto *window = qobject_cast<KeyListWindow *>(w.display().keyListWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Tamsel Vexo Player - Tastenkürzel"));
    EXPECT_EQ(window->list->topLevelItem(0)->text(0), "Wiedergabe");
    EXPECT_EQ(window->list->headerItem()->text(0), "Tasten");
    EXPECT_EQ(control<QAction>(w, "KeyboardShortcuts1")->text(), QString::fromUtf8("Tastenkürzel"));
    // The channels watched last, none yet.
    QMenu *recent = control<QMenu>(w, "RecentlyWatched1");
    EXPECT_EQ(recent->title(), "Zuletzt gesehen");
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_EQ(recent->actions()[0]->text(), QString::fromUtf8("Noch keine Kanäle gesehen"));
}
