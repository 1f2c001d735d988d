// The channels watched last as the real player keeps them: written with the
// settings, there at the next start, and the newest played at a start that
// resumes it, unless the start brings a link of its own. The pages come from
// the real vexo-service.
#include "core/config_keys.h"
#include "core/config_store.h"

#include "service_process.h"
#include "test_env.h"

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>

namespace {

struct Channel {
    QString name;
    QString line; // its line in the Justin.tv list
};

// Two channels of the list the player loads (sports, English) that a link
// names plainly, past the first line, which the list selects by itself.
QList<Channel> plainChannels(const QString &apiBase) {
    const svctest::HttpResult r = svctest::httpGet(
        apiBase + "/api/stream/list.xml?category=sports&language=en&limit=100&offset=0");
    QDomDocument doc;
    if (r.status != 200 || !doc.setContent(r.body))
        return {};
    const QDomNodeList status = doc.elementsByTagName("status");
    const QDomNodeList login = doc.elementsByTagName("login");
    const QDomNodeList embed = doc.elementsByTagName("embed_enabled");
    const QRegularExpression plainName("^[a-z0-9_]{3,40}$");
    const QRegularExpression plainTitle("^[A-Za-z0-9 ,.!'-]{3,100}$");
    QList<Channel> found;
    for (int i = 1; i < status.count() && i < login.count() && found.size() < 2; ++i) {
        const QString title = status.at(i).toElement().text().trimmed();
        const QString name = login.at(i).toElement().text();
        if (embed.at(2 * i).toElement().text().toUpper() == "TRUE" &&
            plainName.match(name).hasMatch() && plainTitle.match(title).hasMatch())
            found.append({name, title});
    }
    return found;
}

class RecentProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid() && runtime_.isValid());
        QFile::setPermissions(runtime_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        QString error;
        ASSERT_TRUE(service_.start({}, &error)) << error;
        ASSERT_TRUE(QFile::copy(service_.addressesFile(), home_.filePath("Addresses.ini")));
        QFile f(home_.filePath("VexoPlayer.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                "<Configuration>\r\n  <Settings>\r\n"
                "    <LogFile>TRUE</LogFile>\r\n"
                "    <CategoryIndex>1</CategoryIndex>\r\n"
                "    <LanguageIndex>0</LanguageIndex>\r\n"
                "  </Settings>\r\n</Configuration>\r\n");
    }

    // Runs the player (offscreen, no session bus) until `done` holds, then
    // ends it as the desktop would; false when `done` never held.
    bool run(const QStringList &link, const std::function<bool()> &done) {
        QProcess player;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        env.insert("XDG_RUNTIME_DIR", runtime_.path());
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime_.path() + "/no-bus");
        env.remove("VEXO_HOME");
        player.setProcessEnvironment(env);
        player.setProcessChannelMode(QProcess::MergedChannels);
        player.start(testenv::binDir() + "/vexo-player",
                     link + QStringList{"--home", home_.path()});
        if (!player.waitForStarted(30000))
            return false;
        const bool seen = testenv::waitUntil(
            [&] { return player.state() != QProcess::Running || done(); }, 90000);
        const bool held = seen && done();
        ::kill(pid_t(player.processId()), SIGTERM);
        testenv::waitUntil([&] { return player.state() == QProcess::NotRunning; }, 30000);
        if (player.state() != QProcess::NotRunning) {
            player.kill();
            player.waitForFinished(5000);
        }
        return held;
    }
    // The service's requests, from line `from` on, that ask for `what`.
    int requests(const QString &what, int from = 0) const {
        const QStringList lines = service_.logLines();
        int n = 0;
        for (int i = from; i < lines.size(); ++i)
            n += lines[i].contains(what) ? 1 : 0;
        return n;
    }
    static QString embedOf(const QString &name) { return "&name=" + name + "\t"; }
    int embeds(const QString &name, int from = 0) const {
        const QStringList lines = service_.logLines();
        int n = 0;
        for (int i = from; i < lines.size(); ++i)
            n += lines[i].contains("/tv_vexo.php?") && lines[i].contains(embedOf(name)) ? 1 : 0;
        return n;
    }
    QByteArray log() const {
        QFile f(home_.filePath("VexoPlayer.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString stored(int number, const char *field) const {
        ConfigStore saved(home_.filePath("VexoPlayer.xml"));
        return saved.ReadString(
            QString(ConfigKeys::RecentPrefix) + QString::number(number) + "\\" + field, QString());
    }

    QTemporaryDir home_;
    QTemporaryDir runtime_;
    svctest::ServiceProcess service_;
};

} // namespace

TEST_F(RecentProcess, WatchedChannelsOutliveARestartAndTheNewestIsResumedUnlessALinkCame) {
    const QList<Channel> channels = plainChannels(service_.value("JustinApiBase"));
    ASSERT_EQ(channels.size(), 2);
    const Channel &first = channels[0];
    const Channel &second = channels[1];

    // A channel played is kept with the settings: its service, name and the
    // line it played under.
    ASSERT_TRUE(run({"vexo://" + first.name}, [&] { return embeds(first.name) == 1; }));
    EXPECT_EQ(stored(1, "Service"), "Justin.tv");
    EXPECT_EQ(stored(1, "Channel"), first.name);
    EXPECT_EQ(stored(1, "Title"), first.line);

    // Started without a link and asked to resume: the channel plays again
    // once the lists are in, instead of the start's preview.
    {
        ConfigStore config(home_.filePath("VexoPlayer.xml"));
        config.WriteBoolean(ConfigKeys::ResumeLastChannel, true);
        ASSERT_TRUE(config.Flush());
    }
    const int before = service_.logLines().size();
    ASSERT_TRUE(run({}, [&] { return embeds(first.name, before) == 1; })) << log().toStdString();
    EXPECT_TRUE(log().contains("Inf - Starting with the last channel: vexo://" +
                               first.name.toUtf8() + "\r\n"));
    EXPECT_GT(requests("/api/stream/list.xml?category=sports", before), 0);
    EXPECT_EQ(requests("/vexo_preview", before), 0);

    // A start with a link plays the link, and the last channel stays where
    // it was.
    const int third = service_.logLines().size();
    ASSERT_TRUE(run({"vexo://" + second.name}, [&] { return embeds(second.name, third) == 1; }));
    EXPECT_EQ(embeds(first.name, third), 0);
    EXPECT_FALSE(log().contains("Inf - Starting with the last channel"));
    EXPECT_EQ(stored(1, "Channel"), second.name);
    EXPECT_EQ(stored(2, "Channel"), first.name);
    EXPECT_EQ(stored(3, "Channel"), "");

    // Not asked to resume, a start without a link opens the preview as ever.
    {
        ConfigStore config(home_.filePath("VexoPlayer.xml"));
        config.WriteBoolean(ConfigKeys::ResumeLastChannel, false);
        ASSERT_TRUE(config.Flush());
    }
    const int fourth = service_.logLines().size();
    EXPECT_TRUE(run({}, [&] { return requests("/vexo_preview", fourth) > 0; }));
    EXPECT_EQ(embeds(second.name, fourth), 0);
}
