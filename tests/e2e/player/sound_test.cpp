// The sound in the real main window against the real vexo-service: the
// window's keys, the wheel over the picture and the two menus set the level,
// the stored keys and the media controls follow it, and the test card's tone
// in the player view plays at it, for both kinds of channel.
#include "core/config_keys.h"
#include "core/config_store.h"
#include "justin/justin_list_room.h"
#include "main/vexo_main.h"
#include "player/player_room.h"
#include "ui/channel_list_view.h"
#include "veetle/veetle_player_room.h"
#include "window/media_controls.h"
#include "window/skin_engine.h"
#include "window_controls.h"

#include "service_process.h"
#include "test_env.h"
#include "web_eval.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The card's tone as the page's own script sees it.
const char kTone[] = "(function () { var t = document.getElementById('tone');"
                     " return t ? t.volume + ' ' + t.muted + (t.paused ? ' paused' : '') : 'none';"
                     " })()";

struct SoundFixture {
    svctest::ServiceProcess service;
    testenv::TempHome home;
    AddressTable addresses;
    std::unique_ptr<ConfigStore> config;
    std::unique_ptr<TVexo_Main> w;
    QList<double> announced; // the volumes the media controls announced

    explicit SoundFixture(const QByteArray &settings) {
        QString error;
        EXPECT_TRUE(service.start({}, &error)) << error.toStdString();
        QFile::copy(service.addressesFile(), home.file("Addresses.ini"));
        home.write("VexoPlayer.xml",
                   "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
                   "  <Settings>\r\n" +
                       settings + "  </Settings>\r\n</Configuration>\r\n");
        QStringList problems;
        addresses.loadFile(home.file("Addresses.ini"), &problems);
        config = std::make_unique<ConfigStore>(home.file("VexoPlayer.xml"));
        w = std::make_unique<TVexo_Main>(*config, addresses);
        auto *media = w->findChild<MediaControls *>();
        EXPECT_NE(media, nullptr);
        if (media)
            QObject::connect(media, &MediaControls::propertiesChanged, w.get(),
                             [this](const QString &, const QVariantMap &changed) {
                                 if (changed.contains("Volume"))
                                     announced << changed.value("Volume").toDouble();
                             });
        w->show();
    }
    ~SoundFixture() {
        w.reset();
        SkinEngine::instance().SetActive(false);
    }
    QWebEngineView *view() { return control<QWebEngineView>(*w, "WebBrowser1"); }
    QString tone() { return testenv::evaluate(view()->page(), kTone).toString(); }
    bool toneIs(const QString &expected) {
        return testenv::waitUntil([&] { return tone() == expected; }, 20000);
    }
    // As the keyboard sends it to the widget with the focus.
    void key(QWidget *to, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, k, mods);
        QKeyEvent up(QEvent::KeyRelease, k, mods);
        QCoreApplication::sendEvent(to, &down);
        QCoreApplication::sendEvent(to, &up);
    }
    // The wheel as the mouse turns it over the picture's widget.
    void wheel(int angle) {
        QWidget *picture = view()->focusProxy();
        const QPointF at(picture->width() / 2.0, picture->height() / 2.0);
        QWheelEvent e(at, picture->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(picture, &e);
    }
    int storedLevel() { return config->ReadInteger(ConfigKeys::Volume, -1); }
    bool storedMute() { return config->ReadBoolean(ConfigKeys::Muted, false); }
};

QString toneAt(int level, bool muted) {
    return QString::number(level / 100.0) + (muted ? " true" : " false");
}

} // namespace

