#include "core/addresses.h"
#include "core/config_keys.h"
#include "core/config_store.h"

#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <csignal>

#include <gtest/gtest.h>

namespace {

// The real player binary on the offscreen platform, with its own home and
// runtime folder (where the single-instance lock lives).
class PlayerProcess {
public:
    PlayerProcess(const QString &home, const QString &runtime, const QStringList &extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.remove("VEXO_HOME");
        process_.setProcessEnvironment(env);
        process_.setProgram(testenv::binDir() + "/vexo-player");
        process_.setArguments(extra + QStringList{"--home", home});
        process_.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~PlayerProcess() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    QProcess &process() { return process_; }

private:
    QProcess process_;
};

class PlayerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid() && runtime_.isValid());
        // Every outside address on a loopback port nothing listens on.
        QFile addresses(home_.filePath("Addresses.ini"));
        ASSERT_TRUE(addresses.open(QIODevice::WriteOnly));
        addresses.write(testenv::closedAddressesIni());
        addresses.close();
        QFile::setPermissions(runtime_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        // Logging on, so the test can see when start-up has finished.
        QFile cfg(home_.filePath("VexoPlayer.xml"));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
                  "  <Settings>\r\n    <LogFile>TRUE</LogFile>\r\n"
                  "    <ChatWidth>260</ChatWidth>\r\n  </Settings>\r\n</Configuration>\r\n");
    }
    QByteArray log() const {
        QFile f(home_.filePath("VexoPlayer.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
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

TEST_F(PlayerProcessTest, SecondInstanceLeavesTheFirstAloneAndTerminationKeepsSettings) {
    PlayerProcess first(home_.path(), runtime_.path());
    first.process().start();
    ASSERT_TRUE(waitForStartup(first.process())) << first.process().readAll().toStdString();
    const QByteArray header = log();
    // The header comes first in the file.
    EXPECT_TRUE(header.left(header.indexOf('\n') + 1)
                    .endsWith(": --- Tamsel Vexo Player - version 4.30 ---\r\n"));
    EXPECT_TRUE(header.contains(": --- Operating System Found :  Windows "));

    PlayerProcess second(home_.path(), runtime_.path());
    second.process().start();
    ASSERT_TRUE(second.process().waitForFinished(30000));
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_EQ(first.process().state(), QProcess::Running);
    // The second process wrote nothing: the log still holds one run.
    EXPECT_EQ(log().count("--- Tamsel Vexo Player - version 4.30 ---"), 1);

    ::kill(pid_t(first.process().processId()), SIGTERM);
    ASSERT_TRUE(first.process().waitForFinished(30000));
    EXPECT_EQ(first.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.process().exitCode(), 0);

    ConfigStore saved(home_.filePath("VexoPlayer.xml"));
    EXPECT_FALSE(saved.ReadBoolean(ConfigKeys::Size, true));
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::ChatWidth, 0), 260);
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::ChannelListWidth, 0), 195);
    EXPECT_TRUE(saved.ReadBoolean(ConfigKeys::LogFile, false));
}

TEST_F(PlayerProcessTest, InterruptClosesCleanlyAndReleasesTheLock) {
    {
        PlayerProcess run(home_.path(), runtime_.path());
        run.process().start();
        ASSERT_TRUE(waitForStartup(run.process()));
        ::kill(pid_t(run.process().processId()), SIGINT);
        ASSERT_TRUE(run.process().waitForFinished(30000));
        EXPECT_EQ(run.process().exitCode(), 0);
    }
    QFile::remove(home_.filePath("VexoPlayer.log"));
    // The lock went with the process: the next start runs normally.
    PlayerProcess next(home_.path(), runtime_.path());
    next.process().start();
    ASSERT_TRUE(waitForStartup(next.process()));
    ::kill(pid_t(next.process().processId()), SIGTERM);
    ASSERT_TRUE(next.process().waitForFinished(30000));
    ConfigStore saved(home_.filePath("VexoPlayer.xml"));
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::LanguageIndex, -5), 0);
}

TEST_F(PlayerProcessTest, TerminationEndsAHiddenStartAndKeepsItsSettings) {
    // Started with the tray icon only: the window is never shown, yet a
    // termination must end the process (releasing the lock) after flushing.
    PlayerProcess hidden(home_.path(), runtime_.path(), {"/silent"});
    hidden.process().start();
    ASSERT_TRUE(waitForStartup(hidden.process())) << hidden.process().readAll().toStdString();
    ::kill(pid_t(hidden.process().processId()), SIGTERM);
    ASSERT_TRUE(hidden.process().waitForFinished(30000));
    EXPECT_EQ(hidden.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hidden.process().exitCode(), 0);

    ConfigStore saved(home_.filePath("VexoPlayer.xml"));
    EXPECT_FALSE(saved.ReadBoolean(ConfigKeys::Size, true)); // flushed
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::ChatWidth, 0), 260);
}
