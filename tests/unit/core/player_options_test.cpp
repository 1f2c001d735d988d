#include "core/player_options.h"

#include "core/engine_output.h"

#include "test_env.h"

#include <gtest/gtest.h>

TEST(PlayerOptions, CommandLineTable) {
    const struct {
        const char *label;
        QStringList args; // after the program name
        QString envHome;
        QString home;
        QStringList addresses;
        bool silent;
        int problems;
    } cases[] = {
        {"nothing", {}, "", "", {}, false, 0},
        {"home from the environment", {}, "/env", "/env", {}, false, 0},
        {"--home wins over the environment", {"--home", "/h"}, "/env", "/h", {}, false, 0},
        {"--home=", {"--home=/h2"}, "", "/h2", {}, false, 0},
        {"silent, any case", {"/Silent"}, "", "", {}, true, 0},
        {"silent only as the first argument", {"--home", "/h", "/SILENT"}, "", "/h", {}, false, 1},
        {"addresses keep their order",
         {"--address", "A=1", "--address=B=2"},
         "",
         "",
         {"A=1", "B=2"},
         false,
         0},
        {"silent then options", {"/SILENT", "--address", "A=1"}, "", "", {"A=1"}, true, 0},
        {"missing value", {"--address"}, "", "", {}, false, 1},
        {"unknown argument", {"--frobnicate", "x"}, "", "", {}, false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const PlayerOptions o =
            ParsePlayerArguments(QStringList{"vexo-player"} + c.args, c.envHome);
        EXPECT_EQ(o.home, c.home);
        EXPECT_EQ(o.addressOptions, c.addresses);
        EXPECT_EQ(o.silent, c.silent);
        EXPECT_EQ(o.problems.size(), c.problems) << o.problems.join("; ").toStdString();
    }
}

TEST(PlayerOptions, HelpAndVersion) {
    const PlayerOptions help = ParsePlayerArguments({"vexo-player", "--help"}, "");
    EXPECT_TRUE(help.help);
    EXPECT_FALSE(help.version);
    EXPECT_TRUE(help.problems.isEmpty());
    EXPECT_TRUE(ParsePlayerArguments({"vexo-player", "-h"}, "").help);
    const PlayerOptions version = ParsePlayerArguments({"vexo-player", "/SILENT", "--version"}, "");
    EXPECT_TRUE(version.version);
    EXPECT_TRUE(version.silent);
    for (const char *option : {"/SILENT", "--home", "--address", "--engine-log", "VEXO_ENGINE_LOG",
                               "--help", "--version"})
        EXPECT_TRUE(PlayerUsage().contains(option)) << option;
}

TEST(PlayerOptions, AChannelLinkIsTakenForThePlayerToJudge) {
    const struct {
        QStringList args;
        const char *link;
        int problems;
    } cases[] = {
        {{"vexo://somebody"}, "vexo://somebody", 0},
        {{"--home", "/h", "veet://4f2a77c1"}, "veet://4f2a77c1", 0},
        {{"/SILENT", "vexo://somebody"}, "vexo://somebody", 0},
        // Refused by the player, where the refusal is logged.
        {{"page://2"}, "page://2", 0},
        {{"https://example.com/"}, "https://example.com/", 0},
        {{"vexo://one", "vexo://two"}, "vexo://one", 1},
        {{"somebody"}, "", 1},
        {{"/home/somebody"}, "", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const PlayerOptions o = ParsePlayerArguments(QStringList{"vexo-player"} + c.args, "");
        EXPECT_EQ(o.link, QString(c.link));
        EXPECT_EQ(o.problems.size(), c.problems) << o.problems.join("; ").toStdString();
    }
    EXPECT_TRUE(PlayerUsage().contains("vexo://NAME"));
}

TEST(EngineOutput, OnlyTheEnginesRoutineLinesAreQuietened) {
    EXPECT_TRUE(ParsePlayerArguments({"vexo-player", "--engine-log"}, "").engineLog);
    EXPECT_FALSE(ParsePlayerArguments({"vexo-player"}, "").engineLog);

    const struct {
        const char *flags;
        const char *quiet;
    } flagCases[] = {
        {"", "--log-level=3"},
        {"--disable-gpu", "--disable-gpu --log-level=3"},
        // A level the user chose stays theirs.
        {"--disable-gpu --log-level=0", "--disable-gpu --log-level=0"},
        {"--enable-logging=stderr", "--enable-logging=stderr"},
    };
    for (const auto &c : flagCases)
        EXPECT_EQ(EngineOutput::quietChromiumFlags(c.flags), QByteArray(c.quiet)) << c.flags;

    const struct {
        const char *category;
        const char *message;
        bool routine;
    } notices[] = {
        {"default", "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-x'",
         true},
        {"default", "Sandboxing disabled by user.", true},
        {nullptr, "Sandboxing disabled by user.", true},
        // Real trouble still shows.
        {"default", "QStandardPaths: wrong permissions on runtime directory /run/user/1", false},
        {"default", "Sandboxing disabled by user. And more", false},
        {"qt.qpa.xcb", "Sandboxing disabled by user.", false},
        {"default", "Could not connect to display", false},
    };
    for (const auto &c : notices)
        EXPECT_EQ(EngineOutput::isRoutineNotice(c.category, c.message), c.routine) << c.message;
}
