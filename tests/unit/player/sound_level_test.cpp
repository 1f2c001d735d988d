#include "player/sound_level.h"

#include "core/config_keys.h"
#include "core/config_store.h"

#include "test_env.h"

#include <gtest/gtest.h>

namespace {

struct Change {
    int level;
    bool muted;
    SoundSource source;
};

// Every change the model reports.
struct Changes {
    explicit Changes(SoundLevel &sound) {
        QObject::connect(&sound, &SoundLevel::changed, &sound,
                         [this](int level, bool muted, SoundSource source) {
                             seen.push_back({level, muted, source});
                         });
    }
    std::vector<Change> seen;
};

QString configPath(const testenv::TempHome &home) {
    return home.file("VexoPlayer.xml");
}

} // namespace

TEST(SoundLevel, StepsFollowTheMultiplesOfFiveAndStopAtTheEnds) {
    enum Op { Up, Down };
    const struct {
        int from;
        Op op;
        int want;
    } cases[] = {
        {100, Up, 100}, {100, Down, 95}, {53, Up, 55}, {53, Down, 50}, {55, Up, 60},
        {55, Down, 50}, {2, Down, 0},    {0, Down, 0}, {0, Up, 5},     {98, Up, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.op == Up ? " up" : " down"));
        testenv::TempHome home;
        ConfigStore config(configPath(home));
        SoundLevel sound(config);
        sound.setLevel(c.from, SoundSource::Menu);
        if (c.op == Up)
            sound.stepUp(SoundSource::Key);
        else
            sound.stepDown(SoundSource::Key);
        EXPECT_EQ(sound.level(), c.want);
    }
    testenv::TempHome home;
    ConfigStore config(configPath(home));
    SoundLevel sound(config);
    sound.setLevel(-20, SoundSource::Bus);
    EXPECT_EQ(sound.level(), 0);
    sound.setLevel(250, SoundSource::Bus);
    EXPECT_EQ(sound.level(), 100);
}

TEST(SoundLevel, EachChangeIsToldOnceWithItsSourceAndALevelGivesTheSoundBack) {
    testenv::TempHome home;
    ConfigStore config(configPath(home));
    SoundLevel sound(config);
    Changes changes(sound);
    EXPECT_EQ(sound.level(), 100);
    EXPECT_FALSE(sound.muted());

    sound.stepUp(SoundSource::Key); // at the top already
    sound.setMuted(false, SoundSource::Menu);
    EXPECT_TRUE(changes.seen.empty()) << "nothing changed, nothing said";

    sound.toggleMute(SoundSource::Key);
    sound.stepDown(SoundSource::Wheel); // gives the sound back, one step lower
    sound.toggleMute(SoundSource::Menu);
    sound.setLevel(40, SoundSource::Bus); // and so does the desktop's volume
    ASSERT_EQ(changes.seen.size(), 4u);
    const Change want[] = {{100, true, SoundSource::Key},
                           {95, false, SoundSource::Wheel},
                           {95, true, SoundSource::Menu},
                           {40, false, SoundSource::Bus}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes.seen[i].level, want[i].level);
        EXPECT_EQ(changes.seen[i].muted, want[i].muted);
        EXPECT_EQ(int(changes.seen[i].source), int(want[i].source));
    }
}

TEST(SoundLevel, TheLevelAndTheMuteOutliveTheRun) {
    testenv::TempHome home;
    {
        ConfigStore config(configPath(home));
        SoundLevel sound(config);
        Changes changes(sound);
        sound.restore(); // nothing stored: the defaults, nothing to tell
        EXPECT_EQ(sound.level(), 100);
        EXPECT_FALSE(sound.muted());
        EXPECT_TRUE(changes.seen.empty());
        sound.setLevel(35, SoundSource::Key);
        sound.toggleMute(SoundSource::Key);
        ASSERT_TRUE(config.Flush());
    }
    const QByteArray file = home.read("VexoPlayer.xml");
    EXPECT_TRUE(file.contains("<Volume>35</Volume>")) << file.constData();
    EXPECT_TRUE(file.contains("<Muted>TRUE</Muted>")) << file.constData();

    ConfigStore config(configPath(home));
    SoundLevel sound(config);
    Changes changes(sound);
    sound.restore();
    EXPECT_EQ(sound.level(), 35);
    EXPECT_TRUE(sound.muted());
    ASSERT_EQ(changes.seen.size(), 1u);
    EXPECT_EQ(int(changes.seen[0].source), int(SoundSource::Restore));
}

TEST(SoundLevel, StoredValuesThatAreNoLevelGiveTheDefaultOrTheNearerEnd) {
    const struct {
        const char *volume;
        const char *muted;
        int level;
        bool isMuted;
    } cases[] = {
        {" 40 ", "FALSE", 40, false},     {"150", "TRUE", 100, true}, {"-7", "yes", 0, true},
        {"loud", "maybe", 100, false},    {"", "", 100, false},       {"3.5", "1", 100, true},
        {"99999999999", "0", 100, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " / " << c.muted);
        testenv::TempHome home;
        ConfigStore config(configPath(home));
        SoundLevel sound(config);
        sound.setLevel(20, SoundSource::Key); // restore replaces what was before
        config.WriteString(ConfigKeys::Volume, c.volume);
        config.WriteString(ConfigKeys::Muted, c.muted);
        sound.restore();
        EXPECT_EQ(sound.level(), c.level);
        EXPECT_EQ(sound.muted(), c.isMuted);
    }
}

TEST(SoundLevel, TheWheelMakesOneStepANotchWhateverItsResolution) {
    const struct {
        std::vector<int> deltas;
        std::vector<int> steps;
    } cases[] = {
        {{120, -120, 240}, {1, -1, 2}},
        {{40, 40, 40, 40}, {0, 0, 1, 0}}, // a fine wheel adds up
        {{-60, -60, -60}, {0, -1, 0}},
        {{100, -100, -20}, {0, 0, -1}}, // turning back starts afresh
        {{0, 360}, {0, 3}},
    };
    for (const auto &c : cases) {
        WheelSteps wheel;
        std::vector<int> steps;
        for (int d : c.deltas)
            steps.push_back(wheel.add(d));
        EXPECT_EQ(steps, c.steps);
    }
}
