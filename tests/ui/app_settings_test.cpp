// The form settings component on real (offscreen) windows: its checks, the
// placement store, size limits, system commands, hooks across a new native
// window, dropped files and embedding.
#include "form_fixture.h"
#include "main_window_fixture.h"

#include "components/app_settings.h"
#include "components/korvel_datasave.h"
#include "main/main_window_stores.h"
#include "ui/error_box.h"

#include <QtTest/qtestspontaneevent.h>

#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMoveEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindowStateChangeEvent>

#include <gtest/gtest.h>

namespace {

// As the window system delivers it (sendEvent would mark it as the
// program's own).
void sendSpontaneous(QObject *target, QEvent *event) {
    QSpontaneKeyEvent::setSpontaneous(event);
    QCoreApplication::instance()->notify(target, event);
}

} // namespace

TEST(AppSettings, OneComponentPerWindowAndOnlyOnAWindow) {
    QWidget w;
    TKorvel_AppSettings first(&w);
    try {
        TKorvel_AppSettings second(&w);
        FAIL() << "a second component was accepted";
    } catch (const EKorvel_DuplicateError &e) {
        EXPECT_EQ(e.message(), "You can have one and only one \r\nTKorvel_AppSettings Component "
                               "\r\nper form in your project");
    }
    QObject notAWindow;
    try {
        TKorvel_AppSettings none(&notAWindow);
        FAIL() << "a component without a window was accepted";
    } catch (const EKorvel_OwnerFormNeeded &e) {
        EXPECT_EQ(e.message(), "TKorvel_AppSettings needs to reside on a TCustomForm descendant");
    }
    // The window's own frame is read as the default set.
    EXPECT_EQ(first.Properties(), kDefaultFormProperties);
}

TEST(AppSettings, PlacementIsSavedAtCloseAndRestoredAtLoad) {
    FormFixture f;
    f.settings->Loaded();
    // Nothing stored yet: the window stays as it is.
    EXPECT_EQ(f.window->size(), QSize(400, 300));
    f.window->show();
    f.window->setGeometry(60, 70, 320, 240);
    f.window->close();
    EXPECT_EQ(f.store.ReadString("Placement", ""), "Placement");
    // Outer measures: with the frame the window manager (here the
    // offscreen platform) puts around it.
    const QRect frame = f.window->frameGeometry();
    EXPECT_EQ(f.store.ReadInteger("PlacementTestForm_Width", 0), frame.width());
    EXPECT_EQ(f.store.ReadInteger("PlacementTestForm_Left", 0), frame.left());
    EXPECT_EQ(f.store.ReadInteger("PlacementTestForm_WindowState", 0), 2);

    f.create();
    f.settings->Loaded();
    // Outer size and position: the frame is known once it shows.
    f.window->show();
    EXPECT_EQ(f.window->geometry(), QRect(60, 70, 320, 240));

    // A maximised window keeps its last normal size and position.
    f.window->show();
    f.window->showMaximized();
    f.window->close();
    EXPECT_EQ(f.store.ReadInteger("PlacementTestForm_WindowState", 0), 3);
    EXPECT_EQ(f.store.ReadInteger("PlacementTestForm_Width", 0), frame.width());
    f.create();
    f.settings->Loaded();
    EXPECT_TRUE(f.window->windowState() & Qt::WindowMaximized);
}

TEST(AppSettings, APositionOnAMonitorThatIsGoneComesBack) {
    FormFixture f;
    f.store.WriteInteger("PlacementTestForm_Left", 9000);
    f.store.WriteInteger("PlacementTestForm_Top", -5000);
    f.store.WriteString("Placement", "Placement");
    f.settings->Loaded();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(QRect(f.window->pos(), f.window->size())))
        << f.window->pos().x() << "," << f.window->pos().y();
}

TEST(AppSettings, ExtraLimitsJoinTheWindowsOwn) {
    FormFixture f;
    f.window->setMinimumSize(100, 200);
    f.window->setMaximumWidth(900);
    f.settings->Loaded();
    f.settings->Constraints().SetMinWidth(300);
    EXPECT_EQ(f.window->minimumSize(), QSize(300, 200));
    EXPECT_EQ(f.window->maximumWidth(), 900);
    EXPECT_EQ(f.window->maximumHeight(), QWIDGETSIZE_MAX);
    f.window->show();
    f.window->resize(50, 250);
    EXPECT_EQ(f.window->width(), 300);
    // The program may change them on each query.
    f.settings->OnGetConstraints = [](TKorvel_AppSettings *, int &, int &maxW, int &, int &) {
        maxW = 500;
    };
    f.settings->Constraints().SetMaxHeight(0);
    EXPECT_EQ(f.window->maximumWidth(), 500);
    EXPECT_EQ(f.window->minimumWidth(), 300);
}

