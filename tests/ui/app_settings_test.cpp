// The form settings component on real (offscreen) windows: its checks, the
// placement store, size limits, system commands, hooks across a new native
// window, dropped files, embedding, background painting and caption buttons.
#include "main_window_fixture.h"

#include "components/app_settings.h"
#include "components/korvel_datasave.h"
#include "main/main_window_stores.h"
#include "main/vexo_application.h"

#include <QtTest/qtestspontaneevent.h>

#include <QAction>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindowStateChangeEvent>

#include <gtest/gtest.h>

namespace {

// A plain window with the component and a data store in the registry
// stand-in, as a form of the program would have them.
struct FormFixture {
    testenv::TempHome home;
    TKorvel_DataSave store;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<TKorvel_AppSettings> settings;

    FormFixture() { create(); }
    void create() {
        settings.reset();
        window = std::make_unique<QWidget>();
        window->setObjectName("TestForm");
        window->resize(400, 300);
        ConfigureMainWindowDataStore(store);
        store.SetOnError([](TKorvel_DataSave *) {});
        settings = std::make_unique<TKorvel_AppSettings>(window.get());
        TKorvel_FormStore &fs = settings->FormStore();
        fs.SetStoreKey("Placement");
        fs.SetSize(true);
        fs.SetLocation(true);
        fs.SetState(true);
        fs.SetVisible(true);
        fs.SetStore(&store);
    }
    ~FormFixture() {
        settings.reset();
        window.reset();
    }
};

// As the window system delivers it (sendEvent would mark it as the
// program's own).
void sendSpontaneous(QObject *target, QEvent *event) {
    QSpontaneKeyEvent::setSpontaneous(event);
    QCoreApplication::instance()->notify(target, event);
}

QColor pixel(const QImage &image, int x, int y) {
    return image.pixelColor(x, y);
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
        w.Timer_play->stop();
        w.timer_veetle_load->stop();
        w.setGeometry(40, 30, 700, 520);
        w.applyTopMost(true);
        EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(w.isVisible());
        w.applyTopMost(false);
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

// ---------------------------------------------------------------- painting

TEST(FormBackgroundPaint, GradientsBrushesAndTextures) {
    TKorvel_FormBackground b;
    QImage image(64, 64, QImage::Format_RGB32);
    auto paint = [&] {
        image.fill(Qt::magenta);
        QPainter p(&image);
        return b.Paint(p, 64, 64, QColor(10, 20, 30));
    };
    EXPECT_FALSE(paint()); // normal: the window paints itself
    EXPECT_EQ(pixel(image, 5, 5), QColor(Qt::magenta));

    b.SetBackgroundStyle(bGradient);
    b.Gradient().SetBeginColor(Qt::black);
    b.Gradient().SetEndColor(Qt::white);
    b.Gradient().SetColorCount(300); // ignored
    b.Gradient().SetColorCount(1);   // ignored
    EXPECT_EQ(b.Gradient().ColorCount(), 32);
    b.Gradient().SetColorCount(2);
    EXPECT_EQ(b.Gradient().ColorCount(), 2);
    b.Gradient().SetColorCount(255);
    EXPECT_EQ(b.Gradient().ColorCount(), 255);
    b.Gradient().SetColorCount(32);
    EXPECT_TRUE(paint());
    EXPECT_EQ(pixel(image, 30, 0), QColor(1, 1, 1));
    EXPECT_EQ(pixel(image, 30, 63), QColor(255, 255, 255));
    EXPECT_LT(pixel(image, 30, 20).red(), pixel(image, 30, 40).red());

    b.Gradient().SetFillStyle(Vertical);
    paint();
    EXPECT_EQ(pixel(image, 0, 30), QColor(1, 1, 1));
    EXPECT_EQ(pixel(image, 63, 30), QColor(255, 255, 255));

    b.Gradient().SetFillStyle(RoundMiddle);
    paint();
    EXPECT_EQ(pixel(image, 0, 0), QColor(0, 0, 0)); // the first colour's fill
    EXPECT_GT(pixel(image, 32, 32).red(), 240);

    // A colour in between: red in the middle of a horizontal run.
    b.Gradient().SetFillStyle(Horizontal);
    b.Gradient().SetColorsInBetween({"clRed", "not a colour"});
    paint();
    // (A channel that comes out 0 is drawn as 1.)
    EXPECT_EQ(pixel(image, 10, 31), QColor(255, 1, 1));
    EXPECT_EQ(pixel(image, 10, 0), QColor(1, 1, 1));

    // Hatches: the gaps white, or the window's colour.
    b.SetBackgroundStyle(bBrushFillUseCurrent);
    b.BrushFill().SetBrushColor(Qt::red);
    b.BrushFill().SetBrushStyle(Qt::HorPattern);
    paint();
    QSet<QRgb> colours;
    for (int y = 0; y < 16; ++y)
        colours.insert(image.pixel(5, y));
    EXPECT_EQ(colours, (QSet<QRgb>{QColor(Qt::red).rgb(), QColor(Qt::white).rgb()}));
    b.SetBackgroundStyle(bBrushFillFormColor);
    paint();
    colours.clear();
    for (int y = 0; y < 16; ++y)
        colours.insert(image.pixel(5, y));
    EXPECT_EQ(colours, (QSet<QRgb>{QColor(Qt::red).rgb(), QColor(10, 20, 30).rgb()}));
    b.BrushFill().SetBrushStyle(Qt::SolidPattern);
    paint();
    EXPECT_EQ(pixel(image, 40, 40), QColor(Qt::red));

    // Texture: nothing without a picture.
    b.SetBackgroundStyle(bTexture);
    EXPECT_FALSE(paint());
    QImage tile(10, 10, QImage::Format_RGB32);
    tile.fill(Qt::blue);
    tile.setPixelColor(0, 0, Qt::green);
    tile.setPixelColor(9, 9, Qt::yellow);
    b.Texture().SetImage(tile);
    EXPECT_TRUE(paint());
    for (const QPoint &p :
         {QPoint(0, 0), QPoint(10, 0), QPoint(60, 0), QPoint(0, 60), QPoint(30, 50)})
        EXPECT_EQ(pixel(image, p.x(), p.y()), QColor(Qt::green)) << p.x() << "," << p.y();
    b.Texture().SetImageStyle(isCenter);
    paint();
    EXPECT_EQ(pixel(image, 27, 27), QColor(Qt::green));
    EXPECT_EQ(pixel(image, 36, 36), QColor(Qt::yellow));
    EXPECT_EQ(pixel(image, 5, 5), QColor(Qt::magenta)); // only the picture is painted
    b.Texture().SetImageStyle(isStretched);
    b.Texture().SetTransparentColor(QColor(Qt::blue));
    b.Texture().SetTransparentBackground(QColor(Qt::cyan));
    paint();
    EXPECT_EQ(pixel(image, 32, 32), QColor(Qt::cyan));
    EXPECT_EQ(pixel(image, 1, 1), QColor(Qt::green));
    EXPECT_EQ(pixel(image, 62, 62), QColor(Qt::yellow));
}

TEST(FormBackgroundPaint, TheWindowShowsItsBackgroundAndRepaintsOnChange) {
    FormFixture f;
    f.settings->Loaded();
    int changes = 0;
    f.settings->Background().OnChanged = [&] { ++changes; };
    f.settings->Background().SetBackgroundStyle(bBrushFillUseCurrent);
    f.settings->Background().BrushFill().SetBrushColor(QColor(0, 128, 0));
    EXPECT_EQ(changes, 2);
    f.window->show();
    const QImage shot = f.window->grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, 100), QColor(0, 128, 0));
}

