#include "core/addresses.h"
#include "core/config_keys.h"
#include "core/config_store.h"

#include "full_disk.h"
#include "loopback_http_server.h"
#include "stream_list_fixture.h"
#include "test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The real player binary on the offscreen platform, with its own home and
// runtime folder (where the single-instance lock lives).
class PlayerProcess {
public:
    // Prepares the process without starting it, so that a test can still change the environment or
    // the user. The test's own environment is the base, with the entries below replaced.
    PlayerProcess(const QString &home, const QString &runtime, const QStringList &extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        env.insert("XDG_RUNTIME_DIR", runtime);
        // A VEXO_HOME from the tester's shell must not compete with the --home argument.
        env.remove("VEXO_HOME");
        process_.setProcessEnvironment(env);
        process_.setProgram(testenv::binDir() + "/vexo-player");
        process_.setArguments(extra + QStringList{"--home", home});
        // With the channels merged, the readAll in the failure messages shows error output as
        // well.
        process_.setProcessChannelMode(QProcess::MergedChannels);
    }
    // A failed ASSERT leaves a test early with the player still running. Killing it here keeps it
    // from outliving the temporary folders, which belong to the fixture and go later.
    ~PlayerProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    QProcess &process() { return process_; }
    // As root, runs the player as the unprivileged "nobody", so that
    // permission bits refuse what they would refuse a user.
    void runUnprivileged() {
        // Other users already meet the permission bits and need no change.
        if (::geteuid() != 0)
            return;
        // The program's path has to move into the arguments before the program is replaced below,
        // or setpriv would be told to start itself. The result reads: setpriv, its three options,
        // the player's path, then the player's own arguments.
        process_.setArguments(
            QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", process_.program()} +
            process_.arguments());
        // setpriv replaces itself with the player, so the process id still is the one to signal.
        process_.setProgram("setpriv");
    }
    void setEnv(const QString &name, const QString &value) {
        // processEnvironment gives a copy, so the change has to be set back. It takes effect at
        // the next start and does nothing for a running player.
        QProcessEnvironment env = process_.processEnvironment();
        env.insert(name, value);
        process_.setProcessEnvironment(env);
    }
    // Returns false when the time runs out. QProcess's own waitForFinished blocks without turning
    // the test's event loop, so tests with a loopback server use this one.
    bool waitForEnd(int timeoutMs) {
        // Keeps the test's own servers serving meanwhile.
        return testenv::waitUntil([this] { return process_.state() == QProcess::NotRunning; },
                                  timeoutMs);
    }

private:
    QProcess process_;
};