TEST(AppSettings, OnlyTheUsersMinimiseIsASystemCommand) {
    FormFixture f;
    f.settings->Loaded();
    int minimise = 0, maximise = 0, restore = 0, close = 0;
    f.settings->OnSysMinimize = [&](TKorvel_AppSettings *s) {
        EXPECT_EQ(s, f.settings.get());
        ++minimise;
    };
    f.settings->OnSysMaximize = [&](TKorvel_AppSettings *) { ++maximise; };
    f.settings->OnSysRestore = [&](TKorvel_AppSettings *) { ++restore; };
    f.settings->OnSysClose = [&](TKorvel_AppSettings *) { ++close; };
    f.window->show();
    // The program's own doing.
    f.window->showMinimized();
    f.window->showNormal();
    EXPECT_EQ(minimise + restore, 0);
    // The window manager reports the user's button.
    f.window->setWindowState(Qt::WindowMinimized);
    QWindowStateChangeEvent userMinimised(Qt::WindowNoState);
    sendSpontaneous(f.window.get(), &userMinimised);
    EXPECT_EQ(minimise, 1);
    f.window->setWindowState(Qt::WindowNoState);
    QWindowStateChangeEvent userRestored(Qt::WindowMinimized);
    sendSpontaneous(f.window.get(), &userRestored);
    EXPECT_EQ(restore, 1);
    f.window->setWindowState(Qt::WindowMaximized);
    QWindowStateChangeEvent userMaximised(Qt::WindowNoState);
    sendSpontaneous(f.window.get(), &userMaximised);
    EXPECT_EQ(maximise, 1);
    EXPECT_EQ(minimise, 1);
    // Closing: the user's close box is a command, the program's close not.
    QCloseEvent programClose;
    QCoreApplication::sendEvent(f.window.get(), &programClose);
    EXPECT_EQ(close, 0);
    QCloseEvent userClose;
    sendSpontaneous(f.window.get(), &userClose);
    EXPECT_EQ(close, 1);
    // The command table itself.
    int other = 0;
    f.settings->OnSysOther = [&](TKorvel_AppSettings *) { ++other; };
    f.settings->SysCommand(61475);
    f.settings->SysCommand(12345);
    EXPECT_EQ(minimise, 2);
    EXPECT_EQ(other, 1);
}

