// The real main window, offscreen, on files that are damaged or in the way,
// and the real process on address settings it cannot use. For each row: the
// player lives on, the event loop keeps turning, and the log (or, for a
// change the user asked for, the error box) says what went wrong.
#include "components/registry_store.h"
#include "core/addresses.h"
#include "core/config_store.h"
#include "core/log.h"
#include "favorites/favorites_room.h"
#include "main/vexo_application.h"
#include "main/vexo_main.h"
#include "ui/error_box.h"
#include "window/skin_engine.h"
#include "window_controls.h"

#include "event_loop_stall.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QListWidget>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

enum class Damage { ReadOnly, Unreadable, Truncated, Malformed };

struct FileRow {
    const char *label;
    const char *file; // in the program folder, or "@registry"
    Damage damage;
    // A line the log must hold afterwards; empty where the log setting itself
    // is what could not be read (the log then stays off).
    QByteArray logLine;
    // What the application's error box shows, up to the window's end: only a
    // change the user asked for that could not be saved; everything else
    // goes to the log alone.
    const char *errorBox = nullptr;
    // After the file's path in that box: why it could not be saved.
    const char *reason = "";
};

const QByteArray kFavorites = "[alpha]\r\nDescription=Alpha live\r\nCategory=Gaming\r\n"
                              "[bravo]\r\nDescription=Bravo show\r\nCategory=Music\r\n"
                              "[charlie]\r\nDescription=Charlie talk\r\nCategory=Social\r\n";

QByteArray damaged(const QByteArray &good, Damage damage) {
    if (damage == Damage::Truncated)
        return good.left(good.size() / 2);
    // Binary noise, NUL bytes and invalid UTF-8 between pieces of the real text.
    return good.left(good.size() / 3) + QByteArray("\0\xFF\xFE[\x80]=\0\r\n\xC3\x28", 12) +
           good.mid(good.size() / 3, 40) + QByteArray(300, '\0') + "[unclosed\r\n=\r\n";
}

// The player's files, good, then one of them damaged, then the window once
// through start-up, the favorites view, a favorites change and closing.
class FilesRun {
public:
    FilesRun() {
        SetErrorPresenter([this](const QString &m) { errors_ << m; });
    }
    ~FilesRun() { SetErrorPresenter(previous_); }

    QString path(const char *file) const {
        return QString::fromLatin1(file) == "@registry" ? RegistryFile::filePath()
                                                        : home.file(QString::fromLatin1(file));
    }
    void writeGoodFiles() {
        home.write("Addresses.ini", testenv::closedAddressesIni());
        home.write("VexoPlayer.xml",
                   "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
                   "  <Settings>\r\n    <LogFile>TRUE</LogFile>\r\n"
                   "    <Language>German</Language>\r\n    <FacebookClick>TRUE</FacebookClick>\r\n"
                   "  </Settings>\r\n</Configuration>\r\n");
        home.write("Favorites.vexo", kFavorites);
        QDir(home.path()).mkpath("Languages");
        QFile::copy(QStringLiteral(VEXO_SOURCE_DIR "/data/Languages/German.lng"),
                    home.file("Languages/German.lng"));
        // A first run leaves the window's placement in the registry stand-in.
        runWindow(false);
    }
    void damage(const char *file, Damage d) {
        const QString p = path(file);
        QFile f(p);
        ASSERT_TRUE(f.exists()) << p.toStdString();
        switch (d) {
        case Damage::ReadOnly:
            ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                     QFileDevice::ReadOther));
            break;
        case Damage::Unreadable:
            // Permission bits refuse nobody as root: a folder in the file's
            // place cannot be read by anyone.
            ASSERT_TRUE(QFile::remove(p));
            ASSERT_TRUE(QDir().mkpath(p));
            break;
        case Damage::Truncated:
        case Damage::Malformed: {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray good = f.readAll();
            f.close();
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(damaged(good, d));
            break;
        }
        }
    }
    // Start-up, the favorites view, removing the first favorite (a write),
    // closing. Exceptions travel as they do in the
    // program: through the application object.
    void runWindow(bool removeAFavorite) {
        ResetLogForNewRun();
        ConfigStore config(home.file("VexoPlayer.xml"));
        AddressTable addresses;
        addresses.loadFile(home.file("Addresses.ini"), nullptr);
        auto w = std::make_unique<TVexo_Main>(config, addresses);
        w->favorites().setMessage([this](const QString &m) { messages_ << m; });
        w->show();
        control<QTimer>(*w, "Timer_play")->stop();
        control<QTimer>(*w, "timer_veetle_load")->stop();
        bool done = false;
        QMetaObject::invokeMethod(
            w.get(),
            [&] {
                done = true;
                w->favorites().showFavorites();
                favoritesShown = control<QListWidget>(*w, "chlist")->count();
                if (removeAFavorite && control<QListWidget>(*w, "chlist")->count() > 0) {
                    control<QListWidget>(*w, "chlist")->setCurrentRow(0);
                    w->favorites().removeSelectedChannel();
                }
            },
            Qt::QueuedConnection);
        EXPECT_TRUE(testenv::waitUntil([&] { return done; }));
        w->close();
        // The window reports what failed while closing as events posted to the
        // application; one posted after them arrives after them.
        bool drained = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { drained = true; }, Qt::QueuedConnection);
        EXPECT_TRUE(testenv::waitUntil([&] { return drained; }));
        w.reset();
        SkinEngine::instance().SetActive(false);
    }
    QByteArray log() const { return home.read("VexoPlayer.log"); }
    const QStringList &errors() const { return errors_; }

    testenv::TempHome home;
    int favoritesShown = -1;