// Gives each test fresh home and runtime folders, with an address file and a settings file in
// place before a player starts.
class PlayerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid() && runtime_.isValid());
        // Every outside address on a loopback port nothing listens on.
        QFile addresses(home_.filePath("Addresses.ini"));
        ASSERT_TRUE(addresses.open(QIODevice::WriteOnly));
        addresses.write(testenv::closedAddressesIni());
        addresses.close();
        // A runtime folder is meant to belong to its user alone, with no access for others.
        QFile::setPermissions(runtime_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        // Logging on, so the test can see when start-up has finished.
        QFile cfg(home_.filePath("VexoPlayer.xml"));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        // The two widths are values the tests look for after a run, to see that a save kept them.
        // Size is left out on purpose of the checks that expect the player to write it.
        cfg.write("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
                  "  <Settings>\r\n    <LogFile>TRUE</LogFile>\r\n"
                  "    <ChatWidth>260</ChatWidth>\r\n"
                  "    <ChannelListWidth>290</ChannelListWidth>\r\n"
                  "  </Settings>\r\n</Configuration>\r\n");
    }
    // Gives an empty array while there is no file, so polling can begin before the player has made
    // its log.
    QByteArray log() const {
        QFile f(home_.filePath("VexoPlayer.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Also stops when the player ends, so a failed start does not use up the minute. The state is
    // asked again afterwards, so a player that logged the line and then died does not count as
    // started.
    bool waitForStartup(QProcess &p) {
        return testenv::waitUntil(
                   [&] {
                       return p.state() == QProcess::NotRunning ||
                              log().contains("Inf - Display Mode Set.");
                   },
                   60000) &&
               p.state() == QProcess::Running;
    }
    QTemporaryDir home_;
    QTemporaryDir runtime_;
};

} // namespace

TEST_F(PlayerProcessTest, HelpAndVersionNeedNoDisplay) {
    const struct {
        const char *option;
        const char *starts;
    } cases[] = {{"--version", "vexo-player 4.30\n"}, {"--help", "Usage: vexo-player"}};
    for (const auto &c : cases) {
        // Not a PlayerProcess, whose constructor sets the offscreen platform that this test has to
        // do without.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With these gone there is no display to connect to, so a player that tried to open one
        // would fail instead of printing.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        p.setProcessEnvironment(env);
        p.start(testenv::binDir() + "/vexo-player", {c.option});
        ASSERT_TRUE(p.waitForFinished(30000)) << c.option;
        EXPECT_EQ(p.exitCode(), 0) << c.option;
        // The expected version text includes its newline, so 4.301 would not pass; for the help
        // the first words are enough.
        EXPECT_TRUE(p.readAllStandardOutput().startsWith(c.starts)) << c.option;
    }
}

TEST_F(PlayerProcessTest, SecondInstanceLeavesTheFirstAloneAndTerminationKeepsSettings) {
    PlayerProcess first(home_.path(), runtime_.path());
    first.process().start();
    ASSERT_TRUE(waitForStartup(first.process())) << first.process().readAll().toStdString();
    // Kept from before the second start, so the header checks look at the first player's output
    // alone.
    const QByteArray header = log();
    // The header comes first in the file.
    EXPECT_TRUE(header.left(header.indexOf('\n') + 1)
                    .endsWith(": --- Tamsel Vexo Player - version 4.30 ---\r\n"));
    EXPECT_TRUE(header.contains(": --- Operating System Found :  Windows "));

    // The same home and the same runtime folder, so the two players meet at the same lock.
    PlayerProcess second(home_.path(), runtime_.path());
    second.process().start();
    ASSERT_TRUE(second.process().waitForFinished(30000));
    // Giving way to the running player is a regular end with code 0, not an error.
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0) << second.process().readAll().toStdString();
    EXPECT_EQ(first.process().state(), QProcess::Running);
    // The second process wrote nothing: the log still holds one run.
    EXPECT_EQ(log().count("--- Tamsel Vexo Player - version 4.30 ---"), 1);

    ::kill(pid_t(first.process().processId()), SIGTERM);
    ASSERT_TRUE(first.process().waitForFinished(30000));
    // SIGTERM's default action would show as a crash exit; a normal one means that the player
    // handled the signal and closed by itself.
    EXPECT_EQ(first.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.process().exitCode(), 0);

    ConfigStore saved(home_.filePath("VexoPlayer.xml"));
    // The fixture wrote no Size and the default asked for here is true, so false can only come
    // from the player's save.
    EXPECT_FALSE(saved.ReadBoolean(ConfigKeys::Size, true));
    // With 0 as the default, an entry lost in the save would show.
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::ChatWidth, 0), 260);
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::ChannelListWidth, 0), 290);
    EXPECT_TRUE(saved.ReadBoolean(ConfigKeys::LogFile, false));
}

TEST_F(PlayerProcessTest, ASecondPlayerOnTheSameHomeFindsTheFirstWhateverItsEnvironment) {
    // Takes the second player's temporary files, apart from those of the first.
    QTemporaryDir temp;
    PlayerProcess first(home_.path(), runtime_.path());
    first.process().start();
    ASSERT_TRUE(waitForStartup(first.process())) << first.process().readAll().toStdString();
    // Started without a runtime folder, its session lock lands in another
    // place; the home folder is the same.
    PlayerProcess second(home_.path(), runtime_.path());
    // setEnv can only add or replace, so to remove a variable the whole environment is taken out,
    // changed and set back.
    QProcessEnvironment env = second.process().processEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", temp.path());
    second.process().setProcessEnvironment(env);
    second.process().start();
    ASSERT_TRUE(second.process().waitForFinished(30000));
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0) << second.process().readAll().toStdString();
    EXPECT_EQ(first.process().state(), QProcess::Running);
    // A second header would mean that the other player had got as far as opening the log in the
    // shared home.
    EXPECT_EQ(log().count("--- Tamsel Vexo Player - version 4.30 ---"), 1);
    ::kill(pid_t(first.process().processId()), SIGTERM);
    ASSERT_TRUE(first.process().waitForFinished(30000));
    EXPECT_EQ(first.process().exitCode(), 0);
}

