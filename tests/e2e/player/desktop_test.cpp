// The real player process as the desktop reaches it: the media controls on a
// private session bus started here, and channel links handed to a running
// player by a second start. The pages come from the real vexo-service.
#include "core/config_keys.h"
#include "core/config_store.h"

#include "private_bus.h"
#include "service_process.h"
#include "test_env.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

#include <gtest/gtest.h>

namespace {

// These four names are shared by the name waits, the Mpris calls and ChangeRecorder::last(), so
// the requests sent and the signals matched refer to the same bus object.
const char kName[] = "org.mpris.MediaPlayer2.vexoplayer";
const char kPath[] = "/org/mpris/MediaPlayer2";
const char kRoot[] = "org.mpris.MediaPlayer2";
const char kPlayer[] = "org.mpris.MediaPlayer2.Player";

// The values of a{sv} as they come off the bus, nested maps included.
QVariantMap asMap(const QVariant &value) {
    // A map nested in a variant arrives as a QDBusArgument that is not yet unpacked, and toMap()
    // alone would give an empty map for it. Plain maps take the second path, and an invalid value
    // becomes an empty map.
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

// Every PropertiesChanged the player sends, as (interface, changed).
class ChangeRecorder : public QObject {
    Q_OBJECT
public:
    // Oldest first. Tests clear it before an action when an earlier announcement would satisfy the
    // next wait at once.
    QList<QPair<QString, QVariantMap>> seen;
    // The newest announced value of a player property, or null.
    QVariant last(const QString &property) const {
        // A signal carries just the properties it reports, so the search goes back past signals
        // without this one. After {PlaybackStatus: Playing} and then {CanGoPrevious: true},
        // last("PlaybackStatus") still finds "Playing" in the older entry.
        for (auto it = seen.crbegin(); it != seen.crend(); ++it)
            if (it->first == kPlayer && it->second.contains(property))
                return it->second.value(property);
        return {};
    }
public slots:
    // The parameter types must match the SLOT() text in Mpris, since that connection is made by
    // signature at run time. The unnamed third argument, the list of invalidated properties, is
    // dropped.
    void changed(const QString &interfaceName, const QVariantMap &properties, const QStringList &) {
        seen.append({interfaceName, properties});
    }
};

// The real player binary with a home of the test's own, offscreen.
class Player {
public:
    Player(const QString &home, const QString &runtime, const QString &busAddress,
           const QStringList &extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        // The player's link socket is looked up in this folder. Two Player objects given the same
        // runtime folder can find each other, while a player on the developer's own desktop stays
        // out of reach.
        env.insert("XDG_RUNTIME_DIR", runtime);
        // A bus of the test's own, or one that is not there.
        env.insert("DBUS_SESSION_BUS_ADDRESS",
                   busAddress.isEmpty() ? "unix:path=" + runtime + "/no-bus" : busAddress);
        // An inherited value must not reach the player, as its home is given with --home below.
        env.remove("VEXO_HOME");
        process_.setProcessEnvironment(env);
        process_.setProgram(testenv::binDir() + "/vexo-player");
        // "/SILENT" counts only as the first argument.
        process_.setArguments(extra + QStringList{"--home", home});
        // Standard error is merged in, so readAll() returns everything the player printed, both
        // for failure messages and for the check that a refused link is reported.
        process_.setProcessChannelMode(QProcess::MergedChannels);
    }
    // Covers tests that return early from a failed ASSERT, so that no player is left behind
    // holding the bus name or the link socket.
    ~Player() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // Has to be called before start(), because a process takes its environment when it is
    // launched.
    void setEnv(const QString &name, const QString &value) {
        QProcessEnvironment env = process_.processEnvironment();
        env.insert(name, value);
        process_.setProcessEnvironment(env);
    }
    QProcess &process() { return process_; }
    bool start() {
        process_.start();
        return process_.waitForStarted(30000);
    }
    bool running() const { return process_.state() == QProcess::Running; }
    // Serves the test's own event loop (signals off the bus) meanwhile.
    bool waitForEnd(int timeoutMs = 30000) {
        return testenv::waitUntil([this] { return !running(); }, timeoutMs);
    }

private:
    QProcess process_;
};

// A channel of the Justin.tv list the player loads (sports, English) that a
// link can name plainly, and the list line it shows as.
struct Channel {
    QString name;
    QString line;
};

// Asks the service directly for the list and picks an entry whose name and title can be compared
// exactly later on. A failed request, unreadable XML or no suitable entry gives an empty Channel,
// so callers assert that the name is not empty.
Channel plainChannel(const QString &apiBase, const QString &siteBase) {
    const svctest::HttpResult r = svctest::httpGet(
        apiBase + "/api/stream/list.xml?category=sports&language=en&limit=100&offset=0");
    QDomDocument doc;
    if (r.status != 200 || !doc.setContent(r.body))
        return {};
    // Entries are matched by position across separate element lists: the status and login with the
    // same index belong together.
    const QDomNodeList status = doc.elementsByTagName("status");
    const QDomNodeList login = doc.elementsByTagName("login");
    const QDomNodeList embed = doc.elementsByTagName("embed_enabled");
    // Such a name can go into a link, a log line and a query string without any escaping. "abc_1"
    // passes; "ab" is too short and "Abc" has a capital.
    const QRegularExpression plainName("^[a-z0-9_]{3,40}$");
    const QRegularExpression plainTitle("^[A-Za-z0-9 ,.!'-]{3,100}$");
    // Past the first line, which the list selects by itself.
    for (int i = 1; i < status.count() && i < login.count(); ++i) {
        const QString title = status.at(i).toElement().text().trimmed();
        const QString name = login.at(i).toElement().text();
        // The list has two embed_enabled elements for each entry, hence the doubled index: entry 1
        // reads element 2, entry 3 reads element 6. An index past the end yields a null node with
        // empty text, so that entry is skipped.
        if (embed.at(2 * i).toElement().text().toUpper() == "TRUE" &&
            plainName.match(name).hasMatch() && plainTitle.match(title).hasMatch() &&
            !title.contains(siteBase))
            return {name, title};
    }
    return {};
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid() && runtime_.isValid());
        // The XDG rules require a runtime directory that its owner alone can access.
        QFile::setPermissions(runtime_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
    }
    // The home pointed at the running service (or at closed ports), logging.
    void prepareHome(const QString &addressesFile) {
        if (addressesFile.isEmpty())
            write("Addresses.ini", testenv::closedAddressesIni());
        else
            ASSERT_TRUE(QFile::copy(addressesFile, home_.filePath("Addresses.ini")));
        // LogFile turns on the log that log() and waitForLog() read. Size is left out on purpose
        // of the later checks: if it reads as false afterwards, the player has written it.
        // CategoryIndex is read back after Quit.
        write("VexoPlayer.xml", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                                "<Configuration>\r\n  <Settings>\r\n"
                                "    <LogFile>TRUE</LogFile>\r\n"
                                "    <CategoryIndex>1</CategoryIndex>\r\n"
                                "    <LanguageIndex>0</LanguageIndex>\r\n"
                                "    <ChannelListWidth>290</ChannelListWidth>\r\n"
                                "  </Settings>\r\n</Configuration>\r\n");
    }
    // Opening with WriteOnly truncates, so a second call replaces the file. The data is flushed
    // when f goes out of scope, before any player starts.
    void write(const QString &name, const QByteArray &bytes) {
        QFile f(home_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The log is read afresh on each call and is empty while the file does not exist, so polling
    // can begin before the player has created it.
    QByteArray log() const {
        QFile f(home_.filePath("VexoPlayer.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The wait also ends when the player exits, so the text is looked up once more afterwards. An
    // exit without the text gives false right away, while a line written just before the exit
    // still counts.
    bool waitForLog(const QByteArray &text, Player &player, int timeoutMs = 60000) {
        return testenv::waitUntil([&] { return !player.running() || log().contains(text); },
                                  timeoutMs) &&
               log().contains(text);
    }
    QTemporaryDir home_;
    QTemporaryDir runtime_;
};

// Reading, calling and listening on the player's bus object.
class Mpris {
public:
    explicit Mpris(QDBusConnection &bus) : bus_(bus) {
        bus_.connect(kName, kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged", &changes,
                     SLOT(changed(QString, QVariantMap, QStringList)));
    }
    QVariant get(const char *interfaceName, const char *property) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kName, kPath, "org.freedesktop.DBus.Properties", "Get");
        call << QString(interfaceName) << QString(property);
        const QDBusMessage reply = bus_.call(call, QDBus::Block, 10000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().first().value<QDBusVariant>().variant();
    }
    QVariantMap getAll(const char *interfaceName) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kName, kPath, "org.freedesktop.DBus.Properties", "GetAll");
        call << QString(interfaceName);
        const QDBusMessage reply = bus_.call(call, QDBus::Block, 10000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return asMap(reply.arguments().first());
    }
    // True when the call was answered without an error.
    bool call(const char *interfaceName, const char *method, const QVariantList &args = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(kName, kPath, interfaceName, method);
        message.setArguments(args);
        return bus_.call(message, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
    }
    // A property written as a desktop writes it; true when answered.
    bool set(const char *interfaceName, const char *property, const QVariant &value) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(kName, kPath, "org.freedesktop.DBus.Properties", "Set");
        message << QString(interfaceName) << QString(property)
                << QVariant::fromValue(QDBusVariant(value));
        return bus_.call(message, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
    }
    QVariantMap metadata() { return asMap(get(kPlayer, "Metadata")); }
    QString status() { return get(kPlayer, "PlaybackStatus").toString(); }
    // Waits until the player announces `status`, then returns the metadata
    // it announced last.
    QVariantMap waitForAnnounced(const QString &status, int timeoutMs = 30000) {
        testenv::waitUntil([&] { return changes.last("PlaybackStatus").toString() == status; },
                           timeoutMs);
        return asMap(changes.last("Metadata"));
    }
    ChangeRecorder changes;

private:
    QDBusConnection &bus_;
};

// A missing key gives an empty string, so a track without a title fails the isEmpty() check
// instead of stopping the test.
QString title(const QVariantMap &metadata) {
    return metadata.value("xesam:title").toString();
}
QStringList artist(const QVariantMap &metadata) {
    return metadata.value("xesam:artist").toStringList();
}
// The track id travels as a D-Bus object path and not as a string, so it needs its own type to be
// read.
QString trackId(const QVariantMap &metadata) {
    return metadata.value("mpris:trackid").value<QDBusObjectPath>().path();
}

} // namespace

TEST_F(DesktopTest, TheMediaControlsShowWhatPlaysAndDriveThePlayer) {
    PrivateBus bus;
    ASSERT_TRUE(bus.up()) << "dbus-daemon did not start";
    svctest::ServiceProcess service;
    QString error;
    ASSERT_TRUE(service.start({}, &error)) << error;
    prepareHome(service.addressesFile());
    const Channel channel =
        plainChannel(service.value("JustinApiBase"), service.value("JustinSiteBase"));
    ASSERT_FALSE(channel.name.isEmpty());

    Player player(home_.path(), runtime_.path(), bus.address());
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(testenv::waitUntil([&] { return !player.running() || bus.hasName(kName); }, 60000))
        << player.process().readAll().toStdString();
    Mpris mpris(bus.bus());

    // Who the player is.
    const QVariantMap root = mpris.getAll(kRoot);
    EXPECT_EQ(root.value("Identity").toString(), "Tamsel Vexo Player");
    EXPECT_EQ(root.value("DesktopEntry").toString(), "com.tamsel.VexoPlayer");
    EXPECT_EQ(root.value("CanRaise"), QVariant(true));
    EXPECT_EQ(root.value("CanQuit"), QVariant(true));
    EXPECT_EQ(root.value("HasTrackList"), QVariant(false));
    EXPECT_EQ(root.value("SupportedUriSchemes").toStringList(), (QStringList{"vexo", "veet"}));
    EXPECT_TRUE(root.contains("SupportedMimeTypes"));
    EXPECT_TRUE(root.value("SupportedMimeTypes").toStringList().isEmpty());
    // A live stream: no seeking, one speed.
    const QVariantMap fixed = mpris.getAll(kPlayer);
    EXPECT_EQ(fixed.value("CanControl"), QVariant(true));
    EXPECT_EQ(fixed.value("CanSeek"), QVariant(false));
    for (const char *rate : {"Rate", "MinimumRate", "MaximumRate", "Volume"})
        EXPECT_EQ(fixed.value(rate).toDouble(), 1.0) << rate;
    EXPECT_EQ(fixed.value("Position").toLongLong(), 0);

    // The start shows the Veetle page's list with its first line selected
    // and the Top Channels preview: nothing plays, but Play and Next can.
    ASSERT_TRUE(
        testenv::waitUntil([&] { return mpris.get(kPlayer, "CanGoNext").toBool(); }, 60000));
    EXPECT_EQ(mpris.status(), "Stopped");
    EXPECT_EQ(trackId(mpris.metadata()), "/org/mpris/MediaPlayer2/TrackList/NoTrack");
    EXPECT_TRUE(mpris.get(kPlayer, "CanPlay").toBool());
    EXPECT_FALSE(mpris.get(kPlayer, "CanPause").toBool());
    EXPECT_FALSE(mpris.get(kPlayer, "CanGoPrevious").toBool());

    // Next plays the second line of the list in sight.
    ASSERT_TRUE(mpris.call(kPlayer, "Next"));
    const QVariantMap second = mpris.waitForAnnounced("Playing");
    EXPECT_FALSE(title(second).isEmpty());
    EXPECT_EQ(artist(second), QStringList{"Veetle"});
    EXPECT_TRUE(second.value("mpris:artUrl").toString().startsWith(service.value("VeetleSiteBase")))
        << second.value("mpris:artUrl").toString().toStdString();
    EXPECT_EQ(mpris.metadata(), second);
    EXPECT_TRUE(mpris.get(kPlayer, "CanPause").toBool());
    EXPECT_TRUE(testenv::waitUntil([&] { return mpris.changes.last("CanGoPrevious") == true; }));

    // Previous: back to the first line, a track of its own.
    mpris.changes.seen.clear();
    ASSERT_TRUE(mpris.call(kPlayer, "Previous"));
    ASSERT_TRUE(
        testenv::waitUntil([&] { return mpris.changes.last("Metadata").isValid(); }, 30000));
    const QVariantMap first = asMap(mpris.changes.last("Metadata"));
    EXPECT_NE(title(first), title(second));
    EXPECT_NE(trackId(first), trackId(second));
    EXPECT_TRUE(testenv::waitUntil([&] { return mpris.changes.last("CanGoPrevious") == false; }));
    // Nothing before the first line: answered, and nothing changes.
    ASSERT_TRUE(mpris.call(kPlayer, "Previous"));
    EXPECT_EQ(title(mpris.metadata()), title(first));

    // Stop; Play plays the selected line again; PlayPause stops.
    mpris.changes.seen.clear();
    ASSERT_TRUE(mpris.call(kPlayer, "Stop"));
    EXPECT_EQ(trackId(mpris.waitForAnnounced("Stopped")),
              "/org/mpris/MediaPlayer2/TrackList/NoTrack");
    EXPECT_FALSE(mpris.get(kPlayer, "CanPause").toBool());
    ASSERT_TRUE(mpris.call(kPlayer, "Play"));
    EXPECT_EQ(title(mpris.waitForAnnounced("Playing")), title(first));
    ASSERT_TRUE(mpris.call(kPlayer, "PlayPause"));
    mpris.waitForAnnounced("Stopped");
    EXPECT_EQ(mpris.status(), "Stopped");

    // The volume as a desktop sets it: kept within 0 to 1, read back at
    // once and announced.
    const struct { double written, kept; } volumes[] = {{0.5, 0.5}, {-0.25, 0.0}, {2.0, 1.0}};
    for (const auto &v : volumes) {
        SCOPED_TRACE(v.written);
        mpris.changes.seen.clear();
        ASSERT_TRUE(mpris.set(kPlayer, "Volume", v.written));
        EXPECT_EQ(mpris.get(kPlayer, "Volume").toDouble(), v.kept);
        EXPECT_TRUE(testenv::waitUntil([&] { return mpris.changes.last("Volume").isValid(); }));
        EXPECT_EQ(mpris.changes.last("Volume").toDouble(), v.kept);
    }
    // A rate of 0 is a Pause: a live channel stops.
    ASSERT_TRUE(mpris.call(kPlayer, "Play"));
    mpris.waitForAnnounced("Playing");
    ASSERT_TRUE(mpris.set(kPlayer, "Rate", 0.0));
    mpris.waitForAnnounced("Stopped");
    EXPECT_EQ(mpris.status(), "Stopped");
    EXPECT_EQ(mpris.get(kPlayer, "Rate").toDouble(), 1.0);

    // A Justin.tv channel opened by its link: its list line and its
    // broadcaster.
    ASSERT_TRUE(mpris.call(kPlayer, "OpenUri", {"vexo://" + channel.name}));
    const QVariantMap justin = mpris.waitForAnnounced("Playing");
    EXPECT_EQ(title(justin), channel.line);
    EXPECT_EQ(artist(justin), QStringList{channel.name});
    EXPECT_FALSE(justin.contains("mpris:artUrl"));
    EXPECT_TRUE(log().contains("true vexo://" + channel.name.toUtf8() + "\r\n"));

    // Quit goes the window's way out: the settings are written.
    ASSERT_TRUE(mpris.call(kRoot, "Quit"));
    ASSERT_TRUE(player.waitForEnd());
    EXPECT_EQ(player.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.process().exitCode(), 0);
    EXPECT_FALSE(bus.hasName(kName));
    ConfigStore saved(home_.filePath("VexoPlayer.xml"));
    EXPECT_FALSE(saved.ReadBoolean(ConfigKeys::Size, true)); // written at the first start
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::CategoryIndex, -1), 1);
    EXPECT_FALSE(log().contains("No desktop media controls"));
}

TEST_F(DesktopTest, TheVolumeIsThePlayersStoredLevelBothWays) {
    PrivateBus bus;
    ASSERT_TRUE(bus.up()) << "dbus-daemon did not start";
    prepareHome(QString());
    write("VexoPlayer.xml", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                            "<Configuration>\r\n  <Settings>\r\n"
                            "    <Volume>30</Volume>\r\n    <Muted>TRUE</Muted>\r\n"
                            "  </Settings>\r\n</Configuration>\r\n");
    Player player(home_.path(), runtime_.path(), bus.address());
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(testenv::waitUntil([&] { return !player.running() || bus.hasName(kName); }, 60000))
        << player.process().readAll().toStdString();
    Mpris mpris(bus.bus());
    // The level the last run left.
    EXPECT_EQ(mpris.get(kPlayer, "Volume").toDouble(), 0.3);
    // A level from the desktop is the player's: announced, and kept.
    ASSERT_TRUE(mpris.set(kPlayer, "Volume", 0.55));
    EXPECT_TRUE(testenv::waitUntil([&] { return mpris.changes.last("Volume").isValid(); }));
    EXPECT_EQ(mpris.changes.last("Volume").toDouble(), 0.55);
    EXPECT_EQ(mpris.get(kPlayer, "Volume").toDouble(), 0.55);
    ASSERT_TRUE(mpris.call(kRoot, "Quit"));
    ASSERT_TRUE(player.waitForEnd());
    ConfigStore saved(home_.filePath("VexoPlayer.xml"));
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::Volume, -1), 55);
    // Whoever asks for a level wants to hear it.
    EXPECT_FALSE(saved.ReadBoolean(ConfigKeys::Muted, true));
}

