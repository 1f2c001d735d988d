// The skin engine: each built-in skin styles every window, "No Skin" gives
// the desktop's look back, and the start-up and menu rules.
#include "main_window_fixture.h"
#include "skin_sample.h"

#include "core/config_keys.h"
#include "window/about_box.h"
#include "window/settings_dialog.h"
#include "window/skin_engine.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QStringList styleWarnings;

void catchStyleWarnings(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type == QtWarningMsg && text.contains("style sheet", Qt::CaseInsensitive))
        styleWarnings << text;
}

// The colour in the middle of a widget as it draws itself now.
QColor drawnColour(QWidget *w, QPoint at = {}) {
    const QImage image = w->grab().toImage();
    if (at.isNull())
        at = QPoint(image.width() / 2, image.height() / 2);
    return image.pixelColor(at);
}

} // namespace

TEST(Skins, EverySkinStylesTheWindowsAndNoSkinGivesTheDesktopBack) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    // The start-up default: "Vista XP".
    EXPECT_TRUE(SkinEngine::instance().Active());
    EXPECT_EQ(SkinEngine::instance().Loaded(), 4);

    SkinEngine::instance().SetActive(false);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    const QColor desktopBar = drawnColour(control<QFrame>(w, "Panel2"), QPoint(2, 2));
    const QColor desktopLink = QGuiApplication::palette().color(QPalette::Link);
    QDialog dialog;
    auto *button = new QPushButton("Button", &dialog);
    button->resize(120, 30);
    dialog.resize(200, 100);
    dialog.show();
    const QColor desktopButton = drawnColour(button);

    const QtMessageHandler previous = qInstallMessageHandler(catchStyleWarnings);
    QSet<QRgb> bars, buttons;
    for (int i = 0; i < SkinEngine::SkinNames().size(); ++i) {
        SCOPED_TRACE(SkinEngine::SkinNames()[i].toStdString());
        ASSERT_TRUE(SkinEngine::instance().LoadSkin(i));
        SkinEngine::instance().SetActive(true);
        EXPECT_FALSE(qApp->styleSheet().isEmpty());
        // Every window: the main window's bar and a dialog's button.
        bars.insert(drawnColour(control<QFrame>(w, "Panel2"), QPoint(2, 2)).rgb());
        buttons.insert(drawnColour(button).rgb());
        // The player's cover keeps its black.
        control<QFrame>(w, "Panel6")->show();
        control<QFrame>(w, "Panel6")->raise();
        EXPECT_EQ(drawnColour(control<QFrame>(w, "Panel6"), QPoint(3, 3)), QColor(Qt::black));
        const QString out = qEnvironmentVariable("VEXO_SKIN_SHOTS");
        if (!out.isEmpty() && i == 4) {
            // The dialogs, in the default skin.
            Tsettings_form settings(w.config(), w.state());
            settings.show();
            settings.grab().save(QDir(out).filePath("settings_dialog.png"));
            TAboutBox about(w.addresses());
            about.show();
            about.grab().save(QDir(out).filePath("about_box.png"));
        }
        if (!out.isEmpty()) {
            w.grab().save(QDir(out).filePath(
                "skin_" + SkinEngine::SkinNames()[i].toLower().replace(' ', '_') + ".png"));
        }
        control<QFrame>(w, "Panel6")->hide();
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(styleWarnings, QStringList());
    // Seven skins, seven looks.
    EXPECT_EQ(bars.size(), 7);
    EXPECT_GE(buttons.size(), 6);

    SkinEngine::instance().SetActive(false);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(drawnColour(control<QFrame>(w, "Panel2"), QPoint(2, 2)), desktopBar);
    EXPECT_EQ(drawnColour(button), desktopButton);
    // Links too, which a skin colours through the palette.
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Link), desktopLink);
    // A position beyond the store loads nothing.
    EXPECT_FALSE(SkinEngine::instance().LoadSkin(7));
    EXPECT_EQ(SkinEngine::instance().Loaded(), 6);
}

TEST(Skins, TheHiddenSkinsMenuAndTheStoredChoice) {
    MainWindowFixture f;
    f.writeConfig("    <UsedSkin>-1</UsedSkin>\r\n");
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    EXPECT_FALSE(SkinEngine::instance().Active());
    EXPECT_FALSE(w.state().SkinsEnabled);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());

    control<QAction>(w, "CoolSkin1")->trigger();
    EXPECT_EQ(w.config().ReadInteger(ConfigKeys::UsedSkin, -9), 1);
    EXPECT_TRUE(SkinEngine::instance().Active());
    EXPECT_EQ(SkinEngine::instance().Loaded(), 1);
    EXPECT_FALSE(w.state().SkinsEnabled); // the menu leaves the flag alone
    control<QAction>(w, "NoSkin1")->trigger();
    EXPECT_EQ(w.config().ReadInteger(ConfigKeys::UsedSkin, -9), -1);
    EXPECT_FALSE(SkinEngine::instance().Active());
    control<QAction>(w, "LightSilver1")->trigger();
    EXPECT_EQ(w.config().ReadInteger(ConfigKeys::UsedSkin, -9), 6);
    EXPECT_EQ(SkinEngine::instance().Loaded(), 6);
    SkinEngine::instance().SetActive(false);
}

// The share buttons on the cover show their pictures whole, big enough to
// recognise, in every skin and with none; each says what it does.
TEST(Skins, TheShareButtonsShowTheirPicturesWholeInEverySkin) {
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    control<QFrame>(w, "Panel6")->show();
    control<QFrame>(w, "Panel6")->raise();
    const QList<std::pair<QToolButton *, const char *>> buttons = {
        {control<QToolButton>(w, "FlatSpeedButton2"), "Share with Facebook"},
        {control<QToolButton>(w, "FlatSpeedButton1"), "Share with Twitter"},
        {control<QToolButton>(w, "FlatSpeedButton3"), "Share with Digg"},
        {control<QToolButton>(w, "FlatSpeedButton4"), "Share with Stumble Upon"}};
    // The picture's extent: the pixels that differ from the button's corner.
    const auto pictureSize = [](QToolButton *b) {
        const QImage image = b->grab().toImage();
        const QColor corner = image.pixelColor(0, 0);
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - corner.red()) + std::abs(c.green() - corner.green()) +
                        std::abs(c.blue() - corner.blue()) >
                    60)
                    box |= QRect(x, y, 1, 1);
            }
        return box.size();
    };
    for (int skin = -1; skin < int(SkinEngine::SkinNames().size()); ++skin) {
        SCOPED_TRACE(skin < 0 ? std::string("no skin") : skinsample::skinTestName(skin));
        std::unique_ptr<skinsample::SkinOn> on;
        if (skin >= 0)
            on = std::make_unique<skinsample::SkinOn>(skin);
        QCoreApplication::processEvents();
        for (const auto &[button, hint] : buttons) {
            SCOPED_TRACE(hint);
            EXPECT_EQ(button->toolTip(), hint);
            EXPECT_EQ(button->accessibleName(), hint);
            const QSize drawn = pictureSize(button);
            EXPECT_GE(drawn.width(), 24) << drawn.width() << "x" << drawn.height();
            EXPECT_GE(drawn.height(), 24) << drawn.width() << "x" << drawn.height();
        }
    }
}