TEST_F(PlayerProcessTest, InterruptClosesCleanlyAndReleasesTheLock) {
    // A closed terminal (SIGHUP) ends the player as politely as SIGINT.
    for (const int sig : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        // The wait for start-up looks for a line in this file. Left from the round before, it
        // would end the wait before the new player is ready for a signal.
        QFile::remove(home_.filePath("VexoPlayer.log"));
        {
            // Size is put to TRUE in each round, because the previous run has saved FALSE; without
            // this the check at the end would pass on the old value. The block ends the store
            // before the player opens the same file.
            ConfigStore cfg(home_.filePath("VexoPlayer.xml"));
            cfg.WriteString(ConfigKeys::Size, "TRUE");
        }
        PlayerProcess run(home_.path(), runtime_.path());
        run.process().start();
        ASSERT_TRUE(waitForStartup(run.process()));
        ::kill(pid_t(run.process().processId()), sig);
        ASSERT_TRUE(run.process().waitForFinished(30000));
        // Both signals would end a process that does not handle them, and Qt would report that as
        // a crash exit.
        EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.process().exitCode(), 0);
        // Saved on the way out: start-up's first-run sizing reached the file.
        EXPECT_EQ(ConfigStore(home_.filePath("VexoPlayer.xml")).ReadString(ConfigKeys::Size, ""),
                  "FALSE");
    }
    // Removed again for the same reason as in the loop: the next wait must see the new run's line.
    QFile::remove(home_.filePath("VexoPlayer.log"));
    // The lock went with the process: the next start runs normally.
    PlayerProcess next(home_.path(), runtime_.path());
    next.process().start();
    ASSERT_TRUE(waitForStartup(next.process()));
    ::kill(pid_t(next.process().processId()), SIGTERM);
    ASSERT_TRUE(next.process().waitForFinished(30000));
    ConfigStore saved(home_.filePath("VexoPlayer.xml"));
    // The default -5 differs from the expected 0, so a missing entry cannot pass for it.
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::LanguageIndex, -5), 0);
}

TEST_F(PlayerProcessTest, TerminationEndsAHiddenStartAndKeepsItsSettings) {
    // Started with the tray icon only: the window is never shown, yet a
    // termination must end the process (releasing the lock) after flushing.
    PlayerProcess hidden(home_.path(), runtime_.path(), {"/silent"});
    // As on a desktop with a notification area: the window stays hidden.
    hidden.setEnv("VEXO_TRAY_AVAILABLE", "1");
    hidden.process().start();
    // The start-up line is logged without a window on the screen too, so the usual wait works
    // here.
    ASSERT_TRUE(waitForStartup(hidden.process())) << hidden.process().readAll().toStdString();
    ::kill(pid_t(hidden.process().processId()), SIGTERM);
    ASSERT_TRUE(hidden.process().waitForFinished(30000));
    EXPECT_EQ(hidden.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hidden.process().exitCode(), 0);

    ConfigStore saved(home_.filePath("VexoPlayer.xml"));
    EXPECT_FALSE(saved.ReadBoolean(ConfigKeys::Size, true)); // flushed
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::ChatWidth, 0), 260);
    // That message belongs to the start that falls back to showing the window; its absence tells
    // that this one stayed hidden.
    EXPECT_FALSE(log().contains("no notification area"));
}