TEST(Sound, KeysTheWheelAndTheMenusSetTheLevelTheChannelPlaysAt) {
    SoundFixture f("    <Volume>40</Volume>\r\n");
    TVexo_Main &w = *f.w;
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            return !control<QTimer>(w, "Timer_play")->isActive() && !w.justinList().loading() &&
                   control<QListWidget>(w, "chlist")->count() >= 3;
        },
        30000));
    QListWidget *list = control<QListWidget>(w, "chlist");
    list->setCurrentRow(0);
    w.player().playSelectedLine();
    ASSERT_TRUE(testenv::waitUntil([&] { return f.view()->url().path() == "/tv_vexo.php"; }));
    // The stored level from the start, and the tone plays without a click.
    ASSERT_TRUE(f.toneIs(toneAt(40, false))) << f.tone().toStdString();
    QWebEnginePage *page = f.view()->page();
    EXPECT_FALSE(page->isAudioMuted());
    QLabel *shown = control<QLabel>(w, "sound_level");
    EXPECT_TRUE(shown->isHidden()); // a restored level is not announced on the picture

    QWidget *picture = f.view()->focusProxy();
    const struct {
        const char *way;
        std::function<void()> act;
        int level;
        bool muted;
    } steps[] = {
        {"M in a list", [&] { f.key(list, Qt::Key_M); }, 40, true},
        {"+ (Shift) over the picture", [&] { f.key(picture, Qt::Key_Plus, Qt::ShiftModifier); }, 45,
         false},
        {"Ctrl+Up in a list", [&] { f.key(list, Qt::Key_Up, Qt::ControlModifier); }, 50, false},
        {"Ctrl+Down over the picture", [&] { f.key(picture, Qt::Key_Down, Qt::ControlModifier); },
         45, false},
        {"- on the keypad", [&] { f.key(list, Qt::Key_Minus, Qt::KeypadModifier); }, 40, false},
        {"M over the picture", [&] { f.key(picture, Qt::Key_M); }, 40, true},
        // A level asked for gives the sound back.
        {"a wheel's notch down", [&] { f.wheel(-120); }, 35, false},
        {"two half notches up",
         [&] {
             f.wheel(60);
             f.wheel(60);
         },
         40, false},
        {"Mute in the player's menu", [&] { control<QAction>(w, "Mute1")->trigger(); }, 40, true},
        {"Volume Up in the tray's menu", [&] { control<QAction>(w, "VolumeUp2")->trigger(); }, 45,
         false},
        {"Volume Down in the player's menu", [&] { control<QAction>(w, "VolumeDown1")->trigger(); },
         40, false},
        {"Mute in the tray's menu", [&] { control<QAction>(w, "Mute2")->trigger(); }, 40, true},
    };
    int before = 40;
    for (const auto &s : steps) {
        SCOPED_TRACE(s.way);
        const qsizetype announcedBefore = f.announced.size();
        s.act();
        EXPECT_EQ(f.storedLevel(), s.level);
        EXPECT_EQ(f.storedMute(), s.muted);
        EXPECT_TRUE(f.toneIs(toneAt(s.level, s.muted))) << f.tone().toStdString();
        EXPECT_EQ(page->isAudioMuted(), s.muted);
        // Both menus' marks say the mute.
        EXPECT_EQ(control<QAction>(w, "Mute1")->isChecked(), s.muted);
        EXPECT_EQ(control<QAction>(w, "Mute2")->isChecked(), s.muted);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->text(), s.muted ? QString("Muted") : QString("Volume %1%").arg(s.level));
        // The desktop hears a new level; a mute leaves the level as it was.
        EXPECT_EQ(w.findChild<MediaControls *>()->volume(), s.level / 100.0);
        if (s.level != before) {
            EXPECT_TRUE(testenv::waitUntil([&] { return f.announced.size() > announcedBefore; }));
            EXPECT_EQ(f.announced.value(f.announced.size() - 1), s.level / 100.0);
        } else {
            EXPECT_EQ(f.announced.size(), announcedBefore);
        }
        before = s.level;
    }
    // The level goes from the picture after a moment; the tone plays on
    // (the page's freeze after its load paused it for good once).
    EXPECT_TRUE(testenv::waitUntil([&] { return shown->isHidden(); }, 5000));
    EXPECT_EQ(f.tone(), toneAt(40, true));

    // The plain arrows stay the list's.
    list->setFocus();
    list->setCurrentRow(1);
    f.key(list, Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(f.storedLevel(), 40);
    EXPECT_TRUE(f.storedMute());
    EXPECT_TRUE(shown->isHidden());

    // The next channel's page plays at the level from its first moment.
    list->setCurrentRow(2);
    w.player().playSelectedLine();
    ASSERT_TRUE(testenv::waitUntil([&] {
        return f.view()->url().query().contains(
            "name=" + QUrl::toPercentEncoding(w.state().JustinChannels.at(2).Name()));
    }));
    EXPECT_TRUE(f.toneIs(toneAt(40, true))) << f.tone().toStdString();
    EXPECT_TRUE(page->isAudioMuted());
}

TEST(Sound, AVeetleChannelsViewPagePlaysAtTheStoredLevel) {
    SoundFixture f("    <Volume>25</Volume>\r\n    <Muted>TRUE</Muted>\r\n");
    TVexo_Main &w = *f.w;
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return control<ChannelListView>(w, "chlist_veetle")->count() > 0; }, 30000));
    w.veetlePlayer().playSelectedLine();
    ASSERT_TRUE(f.toneIs(toneAt(25, true))) << f.tone().toStdString();
    EXPECT_TRUE(f.view()->page()->isAudioMuted());
    EXPECT_EQ(w.findChild<MediaControls *>()->volume(), 0.25);
    f.key(f.view()->focusProxy(), Qt::Key_M);
    EXPECT_TRUE(f.toneIs(toneAt(25, false))) << f.tone().toStdString();
    EXPECT_FALSE(f.view()->page()->isAudioMuted());
    EXPECT_FALSE(f.storedMute());
}

TEST(Sound, AtEitherEndOfTheScaleAStepStillSaysWhereTheSoundStands) {
    SoundFixture f("    <Volume>100</Volume>\r\n");
    TVexo_Main &w = *f.w;
    QLabel *shown = control<QLabel>(w, "sound_level");
    QListWidget *list = control<QListWidget>(w, "chlist");
    f.key(list, Qt::Key_Plus, Qt::ShiftModifier);
    EXPECT_EQ(f.storedLevel(), 100);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->text(), "Volume 100%");
    for (int i = 0; i < 20; ++i)
        control<QAction>(w, "VolumeDown1")->trigger();
    EXPECT_EQ(f.storedLevel(), 0);
    shown->hide();
    f.wheel(-120);
    EXPECT_EQ(f.storedLevel(), 0);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->text(), "Volume 0%");
}