// The addresses lead to closed ports, so the "Download start" lines show that a list was asked
// for, not that it arrived.
TEST_F(DesktopTest, RaiseBringsASilentStartForwardAndQuitEndsOneNeverShown) {
    PrivateBus bus;
    ASSERT_TRUE(bus.up()) << "dbus-daemon did not start";
    prepareHome(QString());
    {
        SCOPED_TRACE("raise");
        Player player(home_.path(), runtime_.path(), bus.address(), {"/SILENT"});
        player.setEnv("VEXO_TRAY_AVAILABLE", "1");
        ASSERT_TRUE(player.start());
        ASSERT_TRUE(testenv::waitUntil([&] { return bus.hasName(kName); }, 30000));
        Mpris mpris(bus.bus());
        // A window nobody sees loads no list.
        EXPECT_FALSE(log().contains("Download start")) << log().constData();
        ASSERT_TRUE(mpris.call(kRoot, "Raise"));
        // Shown, it loads both: the Justin.tv list after the start-up timer,
        // the Veetle one because its page is on the screen.
        EXPECT_TRUE(waitForLog("Inf - Vexo List Download start", player, 30000));
        // The two waits cannot match each other's line: "Inf - Download start." does not occur in
        // "Inf - Vexo List Download start".
        EXPECT_TRUE(waitForLog("Inf - Download start.", player, 30000));
        ::kill(pid_t(player.process().processId()), SIGTERM);
        // The first player must be gone before the next block starts one with the same home,
        // runtime folder and bus name.
        ASSERT_TRUE(player.waitForEnd());
    }
    {
        SCOPED_TRACE("quit unseen");
        // The first half logged "Inf - Download start.", which would make the check at the end of
        // this block fail. The settings are rewritten for the same reason: the Size read at the
        // end must come from this run.
        QFile::remove(home_.filePath("VexoPlayer.log"));
        write("VexoPlayer.xml", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                                "<Configuration>\r\n  <Settings>\r\n"
                                "    <LogFile>TRUE</LogFile>\r\n"
                                "  </Settings>\r\n</Configuration>\r\n");
        Player player(home_.path(), runtime_.path(), bus.address(), {"/SILENT"});
        player.setEnv("VEXO_TRAY_AVAILABLE", "1");
        ASSERT_TRUE(player.start());
        ASSERT_TRUE(
            testenv::waitUntil([&] { return !player.running() || bus.hasName(kName); }, 60000));
        Mpris mpris(bus.bus());
        ASSERT_TRUE(mpris.call(kRoot, "Quit"));
        ASSERT_TRUE(player.waitForEnd());
        EXPECT_EQ(player.process().exitCode(), 0);
        EXPECT_FALSE(log().contains("Inf - Download start."));
        EXPECT_FALSE(
            ConfigStore(home_.filePath("VexoPlayer.xml")).ReadBoolean(ConfigKeys::Size, true));
    }
}