TEST(AppSettings, TheHooksFollowANewNativeWindow) {
    FormFixture f;
    f.settings->Loaded();
    int moves = 0;
    QStringList seen;
    f.settings->OnMove = [&](TKorvel_AppSettings *) { ++moves; };
    f.window->show();
    // Let the first show's own native window settle, then count from there.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const int reloads = f.settings->ReloadCount();
    const WId before = f.window->winId();
    // No maximise box: the frame changes and Qt makes a new native window.
    f.settings->SetProperties(kDefaultFormProperties & ~wsMaximizeBox);
    EXPECT_FALSE(f.window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(f.window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(f.window->isVisible());
    ASSERT_TRUE(testenv::waitUntil([&] { return f.settings->ReloadCount() > reloads; }))
        << "winId " << before << " -> " << f.window->winId();
    EXPECT_EQ(f.settings->Properties(), kDefaultFormProperties & ~wsMaximizeBox);
    moves = 0;
    QMoveEvent move(QPoint(10, 10), QPoint(0, 0));
    QCoreApplication::sendEvent(f.window.get(), &move);
    EXPECT_EQ(moves, 1);
    // Still two hooks, not more.
    EXPECT_EQ(TKorvel_HookList::instance().HooksOf(f.settings.get()).size(), 2);
    // A frameless set and back.
    f.settings->SetProperties(0);
    EXPECT_TRUE(f.window->windowFlags() & Qt::FramelessWindowHint);
    f.settings->SetProperties(kDefaultFormProperties | wsexToolwindow);
    EXPECT_EQ(f.window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
}

TEST(AppSettings, DroppedLocalFilesWhenTheWindowTakesThem) {
    FormFixture f;
    f.settings->Loaded();
    QStringList names;
    int count = -1;
    QPoint at;
    QStringList each;
    f.settings->OnDropFiles = [&](TKorvel_AppSettings *, int x, int y, const QStringList &files,
                                  int n) {
        at = QPoint(x, y);
        names = files;
        count = n;
    };
    f.settings->OnEachDroppedFile = [&](TKorvel_AppSettings *, const QString &file) {
        each << file;
    };
    auto drop = [&] {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile("/tmp/Clip one.mkv"),
                      QUrl::fromLocalFile("/tmp/" + QString(260, 'x')),
                      QUrl::fromLocalFile("/tmp/b.txt")});
        // A drop reaches the window a drag entered first.
        QDragEnterEvent enter(QPoint(12, 34), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(f.window.get(), &enter);
        QDropEvent event(QPointF(12, 34), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.window.get(), &event);
    };
    drop();
    EXPECT_EQ(count, -1); // the window takes no files
    f.settings->SetProperties(kDefaultFormProperties | wsexAcceptFiles);
    EXPECT_TRUE(f.window->acceptDrops());
    drop();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(at, QPoint(12, 34));
    // The paths as they are: letter case matters here, and long ones stay.
    EXPECT_EQ(names, (QStringList{"/tmp/Clip one.mkv", "/tmp/" + QString(260, 'x'), "/tmp/b.txt"}));
    EXPECT_EQ(each, names);
}

TEST(AppSettings, EmbeddedInAnotherWindowsPanel) {
    FormFixture f;
    f.settings->Loaded();
    QWidget host;
    host.resize(500, 400);
    auto *panel = new QWidget(&host);
    panel->setGeometry(10, 10, 300, 200);
    host.show();
    f.settings->SetParentAlign(TKorvel_ParentAlign::Client);
    f.settings->SetParent(panel);
    EXPECT_EQ(f.window->parentWidget(), panel);
    EXPECT_EQ(f.window->geometry(), QRect(0, 0, 300, 200));
    panel->resize(250, 150);
    EXPECT_EQ(f.window->geometry(), QRect(0, 0, 250, 150));
    f.settings->SetParentAlign(TKorvel_ParentAlign::Bottom);
    f.window->resize(250, 40);
    f.settings->SetParentAlign(TKorvel_ParentAlign::Bottom);
    EXPECT_EQ(f.window->geometry(), QRect(0, 110, 250, 40));
    // One of the window's own controls is refused.
    auto *own = new QWidget(f.window.get());
    f.settings->SetParent(own);
    EXPECT_EQ(f.settings->Parent(), panel);
    f.settings->SetParent(nullptr);
    EXPECT_TRUE(f.window->isWindow());
    EXPECT_EQ(f.settings->Parent(), nullptr);
}

TEST(AppSettings, TheMainWindowKeepsItsPlacementAndStaysOnTopThroughTheComponent) {
    MainWindowFixture f;
    {
        TVexo_Main &w = f.createAndShow();
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
        w.setGeometry(40, 30, 700, 520);
        w.Korvel_AppSettings1.SetTopMost(true);
        EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(w.isVisible());
        w.Korvel_AppSettings1.SetTopMost(false);
        EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
        f.closeAndRelease();
    }
    TKorvel_DataSave store;
    ConfigureMainWindowDataStore(store);
    EXPECT_EQ(store.ReadString("VideoWindow", ""), "VideoWindow");
    // The outer size and position: the window's plus its frame.
    const QRect frame(38, 28, 704, 524);
    EXPECT_EQ(store.ReadInteger("VideoWindowVexo_Main_Width", 0), frame.width());
    EXPECT_EQ(store.ReadInteger("VideoWindowVexo_Main_Top", 0), frame.top());
    TVexo_Main &w = f.createAndShow();
    EXPECT_EQ(w.geometry(), QRect(40, 30, 700, 520));
}

TEST(AppSettings, LowMemoryOncePerSpellAndHandlerErrorsReachTheErrorReport) {
    FormFixture f;
    QList<int> ratios;
    f.settings->OnSysMemLow = [&](TKorvel_AppSettings *, int ratio) { ratios << ratio; };
    f.settings->Loaded();
    const QByteArray low = "MemTotal: 1000 kB\nMemAvailable: 10 kB\n";
    const QByteArray fine = "MemTotal: 1000 kB\nMemAvailable: 900 kB\n";
    f.settings->CheckMemory(low);
    f.settings->CheckMemory(low);
    f.settings->CheckMemory(fine);
    f.settings->CheckMemory(low);
    EXPECT_EQ(ratios, (QList<int>{64879, 64879}));

    // A handler that fails: the program's error report shows it, and the
    // event still reaches the window.
    QStringList shown;
    const auto previous = SetErrorPresenter([&](const QString &m) { shown << m; });
    f.settings->OnMove = [](TKorvel_AppSettings *) { throw VexoError("move failed"); };
    f.window->show();
    QMoveEvent move(QPoint(5, 5), QPoint(0, 0));
    QCoreApplication::sendEvent(f.window.get(), &move);
    EXPECT_TRUE(testenv::waitUntil([&] { return !shown.isEmpty(); }));
    SetErrorPresenter(previous);
    EXPECT_EQ(shown.first(), "move failed");
}