TEST_F(PlayerProcessTest, ClosingOnAFullDiskKeepsEveryFileAsItWasAndSaysWhy) {
    // Declared before the two players, so it is destroyed after them and is not taken away under a
    // running process.
    testenv::FullDisk disk;
    if (!disk.real())
        GTEST_SKIP() << "mounting a small file system takes root";
    // The player's home and its user configuration folder (the window
    // placement) on the small disk, with what an earlier run left there.
    const QByteArray settings =
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
        "  <Settings>\r\n    <LogFile>TRUE</LogFile>\r\n    <Size>FALSE</Size>\r\n"
        "    <ChatWidth>260</ChatWidth>\r\n    <ChannelListWidth>230</ChannelListWidth>\r\n"
        "  </Settings>\r\n</Configuration>\r\n";
    // The fixture's own files lie in another folder, so the small disk gets its settings and
    // addresses here.
    disk.write("home/VexoPlayer.xml", settings);
    disk.write("home/Addresses.ini", testenv::closedAddressesIni());
    // Relative to the disk; it lies below config, the folder that XDG_CONFIG_HOME names for both
    // runs.
    const QString registry = "config/Tamsel Vexo Player/registry.ini";
    PlayerProcess first(disk.file("home"), runtime_.path());
    first.setEnv("XDG_CONFIG_HOME", disk.file("config"));
    first.process().start();
    // waitForStartup reads the log in the fixture's home, while this player writes to the disk's,
    // so the wait is spelled out.
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return disk.read("home/VexoPlayer.log").contains("Inf - Display Mode Set."); },
        60000))
        << first.process().readAll().toStdString();
    ::kill(pid_t(first.process().processId()), SIGTERM);
    ASSERT_TRUE(first.process().waitForFinished(30000));
    // The first run closes with room on the disk, and what it leaves is the state the second run
    // must not damage.
    const QByteArray placement = disk.read(registry);
    // Were this empty, the comparison at the end could hold with no file there at all.
    ASSERT_FALSE(placement.isEmpty())
        << disk.entries("config/Tamsel Vexo Player").join(' ').toStdString();
    const QByteArray saved = disk.read("home/VexoPlayer.xml");

    // Again, and the disk fills up while it runs (the first run's log out of
    // the way, so that the wait is for this one).
    QFile::remove(disk.file("home/VexoPlayer.log"));
    PlayerProcess second(disk.file("home"), runtime_.path());
    second.setEnv("XDG_CONFIG_HOME", disk.file("config"));
    second.process().start();
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return disk.read("home/VexoPlayer.log").contains("Inf - Display Mode Set."); },
        60000))
        << second.process().readAll().toStdString();
    // Filled after start-up has finished, so it is the writing on the way out that meets the full
    // disk.
    disk.fill();
    ::kill(pid_t(second.process().processId()), SIGTERM);
    ASSERT_TRUE(second.process().waitForFinished(30000));
    // A save that fails is logged but does not turn the end into an error.
    EXPECT_EQ(second.process().exitCode(), 0) << second.process().readAll().toStdString();

    // The same bytes as before: neither cut short nor emptied by the failed write.
    EXPECT_EQ(disk.read("home/VexoPlayer.xml"), saved);
    EXPECT_EQ(disk.read(registry), placement);
    QStringList home = disk.entries("home");
    home.sort();
    // The exact list also rules out a half-written temporary file left beside the settings.
    EXPECT_EQ(home, (QStringList{"Addresses.ini", "VexoPlayer.log", "VexoPlayer.xml"}));
    EXPECT_EQ(disk.entries("config/Tamsel Vexo Player"), QStringList{"registry.ini"});
    const QByteArray log = disk.read("home/VexoPlayer.log");
    // Both saves have to report their own failure, with the file's path and the system's reason.
    for (const QString &file : {disk.file("home/VexoPlayer.xml"), disk.file(registry)})
        EXPECT_TRUE(log.contains("Err - Unable to write to " + file.toUtf8() +
                                 ": No space left on device\r\n"))
            << file.toStdString() << "\n"
            << log.toStdString();
}

TEST_F(PlayerProcessTest, ATerminationWhileAHugeFavoritesFileLoadsEndsThePlayerAsACloseDoes) {
    // 32,000 favorites (1.5 MB), and the favorites view to be shown at start.
    QByteArray favorites;
    for (int i = 0; i < 32000; ++i)
        favorites += "[c" + QByteArray::number(i) + "]\nDescription=Show " + QByteArray::number(i) +
                     "\nCategory=Gaming\n";
    {
        QFile f(home_.filePath("Favorites.vexo"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(favorites);
        QFile cfg(home_.filePath("VexoPlayer.xml"));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
                  "  <Settings>\r\n    <LogFile>TRUE</LogFile>\r\n"
                  "    <FavoritesMode>TRUE</FavoritesMode>\r\n"
                  "  </Settings>\r\n</Configuration>\r\n");
    }
    PlayerProcess run(home_.path(), runtime_.path());
    run.process().start();
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            return run.process().state() == QProcess::NotRunning ||
                   log().contains("Inf - Loading favorite channels...");
        },
        60000))
        << run.process().readAll().toStdString();
    ::kill(pid_t(run.process().processId()), SIGTERM);
    // Promptly, however many favorites there are.
    ASSERT_TRUE(run.waitForEnd(15000)) << log().constData();
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process().exitCode(), 0);
    // Closed as a close does: what only the close writes is saved.
    ConfigStore saved(home_.filePath("VexoPlayer.xml"));
    EXPECT_TRUE(saved.ReadBoolean(ConfigKeys::FavoritesMode, false));
    EXPECT_FALSE(saved.ReadBoolean(ConfigKeys::Size, true));
    QFile f(home_.filePath("Favorites.vexo"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), favorites);
}