// Both processes share one home and one runtime folder, so they write to the same log, and the
// counts below cover the two together.
TEST_F(DesktopTest, ASecondStartHandsItsLinkToTheRunningPlayer) {
    svctest::ServiceProcess service;
    QString error;
    ASSERT_TRUE(service.start({}, &error)) << error;
    prepareHome(service.addressesFile());
    const Channel channel =
        plainChannel(service.value("JustinApiBase"), service.value("JustinSiteBase"));
    ASSERT_FALSE(channel.name.isEmpty());

    // No session bus here: the player starts all the same and says so once.
    Player first(home_.path(), runtime_.path(), QString());
    ASSERT_TRUE(first.start());
    // This line means the list is in, so the link meets a player that already knows its channels.
    ASSERT_TRUE(waitForLog("Inf - Vexo Channels found: ", first))
        << first.process().readAll().toStdString();
    EXPECT_EQ(log().count("Inf - No desktop media controls (session bus: "), 1);

    // Runs a whole second process to its end and returns its exit code with everything it printed.
    // It uses EXPECT because ASSERT cannot be used in a function that returns a value.
    auto second = [&](const QString &link) {
        Player p(home_.path(), runtime_.path(), QString(), {link});
        EXPECT_TRUE(p.start());
        EXPECT_TRUE(p.process().waitForFinished(30000));
        return std::make_pair(p.process().exitCode(), p.process().readAll());
    };
    const QString embed = "/tv_vexo.php?";
    // Looks in the service's request log for the channel page. The tab after the name ends the
    // match, so "abc" is not found in a request for "abcd".
    auto playedInFirst = [&](const QString &name) {
        for (const QString &line : service.logLines())
            if (line.contains(embed) && line.contains("&name=" + name + "\t"))
                return true;
        return false;
    };

    QElapsedTimer clock;
    clock.start();
    const auto [code, output] = second("vexo://" + channel.name);
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(testenv::waitUntil([&] { return playedInFirst(channel.name); }, 30000))
        << service.logLines().join("\n").toStdString();
    // Exactly one line in the shared log: the link was played once, not by both processes.
    EXPECT_EQ(log().count("true vexo://" + channel.name.toUtf8() + "\r\n"), 1);
    EXPECT_TRUE(first.running());

    // Links the player will not follow: refused, each logged once.
    const struct {
        const char *link;
        const char *logged;
    } refused[] = {
        {"vexo://", "Err - Link refused, it names no channel: vexo://\r\n"},
        {"page://2", "Err - Link refused, not a vexo:// or veet:// link: page://2\r\n"},
        {"https://example.com/vexo://x",
         "Err - Link refused, not a vexo:// or veet:// link: https://example.com/vexo://x\r\n"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.link);
        const auto [refusedCode, refusedOutput] = second(c.link);
        EXPECT_EQ(refusedCode, 1);
        EXPECT_TRUE(refusedOutput.contains("refused")) << refusedOutput.toStdString();
        // A count of one shows that the refusal is not logged by both processes.
        EXPECT_EQ(log().count(c.logged), 1) << log().toStdString();
    }
    // Straight at the socket: two links in one go are not one link.
    {
        QLocalSocket socket;
        socket.connectToServer(runtime_.filePath("Tamsel_Vexo_Player.link"));
        ASSERT_TRUE(socket.waitForConnected(5000));
        // A newline ends a link, so this sends two complete lines in a single write, the first of
        // them a channel that would play on its own.
        socket.write("vexo://" + channel.name.toUtf8() + "\nvexo://another\n");
        QByteArray answer;
        // The answer may come in several reads, so it is collected until its newline.
        testenv::waitUntil([&] { return (answer += socket.readAll()).contains('\n'); }, 10000);
        EXPECT_EQ(answer, "REFUSED\n");
        EXPECT_TRUE(log().contains("Err - Link refused, more than one line: vexo://"));
    }
    // Still the one line from the accepted link: neither the refused links nor the pair sent over
    // the socket was played.
    EXPECT_EQ(log().count("true vexo://"), 1);
    EXPECT_TRUE(first.running());
    ::kill(pid_t(first.process().processId()), SIGTERM);
    ASSERT_TRUE(first.waitForEnd());
    EXPECT_EQ(first.process().exitCode(), 0);
    // Bounds the time from the first link to the player's end, so that waits which pass slowly do
    // not go unnoticed.
    EXPECT_LT(clock.elapsed(), 120000);
}

