#include "shell/media_controls.h"

#include "test_env.h"

#include <QCoreApplication>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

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