TEST_F(PlayerProcessTest, ASilentStartWithoutANotificationAreaShowsTheWindow) {
    // In capitals here and in small letters in the hidden start above, so both spellings of the
    // option are covered.
    PlayerProcess silent(home_.path(), runtime_.path(), {"/SILENT"});
    silent.setEnv("VEXO_TRAY_AVAILABLE", "0");
    silent.process().start();
    ASSERT_TRUE(waitForStartup(silent.process())) << silent.process().readAll().toStdString();
    // Shown: its first download starts after showing.
    EXPECT_TRUE(testenv::waitUntil([&] { return log().contains("Inf - Vexo List Download start"); },
                                   30000));
    EXPECT_TRUE(log().contains("Inf - Silent start asked, but the desktop has no notification "
                               "area: the window is shown."));
    ::kill(pid_t(silent.process().processId()), SIGTERM);
    ASSERT_TRUE(silent.process().waitForFinished(30000));
    EXPECT_EQ(silent.process().exitCode(), 0);
}

TEST_F(PlayerProcessTest, ALockThatCannotBeMadeIsNoRunningInstance) {
    QTemporaryDir temp;
    // The name used in the temporary folder carries the user's number: for user 1000 it is
    // Tamsel_Vexo_Player-1000.lock.
    const QString perUser = QStringLiteral("Tamsel_Vexo_Player-%1.lock").arg(::getuid());
    // A folder in the lock's place: no lock file can be opened there, even
    // as root.
    QDir(runtime_.path()).mkdir("Tamsel_Vexo_Player.lock");
    {
        SCOPED_TRACE("the runtime folder fails: the temp folder's lock is used");
        // The runtime folder still is the one with the blocked name, so TMPDIR is the place left
        // for the session lock.
        PlayerProcess first(home_.path(), runtime_.path());
        first.setEnv("TMPDIR", temp.path());
        first.process().start();
        ASSERT_TRUE(waitForStartup(first.process())) << first.process().readAll().toStdString();
        // isFile tells a real lock file from a folder of that name, which the second part puts
        // there.
        EXPECT_TRUE(QFileInfo(temp.filePath(perUser)).isFile());
        // ... and it still keeps a second player out.
        PlayerProcess second(home_.path(), runtime_.path());
        second.setEnv("TMPDIR", temp.path());
        second.process().start();
        ASSERT_TRUE(second.process().waitForFinished(30000));
        EXPECT_EQ(second.process().exitCode(), 0) << second.process().readAll().toStdString();
        // The first player must not have been disturbed by the one that was turned away.
        EXPECT_EQ(first.process().state(), QProcess::Running);
        ::kill(pid_t(first.process().processId()), SIGTERM);
        ASSERT_TRUE(first.process().waitForFinished(30000));
    }
    {
        SCOPED_TRACE("no lock anywhere: the player starts and says why");
        // The log of the first part holds the start-up line already and would end the next wait at
        // once.
        QFile::remove(home_.filePath("VexoPlayer.log"));
        // The old lock file has to go first, as mkdir fails on a name that is taken. Then a folder
        // blocks this place as well.
        QFile::remove(temp.filePath(perUser));
        QDir(temp.path()).mkdir(perUser);
        PlayerProcess run(home_.path(), runtime_.path());
        run.setEnv("TMPDIR", temp.path());
        run.process().start();
        ASSERT_TRUE(waitForStartup(run.process())) << run.process().readAll().toStdString();
        // Logged right after the window's creation, which switched the log on.
        EXPECT_TRUE(testenv::waitUntil([&] {
            // The wait is needed although start-up has been seen, because this line may reach the
            // log later than the one waited for.
            return log().contains("Err - Single-instance lock unavailable, starting without it: ");
        })) << log().constData();
        ::kill(pid_t(run.process().processId()), SIGTERM);
        ASSERT_TRUE(run.process().waitForFinished(30000));
        EXPECT_EQ(run.process().exitCode(), 0);
    }
}