TEST_F(DesktopTest, AFirstStartWithALinkPlaysItFromItsLineOnceTheListHasLoaded) {
    PrivateBus bus;
    ASSERT_TRUE(bus.up()) << "dbus-daemon did not start";
    svctest::ServiceProcess service;
    QString error;
    ASSERT_TRUE(service.start({}, &error)) << error;
    prepareHome(service.addressesFile());
    const Channel channel =
        plainChannel(service.value("JustinApiBase"), service.value("JustinSiteBase"));
    ASSERT_FALSE(channel.name.isEmpty());

    Player player(home_.path(), runtime_.path(), bus.address(), {"vexo://" + channel.name});
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(testenv::waitUntil([&] { return !player.running() || bus.hasName(kName); }, 60000))
        << player.process().readAll().toStdString();
    Mpris mpris(bus.bus());
    // Named by its list line, not by the link's bare name: the list was in.
    const QVariantMap playing = mpris.waitForAnnounced("Playing", 60000);
    EXPECT_EQ(title(playing), channel.line);
    EXPECT_EQ(artist(playing), QStringList{channel.name});
    // The Veetle list loads too; neither list's start-up preview replaces
    // the channel.
    ASSERT_TRUE(
        testenv::waitUntil([&] { return mpris.get(kPlayer, "CanGoNext").toBool(); }, 60000));
    // Read from the player again, since the recorder would show only what was announced earlier.
    EXPECT_EQ(mpris.status(), "Playing");
    EXPECT_EQ(title(mpris.metadata()), channel.line);
    // The channel's page was asked for after the list.
    int listRequest = -1, embedRequest = -1;
    EXPECT_TRUE(testenv::waitUntil(
        [&] {
            const QStringList requests = service.logLines();
            for (int i = 0; i < requests.size(); ++i) {
                // Every round scans the whole request log again. The first list request is kept,
                // while the page index moves to the latest match. With the list at 4 and the page
                // at 9, the final check compares 9 with 4.
                if (listRequest < 0 && requests[i].contains("/api/stream/list.xml?category=sports"))
                    listRequest = i;
                if (requests[i].contains("/tv_vexo.php?") &&
                    requests[i].contains("&name=" + channel.name + "\t"))
                    embedRequest = i;
            }
            return embedRequest >= 0;
        },
        30000));
    // Needed besides the comparison below: if no list request was seen, listRequest is still -1
    // and any page index would be greater.
    EXPECT_GE(listRequest, 0);
    EXPECT_GT(embedRequest, listRequest);
    ::kill(pid_t(player.process().processId()), SIGTERM);
    ASSERT_TRUE(player.waitForEnd());
}

#include "desktop_test.moc"
