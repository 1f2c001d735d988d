// Favorites that go live, through the real window against the real
// vexo-service: the service's catalogue file rewritten while everything runs
// reaches the favorites' marks and the desktop's notification (a stand-in
// notification server on a private session bus) within one check interval.
#include "core/config_store.h"
#include "favorites/live_watch.h"
#include "main/live_notices.h"
#include "main/vexo_main.h"
#include "ui/channel_line_model.h"
#include "window/tray_room.h"
#include "window_controls.h"

#include "notification_server.h"
#include "private_bus.h"
#include "service_process.h"
#include "test_env.h"

#include <QFile>
#include <QListWidget>
#include <QSaveFile>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The check interval of these tests, in seconds (the smallest there is).
constexpr int kInterval = 5;
// One interval, the service's reading of its changed file (at most once a
// second) and the time a loaded machine takes to turn it round.
constexpr int kWithinOneCheckMs = kInterval * 1000 + 3000;

QByteArray catalogue(bool bravoLive) {
    return QByteArray("{\"justin\": [") +
           "{\"login\": \"alpha\", \"status\": \"Alpha harbour\", \"category\": \"other\", "
           "\"viewers\": 120, \"live\": true}," +
           "{\"login\": \"bravo\", \"status\": \"Bravo at the bridge\", \"category\": \"other\", "
           "\"viewers\": 45, \"live\": " +
           (bravoLive ? "true" : "false") +
           "},"
           "{\"login\": \"charlie\", \"status\": \"Charlie talks\", \"category\": \"other\", "
           "\"viewers\": 7, \"live\": false}"
           "]}";
}

// The real service with a catalogue file of the test's, a program folder
// pointed at it holding three favorites, and the window made on them as a
// /SILENT start makes it: hidden, the tray only.
class LiveFavoritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(writeCatalogue(false));
        QString error;
        ASSERT_TRUE(service_.start({QStringLiteral("--catalogue"), catalogueFile()}, &error))
            << error.toStdString();
        QFile::copy(service_.addressesFile(), home_.file("Addresses.ini"));
        QStringList problems;
        addresses_.loadFile(home_.file("Addresses.ini"), &problems);
        ASSERT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        // Filed in title order, which the offline ones keep.
        home_.write("Favorites.vexo", "[charlie]\r\nDescription=Charlie's corner\r\n"
                                      "Category=Other\r\n"
                                      "[alpha]\r\nDescription=Alpha harbour cam\r\n"
                                      "Category=Other\r\n"
                                      "[bravo]\r\nDescription=Bravo bridge cam\r\n"
                                      "Category=Other\r\n");
    }

    void makeWindow(const QByteArray &settings, bool withServer) {
        home_.write("VexoPlayer.xml",
                    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
                    "  <Settings>\r\n    <FavoritesMode>TRUE</FavoritesMode>\r\n"
                    "    <LiveCheckSeconds>" +
                        QByteArray::number(kInterval) + "</LiveCheckSeconds>\r\n" + settings +
                        "  </Settings>\r\n</Configuration>\r\n");
        ASSERT_FALSE(bus_);
        bus_ = std::make_unique<PrivateBus>(PrivateBus::Activation::None);
        ASSERT_TRUE(bus_->up()) << "dbus-daemon did not start";
        if (withServer) {
            stand_ = std::make_unique<ServerOnBus>(*bus_, QStringList{"actions", "body"});
            ASSERT_TRUE(stand_->registered);
        }
        config_ = std::make_unique<ConfigStore>(home_.file("VexoPlayer.xml"));
        window_ = std::make_unique<TVexo_Main>(*config_, addresses_);
        w().liveNotices().useBus(bus_->bus());
        w().tray().setTrayAvailable([] { return true; });
        w().tray().setBalloon(
            [this](const QString &title, const QString &text) { balloons_ << title + '|' + text; });
        // A silent start: the window stays hidden.
        ASSERT_FALSE(w().tray().startInTray(true));
    }
    void TearDown() override {
        window_.reset();
        config_.reset();
        stand_.reset();
        // One private bus at a time: its connections go by fixed names.
        bus_.reset();
    }

    TVexo_Main &w() { return *window_; }
    QString catalogueFile() const { return folder_.filePath(QStringLiteral("catalogue.json")); }
    bool writeCatalogue(bool bravoLive) {
        const QByteArray json = catalogue(bravoLive);
        QSaveFile f(catalogueFile());
        return f.open(QIODevice::WriteOnly) && f.write(json) == json.size() && f.commit();
    }
    // The first check has answered (it marks and announces nothing).
    bool firstCheckDone() { return w().liveWatch().announcer().marked(); }
    bool foundLive(const char *name) { return w().liveWatch().live().isLive(name); }
    QStringList lines() {
        QStringList out;
        auto *list = control<QListWidget>(w(), "chlist");
        for (int i = 0; i < list->count(); ++i) {
            // As the line shows: our mark before the title, the viewers after.
            const QString mark = list->item(i)->data(LineRole::Mark).toString();
            out << (mark.isEmpty() ? list->item(i)->text()
                                   : mark + " " + list->item(i)->text() + " | " +
                                         list->item(i)->data(LineRole::Detail).toString());
        }
        return out;
    }
    // What the service now answers the favorites' question about bravo.
    bool serviceSaysBravoLive() {
        return svctest::httpGet(addresses_.JustinApiBase() +
                                "/api/stream/list.xml?channel=bravo&limit=100")
            .body.contains("<login>bravo</login>");
    }
    int notifyCalls() const { return stand_ ? int(stand_->server.calls.size()) : 0; }

    QTemporaryDir folder_;
    svctest::ServiceProcess service_;
    testenv::TempHome home_;
    AddressTable addresses_;
    std::unique_ptr<PrivateBus> bus_;
    std::unique_ptr<ServerOnBus> stand_;
    std::unique_ptr<ConfigStore> config_;
    std::unique_ptr<TVexo_Main> window_;
    QStringList balloons_;
};

