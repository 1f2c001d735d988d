// The notification-area icon: the silent start, bringing the window back,
// minimising, the first-minimise balloon and the about box.
#include "main_window_fixture.h"

#include "core/config_keys.h"
#include "core/log.h"
#include "window/about_box.h"
#include "window/tray_room.h"

#include <QtTest/qtestspontaneevent.h>

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <gtest/gtest.h>

namespace {

// The tray's icon, as the desktop sees it: by its name.
QSystemTrayIcon *trayIcon(TVexo_Main &w) {
    auto *icon = w.findChild<QSystemTrayIcon *>(QStringLiteral("CoolTrayIcon1"));
    EXPECT_NE(icon, nullptr);
    return icon;
}

struct TrayFixture {
    MainWindowFixture f;
    QStringList balloons;
    explicit TrayFixture(const QByteArray &config = {}) {
        f.writeConfig("    <LogFile>TRUE</LogFile>\r\n" + config);
        ResetLogForNewRun();
        TVexo_Main &w = f.createAndShow();
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
        w.tray().setTrayAvailable([] { return true; });
        w.tray().setBalloon(
            [this](const QString &title, const QString &text) { balloons << title + "|" + text; });
    }
    ~TrayFixture() { SetLogEnabled(false); }
    TVexo_Main &w() { return *f.window; }
    // The user's minimise, as the window manager reports it.
    void userMinimise() {
        w().setWindowState(Qt::WindowMinimized);
        QWindowStateChangeEvent e(Qt::WindowNoState);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QCoreApplication::instance()->notify(&w(), &e);
    }
};

} // namespace

TEST(Tray, TheIconItsMenuAndTheSilentStart) {
    TrayFixture t;
    TVexo_Main &w = t.w();
    EXPECT_EQ(trayIcon(w)->toolTip(), "Tamsel Vexo Player");
    EXPECT_EQ(trayIcon(w)->contextMenu(), control<QMenu>(w, "PopupMenu2"));
    EXPECT_EQ(control<QMenu>(w, "PopupMenu2")->defaultAction(),
              control<QAction>(w, "ShowKorvelOnline1"));
    EXPECT_FALSE(trayIcon(w)->icon().isNull());
    EXPECT_FALSE(control<QAction>(w, "MenuItem49")->isVisible());

    const struct {
        bool silent, available, shown;
    } cases[] = {
        {false, true, true}, {false, false, true}, {true, true, false}, {true, false, true}};
    for (const auto &c : cases) {
        w.tray().setTrayAvailable([&c] { return c.available; });
        EXPECT_EQ(w.tray().startInTray(c.silent), c.shown) << c.silent << c.available;
    }
    w.tray().setTrayAvailable([] { return true; });
    EXPECT_TRUE(
        t.f.home.read("VexoPlayer.log").contains("no notification area: the window is shown"));

    // Double-click on the icon: a minimised window comes back normal.
    w.tray().minimizeToTray();
    EXPECT_TRUE(w.isMinimized());
    emit trayIcon(w)->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(w.isVisible());
    // Desktops that report a single click.
    w.tray().minimizeToTray();
    emit trayIcon(w)->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(w.isMinimized());
    // A window never shown (a silent start) shows for the first time.
    w.hide();
    control<QAction>(w, "ShowKorvelOnline1")->trigger();
    EXPECT_TRUE(w.isVisible());
}

TEST(Tray, TheBalloonOnlyOnceAndOnlyForTheUsersMinimise) {
    TrayFixture t;
    TVexo_Main &w = t.w();
    // The menu's minimise never shows it.
    control<QAction>(w, "MenuItem21")->trigger();
    control<QAction>(w, "MenuItem50")->trigger();
    EXPECT_TRUE(t.balloons.isEmpty());
    EXPECT_FALSE(w.config().ReadBoolean(ConfigKeys::Message, false));
    w.showNormal();
    t.userMinimise();
    ASSERT_EQ(t.balloons.size(), 1);
    EXPECT_EQ(t.balloons.first(),
              "Tamsel Vexo Player|Tamsel Vexo Player has minimized to the systray for faster "
              "access on next use. DoubleClick on this icon to open Tamsel Vexo Player.");
    EXPECT_TRUE(w.config().ReadBoolean(ConfigKeys::Message, false));
    w.showNormal();
    t.userMinimise();
    EXPECT_EQ(t.balloons.size(), 1);
}

TEST(Tray, NoBalloonOnceItWasShownBeforeOrWithoutANotificationArea) {
    TrayFixture t("    <Message>TRUE</Message>\r\n");
    t.userMinimise();
    EXPECT_TRUE(t.balloons.isEmpty());

    TrayFixture none;
    none.w().tray().setTrayAvailable([] { return false; });
    none.userMinimise();
    EXPECT_TRUE(none.balloons.isEmpty());
    // Kept for a desktop that has one.
    EXPECT_FALSE(none.w().config().ReadBoolean(ConfigKeys::Message, false));
}

TEST(Tray, TheAboutBox) {
    TrayFixture t;
    TVexo_Main &w = t.w();
    int opened = 0;
    w.tray().setDialogObserver([&](QDialog *d) {
        ++opened;
        // Closed whatever the checks find, so a failure can't hang the test.
        QTimer::singleShot(0, d, [d] { d->close(); });
        auto *box = qobject_cast<TAboutBox *>(d);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "About ...");
        EXPECT_EQ(box->size(), QSize(324, 324));
        EXPECT_EQ(box->pages->count(), 2);
        EXPECT_EQ(box->pages->currentIndex(), 0);
        EXPECT_EQ(box->pages->tabText(1), "Version History");
        EXPECT_TRUE(box->history->isReadOnly());
        EXPECT_TRUE(box->history->toPlainText().startsWith("Version 4.30"));
        const QString about = box->aboutText->toHtml();
        EXPECT_TRUE(about.contains("4.30"));
        EXPECT_TRUE(about.contains(w.addresses().ForumUrl()));
        EXPECT_TRUE(about.contains(w.addresses().ProductHomeUrl()));
    });
    control<QAction>(w, "MenuItem20")->trigger();
    control<QAction>(w, "MenuItem47")->trigger();
    EXPECT_EQ(opened, 2);
}