TEST_F(PlayerProcessTest, TerminationDuringAListDownloadEndsAtOnceAndSaves) {
    // A server that takes the request and never answers.
    loopback::Server server;
    server.reply(loopback::Reply{{}, false});
    // Sends the channel list request to the test's server instead of the closed address from the
    // fixture's file.
    PlayerProcess run(home_.path(), runtime_.path(),
                      {"--address", "JustinApiBase=" + server.url("")});
    run.process().start();
    // Once the request has arrived, the download is under way and waiting for an answer; a signal
    // sent sooner would test an ordinary end.
    ASSERT_TRUE(testenv::waitUntil([&] { return !server.requests().isEmpty(); }, 60000))
        << run.process().readAll().toStdString();
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(run.process().processId()), SIGTERM);
    // The server lives in the test's own event loop, which has to keep turning while the player
    // closes.
    ASSERT_TRUE(run.waitForEnd(30000));
    // Well inside the 10 s read timeout the download would otherwise wait.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process().exitCode(), 0);
    EXPECT_TRUE(log().contains("Inf - Vexo List Download start"));
    // A start without an end in the log confirms that the signal came in the middle of the
    // download.
    EXPECT_FALSE(log().contains("Inf - Download done"));
    ConfigStore saved(home_.filePath("VexoPlayer.xml"));
    // The save on closing must take place in spite of the download that was cut off.
    EXPECT_FALSE(saved.ReadBoolean(ConfigKeys::Size, true));
}

TEST_F(PlayerProcessTest, AnEndlessListDownloadIsGivenUpAtTheSizeCap) {
    // A megabyte every millisecond for as long as the test lets it run: the
    // player must stop reading at its cap rather than gather it all.
    loopback::Reply endless{{loopback::Piece{0, "HTTP/1.1 200 OK\r\n\r\n<streams>"}}, false};
    // The pieces share this one buffer, since QByteArray copies are shared until changed. That way
    // 100000 pieces stand for about 98 GB of data without taking that much memory.
    const QByteArray filler(1024 * 1024, ' ');
    for (int i = 0; i < 100000; ++i)
        endless.pieces << loopback::Piece{1, filler};
    loopback::Server server;
    server.reply(endless);
    PlayerProcess run(home_.path(), runtime_.path(),
                      {"--address", "JustinApiBase=" + server.url("")});
    run.process().start();
    // The error line shows that the player gave up by itself, long before the pieces would have
    // run out.
    ASSERT_TRUE(
        testenv::waitUntil([&] { return log().contains("Err - Download file error."); }, 60000))
        << log().constData();
    // Giving up is final: the list is not asked for a second time.
    EXPECT_EQ(server.requests().size(), 1);
    ::kill(pid_t(run.process().processId()), SIGTERM);
    ASSERT_TRUE(run.waitForEnd(30000));
    EXPECT_EQ(run.process().exitCode(), 0);
}

TEST_F(PlayerProcessTest, TheLoopbackServiceIsReachedDirectlyWhateverTheProxySettings) {
    loopback::Server proxy;
    // A request that went through the proxy would get this 503 and no channels.
    proxy.reply(loopback::simple(503, "Proxy cannot reach loopback", ""));
    loopback::Server list;
    // Twelve streams, the number the log line below has to report as found.
    list.reply(loopback::simple(200, "OK", pageXml(streams(12, "direct"))));
    PlayerProcess run(home_.path(), runtime_.path(),
                      {"--address", "JustinApiBase=" + list.url("")});
    run.setEnv("http_proxy", proxy.url("/"));
    // Names the loopback host as one to reach without the proxy, in the form such settings usually
    // have.
    run.setEnv("no_proxy", "localhost,127.0.0.1");
    run.process().start();
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return log().contains("Inf - Vexo Channels found: 12/12"); }, 60000))
        << log().constData();
    // The channel count shows that the list arrived; this shows that it did not come by way of the
    // proxy.
    EXPECT_EQ(proxy.requests().size(), 0);
    EXPECT_EQ(list.requests().size(), 1);
    // The proxy is still found and would serve any other host.
    EXPECT_TRUE(log().contains(
        QStringLiteral("Inf - ProxyFound: 127.0.0.1:%1").arg(proxy.port()).toLatin1()));
    ::kill(pid_t(run.process().processId()), SIGTERM);
    ASSERT_TRUE(run.waitForEnd(30000));
}