const QString kMark = QString::fromUtf8("\u25CF LIVE");

} // namespace

TEST_F(LiveFavoritesTest, AFavoriteGoingLiveIsToldAndWatchPlaysItFromTheTray) {
    makeWindow({}, true);
    ASSERT_TRUE(testenv::waitUntil([&] { return firstCheckDone(); }));
    // Already live at the first check: marked, not announced.
    EXPECT_TRUE(foundLive("alpha"));
    EXPECT_FALSE(foundLive("bravo"));
    EXPECT_EQ(notifyCalls(), 0);

    ASSERT_TRUE(writeCatalogue(true));
    ASSERT_TRUE(testenv::waitUntil([&] { return notifyCalls() == 1; }, kWithinOneCheckMs))
        << "no notification within one check interval";
    const Received &note = stand_->server.calls[0];
    EXPECT_EQ(note.summary, "bravo is live");
    EXPECT_EQ(note.body, "Bravo at the bridge");
    EXPECT_EQ(note.appIcon, "tamsel-vexo-player");
    EXPECT_EQ(note.actions, QStringList({"watch", "Watch"}));
    EXPECT_TRUE(balloons_.isEmpty());

    // Still live at the next check: told once only.
    const auto checks = std::make_shared<int>(0);
    QObject::connect(&w().liveWatch(), &LiveWatch::checked, [checks] { ++*checks; });
    ASSERT_TRUE(testenv::waitUntil([&] { return *checks >= 1; }, kWithinOneCheckMs));
    EXPECT_EQ(notifyCalls(), 1);

    // Watch on the notification: the hidden window comes forward and plays
    // the channel; the favorites view it left shows the live ones first.
    EXPECT_FALSE(w().isVisible());
    emit stand_->server.ActionInvoked(stand_->server.nextId, "watch");
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return w().isVisible() && w().state().CurrentChannel == "bravo"; }));
    ASSERT_TRUE(testenv::waitUntil([&] { return lines().size() == 3; }));
    const QStringList shown = lines();
    EXPECT_TRUE(shown[0].startsWith(kMark + " Alpha harbour cam | 120 viewers"))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith(kMark + " Bravo bridge cam | 45 viewers"))
        << shown[1].toStdString();
    EXPECT_EQ(shown[2], "Charlie's corner");
    EXPECT_EQ(w().state().JustinChannels.at(1).Name(), "bravo"); // line i is record i
    auto *list = control<QListWidget>(w(), "chlist");
    EXPECT_TRUE(
        list->item(1)->data(Qt::AccessibleTextRole).toString().startsWith("Bravo bridge cam"));
    // bravo plays: the reader hears that first, then that it is live.
    EXPECT_EQ(list->item(1)->data(Qt::AccessibleDescriptionRole).toString(),
              "Playing now. Live now, 45 viewers");
    EXPECT_FALSE(list->item(2)->data(Qt::AccessibleDescriptionRole).toString().contains("Live"));

    // Gone offline, its mark goes at the next check and it falls back to its
    // place among the rest.
    ASSERT_TRUE(writeCatalogue(false));
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            return !foundLive("bravo") && lines().size() == 3 && lines()[1] == "Bravo bridge cam";
        },
        kWithinOneCheckMs));
    EXPECT_EQ(lines()[2], "Charlie's corner");
}

TEST_F(LiveFavoritesTest, NoServerMeansTheBalloonAndTheSettingOffMeansNothing) {
    const struct {
        const char *label;
        QByteArray settings;
        bool server;
        int notes;
        int balloons;
    } cases[] = {
        {"no notification server: the tray's balloon", {}, false, 0, 1},
        {"notifications off", "    <LiveNotifications>FALSE</LiveNotifications>\r\n", true, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(writeCatalogue(false));
        ASSERT_TRUE(testenv::waitUntil([&] { return !serviceSaysBravoLive(); }));
        makeWindow(c.settings, c.server);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(testenv::waitUntil([&] { return firstCheckDone(); }));
        ASSERT_FALSE(foundLive("bravo"));
        ASSERT_TRUE(writeCatalogue(true));
        ASSERT_TRUE(testenv::waitUntil([&] { return foundLive("bravo"); }, kWithinOneCheckMs));
        // A notice goes out from the event loop once the bus has answered:
        // the balloon is waited for, and where none may come the bus is given
        // the time it would take.
        if (c.balloons > 0)
            testenv::waitUntil([&] { return !balloons_.isEmpty(); }, 5000);
        else
            testenv::waitUntil([] { return false; }, 500);
        EXPECT_EQ(notifyCalls(), c.notes);
        ASSERT_EQ(balloons_.size(), c.balloons) << balloons_.join('\n').toStdString();
        if (c.balloons > 0) {
            EXPECT_EQ(balloons_[0], "bravo is live|Bravo at the bridge");
            // A click on the balloon is the Watch of the tray.
            auto *icon = w().findChild<QSystemTrayIcon *>("CoolTrayIcon1");
            ASSERT_NE(icon, nullptr);
            emit icon->messageClicked();
            EXPECT_TRUE(testenv::waitUntil(
                [&] { return w().isVisible() && w().state().CurrentChannel == "bravo"; }));
        }
        TearDown();
        balloons_.clear();
    }
}