private:
    ErrorPresenter previous_ = SetErrorPresenter({});
    QStringList errors_;
    QStringList messages_;
};

QByteArray contents(const QString &path) {
    QFile f(path);
    if (QFileInfo(path).isDir())
        return "<folder>";
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(BadInput, DamagedFiles) {
    const FileRow rows[] = {
        {"configuration read-only", "VexoPlayer.xml", Damage::ReadOnly,
         "Err - Unable to write to "},
        {"configuration unreadable", "VexoPlayer.xml", Damage::Unreadable, ""},
        {"configuration truncated", "VexoPlayer.xml", Damage::Truncated, ""},
        {"configuration malformed", "VexoPlayer.xml", Damage::Malformed, ""},
        {"favorites read-only", "Favorites.vexo", Damage::ReadOnly, "Err - Unable to write to ",
         "Unable to write to ", ": it is read-only"},
        // Shown as an empty favorites view, the folder left where it is.
        {"favorites unreadable", "Favorites.vexo", Damage::Unreadable,
         "Inf - Loading favorite channels..."},
        {"favorites truncated", "Favorites.vexo", Damage::Truncated,
         "Inf - Favorite Channels found: "},
        {"favorites malformed", "Favorites.vexo", Damage::Malformed,
         "Inf - Favorite Channels found: "},
        {"language read-only", "Languages/German.lng", Damage::ReadOnly, "Inf - Done."},
        {"language unreadable", "Languages/German.lng", Damage::Unreadable,
         "Err - LoadLanguage failed."},
        {"language truncated", "Languages/German.lng", Damage::Truncated, "Inf - Done."},
        {"language malformed", "Languages/German.lng", Damage::Malformed, "Inf - Done."},
        {"registry read-only", "@registry", Damage::ReadOnly, "Err - Unable to write to "},
        {"registry unreadable", "@registry", Damage::Unreadable, "Err - Unable to write to "},
        {"registry truncated", "@registry", Damage::Truncated, "Inf - Display Mode Set."},
        {"registry malformed", "@registry", Damage::Malformed, "Inf - Display Mode Set."},
    };
    for (const FileRow &row : rows) {
        SCOPED_TRACE(row.label);
        FilesRun run;
        run.writeGoodFiles();
        const QString target = run.path(row.file);
        run.damage(row.file, row.damage);
        const QByteArray before = contents(target);

        const bool favoritesRow = QByteArray(row.file) == "Favorites.vexo";
        // A write where the file must refuse it; elsewhere reading only.
        const bool write = favoritesRow && row.damage == Damage::ReadOnly;
        qint64 elapsed = 0;
        const qint64 stall = longestStall([&] { run.runWindow(write); }, &elapsed);
        EXPECT_LT(elapsed, 20000);
        EXPECT_LT(stall, 5000) << "the event loop stood still";

        const QByteArray log = run.log();
        const QStringList errorBoxes =
            row.errorBox ? QStringList{QLatin1String(row.errorBox) + target + row.reason}
                         : QStringList();
        EXPECT_EQ(run.errors(), errorBoxes) << run.errors().join(" | ").toStdString();
        if (!QByteArray(row.logLine).isEmpty()) {
            EXPECT_TRUE(log.contains(": " + QByteArray(row.logLine))) << log.constData();
        }
        switch (row.damage) {
        case Damage::ReadOnly:
        case Damage::Unreadable:
            // Never written over, nor replaced by a file of the player's own.
            EXPECT_EQ(contents(target), before);
            break;
        case Damage::Truncated:
        case Damage::Malformed:
            if (QByteArray(row.file) == "VexoPlayer.xml") {
                // Kept aside, byte for byte, and a sound file in its place.
                EXPECT_EQ(contents(target + ".bad"), before);
                EXPECT_TRUE(contents(target).contains("</Configuration>"));
            } else if (QByteArray(row.file) == "@registry") {
                // Rewritten at closing: every line the player did not touch
                // stays as it was.
                EXPECT_TRUE(contents(target).contains(before.left(before.indexOf('\n'))));
                if (row.damage == Damage::Malformed) {
                    EXPECT_TRUE(contents(target).contains("[unclosed\r\n=\r\n"));
                }
            } else {
                // Only read, never written.
                EXPECT_EQ(contents(target), before);
            }
            break;
        }
        if (favoritesRow && row.damage == Damage::Unreadable) {
            EXPECT_EQ(run.favoritesShown, 0);
        }
        if (favoritesRow && row.damage == Damage::ReadOnly) {
            EXPECT_EQ(run.favoritesShown, 3);
        }
        // A file in the way is put right by the user, not by the player.
        if (row.damage == Damage::Unreadable) {
            EXPECT_TRUE(QFileInfo(target).isDir());
        }
    }
}

// --- Bad addresses ------------------------------------------------------------

TEST(BadInput, BadAddressesInTheRealProcess) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString closedPort = QString::number(probe.serverPort());
    probe.close(); // nothing listens there now
    const struct {
        const char *label;
        QString value;
        QByteArray stderrHas; // what the player says about the setting, if anything
    } rows[] = {
        {"empty", "", "address setting ignored"},
        {"not a URL", "not a url at all", ""},
        {"unknown scheme", "gopher://127.0.0.1:" + closedPort, ""},
        {"unreachable port", "http://127.0.0.1:" + closedPort, ""},
        {"port out of range", "http://127.0.0.1:99999", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        QTemporaryDir home, runtime;
        ASSERT_TRUE(home.isValid() && runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        QByteArray ini = testenv::closedAddressesIni();
        for (const char *name : {"JustinApiBase", "VeetleSiteBase"})
            ini += QByteArray(name) + '=' + row.value.toUtf8() + '\n';
        QFile f(home.filePath("Addresses.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();
        QFile cfg(home.filePath("VexoPlayer.xml"));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
                  "  <Settings>\r\n    <LogFile>TRUE</LogFile>\r\n  </Settings>\r\n"
                  "</Configuration>\r\n");
        cfg.close();

        QProcess player;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.remove("VEXO_HOME");
        player.setProcessEnvironment(env);
        player.start(testenv::binDir() + "/vexo-player", {"--home", home.path()});
        ASSERT_TRUE(player.waitForStarted(10000));
        auto log = [&] {
            QFile l(home.filePath("VexoPlayer.log"));
            return l.open(QIODevice::ReadOnly) ? l.readAll() : QByteArray();
        };
        // The list download at start-up fails at once, whatever the address
        // (an empty one leaves the built-in default, where nothing listens
        // in a test's world unless a developer's own service runs).
        const bool loaded = testenv::waitUntil(
            [&] {
                return player.state() != QProcess::Running ||
                       log().contains(": Err - Download file error.") ||
                       log().contains(": Inf - Vexo Channels found:");
            },
            60000);
        EXPECT_TRUE(loaded) << log().constData();
        EXPECT_EQ(player.state(), QProcess::Running) << "the player ended by itself";
        if (row.value.isEmpty()) {
            EXPECT_TRUE(log().contains(": Inf - Vexo List Download start"));
        } else {
            EXPECT_TRUE(log().contains(": Err - Download file error.")) << log().constData();
        }
        ::kill(pid_t(player.processId()), SIGTERM);
        EXPECT_TRUE(
            testenv::waitUntil([&] { return player.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(player.exitCode(), 0);
        const QByteArray errors = player.readAllStandardError();
        if (!row.stderrHas.isEmpty()) {
            EXPECT_TRUE(errors.contains(row.stderrHas)) << errors.constData();
        }
    }
}