TEST_F(PlayerProcessTest, SettingsReachAWritableFileInAFolderClosedToNewFiles) {
    // A shared install: the program folder takes no new files, so there is
    // no room for a temporary file beside the settings, yet the settings
    // file itself is writable.
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                          QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                          QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Stands in for the user's own writable folders, so that the closed home folder is the one
    // place that refuses new files.
    QTemporaryDir user;
    QDir(user.path()).mkpath("run");
    // Open to everyone, because the player may run as another user than the test, and a temporary
    // folder is its owner's alone at first.
    QFile::setPermissions(user.path(), everyone | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                           QFileDevice::ExeOther);
    if (::geteuid() == 0) {
        // Under root the player runs as user 65534, who must own its runtime folder. Changing the
        // owner takes root, hence the condition.
        ASSERT_EQ(::chown(QFile::encodeName(user.filePath("run")).constData(), 65534, 65534), 0);
    }
    // The log has to exist beforehand, since the player cannot create it once the folder is
    // closed.
    QFile(home_.filePath("VexoPlayer.log")).open(QIODevice::WriteOnly);
    for (const char *name : {"VexoPlayer.xml", "VexoPlayer.log", "Addresses.ini"})
        QFile::setPermissions(home_.filePath(name), everyone);
    // Read and enter, but no write for the owner either, so a test run without root meets the same
    // refusal. This comes after the files are in place.
    QFile::setPermissions(home_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther);

    PlayerProcess run(home_.path(), user.filePath("run"));
    // These four lead the player's personal folders to the temporary user folder instead of the
    // tester's own home.
    run.setEnv("HOME", user.path());
    run.setEnv("XDG_CONFIG_HOME", user.filePath("config"));
    run.setEnv("XDG_CACHE_HOME", user.filePath("cache"));
    run.setEnv("XDG_DATA_HOME", user.filePath("data"));
    // Has to come before the start, as it rewrites the command line.
    run.runUnprivileged();
    run.process().start();
    // The results are kept instead of asserted at once: an ASSERT would leave the test with the
    // home folder still closed, and its files could not be removed then.
    const bool started = waitForStartup(run.process());
    if (started)
        ::kill(pid_t(run.process().processId()), SIGTERM);
    const bool ended = run.waitForEnd(30000);
    // Writable again before the first ASSERT, whatever the run has done.
    QFile::setPermissions(home_.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(started) << run.process().readAll().toStdString();
    ASSERT_TRUE(ended);
    EXPECT_EQ(run.process().exitCode(), 0);
    ConfigStore saved(home_.filePath("VexoPlayer.xml"));
    EXPECT_FALSE(saved.ReadBoolean(ConfigKeys::Size, true));
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::ChatWidth, 0), 260);
    // The saved values show that the settings arrived; this shows that no write was reported as
    // failed on the way.
    EXPECT_FALSE(log().contains("Err - Unable to write")) << log().constData();
}

namespace {
// True once the player has started a helper process: the web engine has
// started by then, and has said whatever it says at its start.
bool hasChildProcess(qint64 pid) {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    return children.open(QIODevice::ReadOnly) && !children.readAll().trimmed().isEmpty();
}
} // namespace

TEST_F(PlayerProcessTest, TheTerminalShowsTheEnginesLinesOnlyWhenAskedFor) {
    const char *engineLines[] = {"qt.webenginecontext", "Init Parameters",
                                 "Sandboxing disabled by user.", "ERROR:"};
    const struct {
        const char *why;
        QStringList arguments;
        const char *environment;
        bool engineLines;
    } runs[] = {
        {"by default", {}, nullptr, false},
        {"with the option", {"--engine-log"}, nullptr, true},
        {"with the environment's switch", {}, "1", true},
    };
    for (const auto &r : runs) {
        SCOPED_TRACE(r.why);
        QFile::remove(home_.filePath("VexoPlayer.log"));
        PlayerProcess run(home_.path(), runtime_.path(), r.arguments);
        if (r.environment)
            run.setEnv("VEXO_ENGINE_LOG", r.environment);
        run.process().start();
        ASSERT_TRUE(waitForStartup(run.process()));
        ASSERT_TRUE(
            testenv::waitUntil([&] { return hasChildProcess(run.process().processId()); }, 60000));
        ::kill(pid_t(run.process().processId()), SIGTERM);
        ASSERT_TRUE(run.process().waitForFinished(30000));
        const QByteArray output = run.process().readAll();
        if (r.engineLines) {
            EXPECT_TRUE(output.contains("qt.webenginecontext")) << output.toStdString();
        } else {
            for (const char *line : engineLines)
                EXPECT_FALSE(output.contains(line)) << line << "\n" << output.toStdString();
        }
    }
}
