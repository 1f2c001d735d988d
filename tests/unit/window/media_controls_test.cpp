#include "window/media_controls.h"

#include "core/config_keys.h"
#include "core/config_store.h"
#include "player/sound_level.h"
#include "window/media_sound.h"

#include "test_env.h"

#include <QCoreApplication>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Every request the object makes, by name, in order.
struct Requests {
    explicit Requests(MediaControls &media) {
        const std::pair<void (MediaControls::*)(), const char *> signals_[] = {
            {&MediaControls::playRequested, "play"},
            {&MediaControls::stopRequested, "stop"},
            {&MediaControls::nextRequested, "next"},
            {&MediaControls::previousRequested, "previous"},
            {&MediaControls::raiseRequested, "raise"},
            {&MediaControls::quitRequested, "quit"},
        };
        for (const auto &[signal, name] : signals_)
            QObject::connect(&media, signal, &media, [this, n = name] { seen << n; });
        QObject::connect(&media, &MediaControls::openUriRequested, &media,
                         [this](const QString &uri) { seen << "open " + uri; });
    }
    // The requests follow from the event loop.
    QStringList take() {
        QCoreApplication::processEvents();
        return std::exchange(seen, {});
    }
    QStringList seen;
};

QString trackId(const QVariantMap &metadata) {
    return metadata.value("mpris:trackid").value<QDBusObjectPath>().path();
}

} // namespace

TEST(MediaControls, WhatTheInterfacesShowFollowsWhatPlays) {
    MediaControls media;
    // At start nothing plays and no list has loaded.
    EXPECT_EQ(media.playbackStatus(), "Stopped");
    EXPECT_EQ(media.metadata().keys(), QStringList{"mpris:trackid"});
    EXPECT_EQ(trackId(media.metadata()), "/org/mpris/MediaPlayer2/TrackList/NoTrack");
    EXPECT_FALSE(media.canPlay());
    EXPECT_FALSE(media.canPause());
    EXPECT_FALSE(media.canGoNext());
    EXPECT_FALSE(media.canGoPrevious());

    media.setNavigation(true, false);
    media.setCanPlay(true);
    EXPECT_TRUE(media.canPlay());
    EXPECT_FALSE(media.canPause());
    EXPECT_TRUE(media.canGoNext());
    EXPECT_FALSE(media.canGoPrevious());

    media.setPlaying("Live from the bay", "harbourcam", "");
    EXPECT_EQ(media.playbackStatus(), "Playing");
    EXPECT_TRUE(media.canPause());
    const QVariantMap first = media.metadata();
    EXPECT_EQ(first.value("xesam:title").toString(), "Live from the bay");
    EXPECT_EQ(first.value("xesam:artist").toStringList(), QStringList{"harbourcam"});
    EXPECT_FALSE(first.contains("mpris:artUrl"));
    // A track path of the program's own, not under the interface's name.
    EXPECT_TRUE(trackId(first).startsWith("/com/tamsel/VexoPlayer/track/")) << trackId(first);

    // Zapping: another track, another path.
    media.setPlaying("Night sky", "Veetle", "http://127.0.0.1:9/images/logos/abc_sm.svg");
    const QVariantMap second = media.metadata();
    EXPECT_NE(trackId(second), trackId(first));
    EXPECT_EQ(second.value("xesam:artist").toStringList(), QStringList{"Veetle"});
    EXPECT_EQ(second.value("mpris:artUrl").toString(),
              "http://127.0.0.1:9/images/logos/abc_sm.svg");

    media.setStopped();
    EXPECT_EQ(media.playbackStatus(), "Stopped");
    EXPECT_EQ(trackId(media.metadata()), "/org/mpris/MediaPlayer2/TrackList/NoTrack");
    EXPECT_FALSE(media.canPause());
    EXPECT_TRUE(media.canPlay()); // a line is still selected
}

TEST(MediaControls, OnlyAPictureADesktopCanFetchBecomesTheArt) {
    const struct {
        const char *logo;
        bool kept;
    } cases[] = {
        {"http://127.0.0.1:9/images/logos/a_sm.svg", true},
        {"https://cdn.example/logo.png", true},
        {"", false},
        {"/images/logos/a_sm.svg", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"http:///nohost.png", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.logo);
        MediaControls media;
        media.setPlaying("t", "Veetle", c.logo);
        EXPECT_EQ(media.metadata().contains("mpris:artUrl"), c.kept);
    }
}