TEST(FormBackgroundPaint, TheStyleSheetForTheNotes) {
    // Every style on one sheet; written out when VEXO_SHEET_OUT names a file.
    const int tile = 112, gap = 8, columns = 6;
    QList<std::function<void(TKorvel_FormBackground &)>> setups;
    QStringList titles;
    const char *names[] = {
        "Circle",       "Horizontal",        "Vertical",           "LeftBottom",  "RoundMiddle",
        "SquareMiddle", "Spectral",          "DoppelFlash",        "Singleflash", "MiddleHBar",
        "MiddleVBar",   "VerticalDoppelBar", "HorizontalDoppelBar"};
    for (int s = 0; s < kFillStyleCount; ++s) {
        titles << names[s];
        setups << [s](TKorvel_FormBackground &b) {
            b.SetBackgroundStyle(bGradient);
            b.Gradient().SetBeginColor(QColor(0, 32, 96));
            b.Gradient().SetEndColor(QColor(255, 220, 120));
            b.Gradient().SetFillStyle(TKorvel_FormFillStyle(s));
        };
    }
    titles << "3 colours";
    setups << [](TKorvel_FormBackground &b) {
        b.SetBackgroundStyle(bGradient);
        b.Gradient().SetBeginColor(Qt::black);
        b.Gradient().SetEndColor(Qt::white);
        b.Gradient().SetColorsInBetween({"clRed"});
        b.Gradient().SetFillStyle(Vertical);
    };
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(QColor(200, 60, 60));
    for (int x = 0; x < 24; ++x)
        picture.setPixelColor(x, x % 16, Qt::white);
    for (int st = 0; st < 3; ++st) {
        titles << QStringList{"tile", "centre", "stretch"}[st];
        setups << [picture, st](TKorvel_FormBackground &b) {
            b.SetBackgroundStyle(bTexture);
            b.Texture().SetImage(picture);
            b.Texture().SetImageStyle(TKorvel_FormImageStyle(st));
        };
    }
    const Qt::BrushStyle brushes[] = {Qt::SolidPattern,    Qt::HorPattern,   Qt::VerPattern,
                                      Qt::FDiagPattern,    Qt::BDiagPattern, Qt::CrossPattern,
                                      Qt::DiagCrossPattern};
    const char *brushNames[] = {"solid",      "horizontal", "vertical",      "diagonal \\",
                                "diagonal /", "cross",      "diagonal cross"};
    for (int i = 0; i < 7; ++i) {
        const Qt::BrushStyle bs = brushes[i];
        titles << QStringLiteral("brush: ") + brushNames[i];
        setups << [bs](TKorvel_FormBackground &b) {
            b.SetBackgroundStyle(bBrushFillUseCurrent);
            b.BrushFill().SetBrushColor(QColor(30, 90, 200));
            b.BrushFill().SetBrushStyle(bs);
        };
    }
    const int rows = (int(setups.size()) + columns - 1) / columns;
    QImage sheet(columns * (tile + gap) + gap, rows * (tile + gap + 14) + gap,
                 QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter p(&sheet);
    QList<QImage> tiles;
    for (int i = 0; i < setups.size(); ++i) {
        TKorvel_FormBackground b;
        setups[i](b);
        QImage one(tile, tile, QImage::Format_RGB32);
        one.fill(QColor(236, 236, 236));
        QPainter tp(&one);
        EXPECT_TRUE(b.Paint(tp, tile, tile, QColor(236, 236, 236))) << titles[i].toStdString();
        tp.end();
        tiles << one;
        const int x = gap + (i % columns) * (tile + gap);
        const int y = gap + (i / columns) * (tile + gap + 14);
        p.drawImage(x, y, one);
        p.setPen(Qt::black);
        QFont font = p.font();
        font.setPixelSize(10);
        p.setFont(font);
        p.drawText(QRect(x, y + tile, tile, 14), Qt::AlignCenter, titles[i]);
    }
    p.end();
    // Every style draws something of its own.
    for (int i = 0; i < tiles.size(); ++i)
        for (int j = i + 1; j < tiles.size(); ++j)
            EXPECT_NE(tiles[i], tiles[j])
                << titles[i].toStdString() << " = " << titles[j].toStdString();
    const QString out = qEnvironmentVariable("VEXO_SHEET_OUT");
    if (!out.isEmpty()) {
        EXPECT_TRUE(sheet.save(out));
    }
}

// ---------------------------------------------------------------- caption buttons

TEST(CaptionButtons, PlacedAtTheTopRightAndClickedByTheMouse) {
    FormFixture f;
    f.settings->Loaded();
    f.window->show();
    TKorvel_CButtons &buttons = f.settings->Buttons();
    TKorvel_CButton *one = buttons.Add();
    one->SetCaption("One");
    TKorvel_CButton *two = buttons.Add();
    two->SetWidth(10);
    two->SetWidth(-5);
    EXPECT_EQ(two->Width(), 10);
    EXPECT_GT(one->Width(), 2);
    const QList<QRect> want = PlaceCaptionButtons(f.window->width(), TKorvel_CButtons::Metrics(),
                                                  [] {
                                                      FrameStyle s = FrameStyleFromProperties(
                                                          kDefaultFormProperties, false);
                                                      s.sysMenu = false;
                                                      return s;
                                                  }(),
                                                  {one->Width(), 10});
    EXPECT_EQ(one->rect, want[0]);
    EXPECT_EQ(two->rect, want[1]);
    EXPECT_EQ(one->rect.right(), f.window->width() - 4);
    QWidget *strip = buttons.strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());

    int clicks = 0;
    one->OnClick = [&](TKorvel_CButton *b) {
        EXPECT_EQ(b, one);
        ++clicks;
    };
    auto mouse = [&](QEvent::Type type, QPoint windowPoint) {
        const QPoint local = windowPoint - strip->pos();
        QMouseEvent e(type, local, strip->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &e);
    };
    mouse(QEvent::MouseButtonPress, one->rect.center());
    EXPECT_TRUE(one->pressed && one->held);
    mouse(QEvent::MouseButtonRelease, one->rect.center());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(one->pressed || one->held);
    // Released elsewhere: no click.
    mouse(QEvent::MouseButtonPress, one->rect.center());
    mouse(QEvent::MouseMove, two->rect.center());
    EXPECT_FALSE(one->pressed);
    mouse(QEvent::MouseButtonRelease, two->rect.center());
    EXPECT_EQ(clicks, 1);

    // A disabled button is not pressed by the mouse; clicked, it still
    // opens its menu but raises nothing.
    QMenu menu;
    menu.addAction("entry");
    one->SetDropDownmenu(&menu);
    one->SetEnabled(false);
    mouse(QEvent::MouseButtonPress, one->rect.center());
    EXPECT_FALSE(one->held);
    one->Click();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(clicks, 1);
    menu.close();

    // The window grows: the buttons follow its right edge.
    f.window->resize(f.window->width() + 100, f.window->height());
    EXPECT_EQ(one->rect.right(), f.window->width() - 4);
    buttons.Delete(1);
    buttons.Delete(0);
    EXPECT_FALSE(strip->isVisible());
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
    const auto previous = VexoApplication::setErrorPresenter([&](const QString &m) { shown << m; });
    f.settings->OnMove = [](TKorvel_AppSettings *) { throw VexoError("move failed"); };
    f.window->show();
    QMoveEvent move(QPoint(5, 5), QPoint(0, 0));
    QCoreApplication::sendEvent(f.window.get(), &move);
    EXPECT_TRUE(testenv::waitUntil([&] { return !shown.isEmpty(); }));
    VexoApplication::setErrorPresenter(previous);
    EXPECT_EQ(shown.first(), "move failed");
}