TEST(MediaControls, TitlesAreShownAsWrittenOnOneLine) {
    // A panel draws what it gets: no line break, and no override turning
    // "gnp.exe" round into "exe.png".
    MediaControls media;
    media.setPlaying(QString::fromUtf16(u"Cooking show \u202Egnp.exe\u202C\r\nnow"),
                     QString::fromUtf16(u"chef\u2028\u202Ecam"), "");
    EXPECT_EQ(media.metadata().value("xesam:title").toString(), "Cooking show gnp.exe now");
    EXPECT_EQ(media.metadata().value("xesam:artist").toStringList(), QStringList{"chef cam"});
    // Right-to-left text keeps to itself.
    media.setPlaying(QString::fromUtf16(u"\u05D7\u05D3\u05E9\u05D5\u05EA"), "Veetle", "");
    EXPECT_EQ(media.metadata().value("xesam:title").toString(),
              QString::fromUtf16(u"\u2068\u05D7\u05D3\u05E9\u05D5\u05EA\u2069"));
}

TEST(MediaControls, EachMethodDoesNothingWhereItsCanPropertySaysNo) {
    enum State { Empty, LineSelected, Playing, PlayingMiddleOfList };
    const struct {
        State state;
        void (MediaControls::*method)();
        const char *label;
        QStringList expected;
    } cases[] = {
        {Empty, &MediaControls::play, "play, no line", {}},
        {Empty, &MediaControls::playPause, "playPause, no line", {}},
        {Empty, &MediaControls::next, "next, empty list", {}},
        {Empty, &MediaControls::stop, "stop, nothing plays", {}},
        {Empty, &MediaControls::pause, "pause, nothing plays", {}},
        {Empty, &MediaControls::raise, "raise always", {"raise"}},
        {Empty, &MediaControls::quit, "quit always", {"quit"}},
        {LineSelected, &MediaControls::play, "play a line", {"play"}},
        {LineSelected, &MediaControls::playPause, "playPause starts", {"play"}},
        {LineSelected, &MediaControls::next, "next from the first line", {"next"}},
        {LineSelected, &MediaControls::previous, "no line before the first", {}},
        {Playing, &MediaControls::play, "play while playing", {}},
        {Playing, &MediaControls::playPause, "playPause stops", {"stop"}},
        {Playing, &MediaControls::pause, "pause stops a live stream", {"stop"}},
        {Playing, &MediaControls::stop, "stop", {"stop"}},
        {PlayingMiddleOfList, &MediaControls::next, "next", {"next"}},
        {PlayingMiddleOfList, &MediaControls::previous, "previous", {"previous"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        MediaControls media;
        Requests requests(media);
        if (c.state != Empty) {
            media.setCanPlay(true);
            media.setNavigation(true, c.state == PlayingMiddleOfList);
        }
        if (c.state == Playing || c.state == PlayingMiddleOfList)
            media.setPlaying("t", "a", "");
        (media.*c.method)();
        // Nothing is asked for before the bus has had its answer.
        EXPECT_TRUE(requests.seen.isEmpty());
        EXPECT_EQ(requests.take(), c.expected);
    }
    MediaControls media;
    Requests requests(media);
    media.openUri("vexo://somebody");
    EXPECT_EQ(requests.take(), QStringList{"open vexo://somebody"});
}

TEST(MediaControls, ChangesAreAnnouncedOnceWithTheirNewValues) {
    MediaControls media;
    QList<QVariantMap> announced;
    QObject::connect(&media, &MediaControls::propertiesChanged, &media,
                     [&](const QString &interfaceName, const QVariantMap &changed) {
                         EXPECT_EQ(interfaceName, "org.mpris.MediaPlayer2.Player");
                         announced << changed;
                     });
    auto keys = [&] {
        QStringList k = announced.isEmpty() ? QStringList() : announced.last().keys();
        k.sort();
        announced.clear();
        return k;
    };

    media.setNavigation(true, false);
    EXPECT_EQ(keys(), QStringList{"CanGoNext"});
    media.setNavigation(true, false);
    EXPECT_TRUE(announced.isEmpty()) << "nothing changed, nothing said";
    media.setCanPlay(true);
    EXPECT_EQ(keys(), QStringList{"CanPlay"});

    media.setPlaying("One", "a", "");
    EXPECT_EQ(keys(), (QStringList{"CanPause", "Metadata", "PlaybackStatus"}));
    media.setPlaying("Two", "b", "");
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.last().value("Metadata").toMap().value("xesam:title").toString(), "Two");
    EXPECT_EQ(keys(), QStringList{"Metadata"});

    media.setCanPlay(false);
    EXPECT_TRUE(announced.isEmpty()) << "playing: Play still can";
    media.setStopped();
    EXPECT_EQ(keys(), (QStringList{"CanPause", "CanPlay", "Metadata", "PlaybackStatus"}));
    EXPECT_EQ(media.changingProperties().value("PlaybackStatus").toString(), "Stopped");
}

namespace {

// The Volume of every announcement, in order.
void recordVolumes(MediaControls &media, QList<double> *into) {
    QObject::connect(&media, &MediaControls::propertiesChanged, &media,
                     [into](const QString &, const QVariantMap &changed) {
                         if (changed.contains("Volume"))
                             *into << changed.value("Volume").toDouble();
                     });
}

// The adaptor that carries the player interface's properties.
QObject *playerAdaptor(MediaControls &media) {
    for (QObject *child : media.children())
        if (child->metaObject()->indexOfProperty("Volume") >= 0)
            return child;
    return nullptr;
}

} // namespace

TEST(MediaControls, TheVolumeTheBusWritesIsKeptInRangeAnnouncedAndAskedFor) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each written over a volume of 0.2.
    const struct {
        double written;
        double kept;
        bool asked;
    } cases[] = {
        {0.5, 0.5, true},     {-0.3, 0.0, true},   {1.7, 1.0, true},   {inf, 1.0, true},
        {-inf, 0.0, true},    {0.537, 0.54, true}, {0.004, 0.0, true}, {0.2, 0.2, false},
        {0.2004, 0.2, false}, {nan, 0.2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        MediaControls media;
        media.setVolume(0.2);
        QList<double> announced;
        recordVolumes(media, &announced);
        QList<double> asked;
        QObject::connect(&media, &MediaControls::volumeRequested, &media,
                         [&](double v) { asked << v; });
        // Through the adaptor's property, as a Set on the bus reaches it.
        QObject *player = playerAdaptor(media);
        ASSERT_TRUE(player);
        ASSERT_TRUE(player->setProperty("Volume", c.written));
        EXPECT_DOUBLE_EQ(player->property("Volume").toDouble(), c.kept);
        EXPECT_DOUBLE_EQ(media.volume(), c.kept);
        EXPECT_EQ(announced, c.asked ? QList<double>{c.kept} : QList<double>{});
        EXPECT_TRUE(asked.isEmpty()) << "the bus has its answer first";
        QCoreApplication::processEvents();
        EXPECT_EQ(asked, c.asked ? QList<double>{c.kept} : QList<double>{});
    }
}

TEST(MediaControls, TheProgramsOwnVolumeIsAnnouncedWithoutAskingAndRateZeroIsPause) {
    MediaControls media;
    Requests requests(media);
    QList<double> announced;
    recordVolumes(media, &announced);
    bool asked = false;
    QObject::connect(&media, &MediaControls::volumeRequested, &media, [&] { asked = true; });
    media.setVolume(0.35);
    media.setVolume(0.35);
    media.setVolume(-1.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(announced, (QList<double>{0.35, 0.0}));
    EXPECT_FALSE(asked);

    // Written as the bus writes it.
    QObject *player = playerAdaptor(media);
    ASSERT_TRUE(player);
    player->setProperty("Rate", 0.0); // nothing plays: nothing to pause
    EXPECT_EQ(requests.take(), QStringList());
    media.setPlaying("t", "a", "");
    for (double rate : {1.0, 0.5, 2.0, -1.0})
        player->setProperty("Rate", rate);
    EXPECT_EQ(requests.take(), QStringList()) << "one rate only; other rates are ignored";
    EXPECT_DOUBLE_EQ(player->property("Rate").toDouble(), 1.0);
    player->setProperty("Rate", 0.0);
    EXPECT_EQ(requests.take(), QStringList{"stop"});
}

TEST(MediaControls, TheVolumeIsThePlayersSoundLevelBothWays) {
    testenv::TempHome home;
    ConfigStore config(home.file("VexoPlayer.xml"));
    SoundLevel sound(config);
    sound.setLevel(60, SoundSource::Menu);
    MediaControls media;
    ConnectSoundToMediaControls(sound, media);
    EXPECT_DOUBLE_EQ(media.volume(), 0.6);
    QList<double> announced;
    recordVolumes(media, &announced);
    QList<int> sources;
    QObject::connect(&sound, &SoundLevel::changed, &sound,
                     [&](int, bool, SoundSource source) { sources << int(source); });

    // A key, the wheel: announced with the new level.
    sound.stepDown(SoundSource::Key);
    sound.stepDown(SoundSource::Wheel);
    // Muting leaves the level the desktop sees.
    sound.toggleMute(SoundSource::Key);
    EXPECT_EQ(announced, (QList<double>{0.55, 0.5}));

    // The bus: the level follows, the sound comes back, and the change is
    // announced once, not again when it comes back from the level.
    announced.clear();
    ASSERT_TRUE(playerAdaptor(media)->setProperty("Volume", 0.25));
    QCoreApplication::processEvents();
    EXPECT_EQ(sound.level(), 25);
    EXPECT_FALSE(sound.muted());
    EXPECT_EQ(sources.last(), int(SoundSource::Bus));
    EXPECT_EQ(announced, QList<double>{0.25});
    EXPECT_EQ(config.ReadInteger(ConfigKeys::Volume, -1), 25);
}
