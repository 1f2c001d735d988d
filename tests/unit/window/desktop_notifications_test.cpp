// The notifications client against a notification server of the test's own
// on a private session bus.
#include "window/desktop_notifications.h"

#include "notification_server.h"
#include "private_bus.h"
#include "test_env.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

QString u(const char16_t *text) {
    return QString::fromUtf16(text);
}

} // namespace

TEST(DesktopNotifications, TellsTheServerWhoWentLiveAndHearsWatch) {
    PrivateBus bus;
    ASSERT_TRUE(bus.up()) << "dbus-daemon did not start";
    ServerOnBus stand(bus, {"actions", "body"});
    ASSERT_TRUE(stand.registered);

    DesktopNotifications notes(bus.bus());
    QSignalSpy checked(&notes, &DesktopNotifications::serverChecked);
    QSignalSpy watch(&notes, &DesktopNotifications::watchRequested);
    QSignalSpy shown(&notes, &DesktopNotifications::shown);
    QSignalSpy fallback(&notes, &DesktopNotifications::fallbackNeeded);
    notes.checkServer();
    ASSERT_TRUE(testenv::waitUntil([&] { return checked.size() == 1; }));
    EXPECT_TRUE(checked[0][0].toBool());
    EXPECT_TRUE(notes.serverAnswers());

    notes.announceLive("planet_radio", "  Morning <b>news</b> & more ", "%1 ist live", "Ansehen");
    ASSERT_TRUE(testenv::waitUntil([&] { return shown.size() == 1; }));
    ASSERT_EQ(stand.server.calls.size(), 1);
    const Received &first = stand.server.calls[0];
    EXPECT_EQ(first.appName, "Tamsel Vexo Player");
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_EQ(first.appIcon, "tamsel-vexo-player");
    EXPECT_EQ(first.summary, "planet_radio ist live");
    // No markup on this server: the status as the broadcaster wrote it.
    EXPECT_EQ(first.body, "  Morning <b>news</b> & more ");
    EXPECT_EQ(first.actions, QStringList({"watch", "Ansehen"}));
    EXPECT_EQ(first.hints.value("desktop-entry").toString(), "com.tamsel.VexoPlayer");
    EXPECT_EQ(first.timeout, -1);
    const uint id = shown[0][1].toUInt();

    // Watch on another notification, or another action, asks nothing.
    emit stand.server.ActionInvoked(id + 100, "watch");
    emit stand.server.ActionInvoked(id, "default");
    // Watch on ours asks for its channel.
    emit stand.server.ActionInvoked(id, "watch");
    ASSERT_TRUE(testenv::waitUntil([&] { return watch.size() == 1; }));
    EXPECT_EQ(watch[0][0].toString(), "planet_radio");

    // The same channel live again while its notification shows: replaced.
    // (Its answer comes after the signals above, so they have all arrived.)
    notes.announceLive("Planet_Radio", "Evening", "%1 is live", "Watch");
    ASSERT_TRUE(testenv::waitUntil([&] { return shown.size() == 2; }));
    EXPECT_EQ(stand.server.calls[1].replacesId, id);
    EXPECT_EQ(watch.size(), 1);

    // Once it is closed, a new one; and Watch on the closed one asks nothing.
    emit stand.server.NotificationClosed(id, 2);
    notes.checkServer(); // a round trip: the signal has arrived with its answer
    ASSERT_TRUE(testenv::waitUntil([&] { return checked.size() == 2; }));
    emit stand.server.ActionInvoked(id, "watch");
    notes.announceLive("planet_radio", "Night", "%1 is live", "Watch");
    ASSERT_TRUE(testenv::waitUntil([&] { return shown.size() == 3; }));
    EXPECT_EQ(stand.server.calls[2].replacesId, 0u);
    EXPECT_EQ(watch.size(), 1);
    emit stand.server.ActionInvoked(shown[2][1].toUInt(), "watch");
    ASSERT_TRUE(testenv::waitUntil([&] { return watch.size() == 2; }));
    EXPECT_EQ(watch[1][0].toString(), "planet_radio");
    EXPECT_TRUE(fallback.isEmpty());
}

TEST(DesktopNotifications, OutsideTextsAreMadeSafeForTheDesktop) {
    // The channel and the status come from the site: no line breaks, no
    // reversing overrides; a server that reads markup gets the status escaped.
    const struct {
        const char *label;
        QStringList capabilities;
        QString channel, status, summary, body;
    } cases[] = {
        {"controls and an override",
         {"actions"},
         u(u"evil\nname\u202E"),
         u(u"a\r\nb\u202Ec"),
         "evil name is live",
         "a bc"},
        {"markup read by the server",
         {"actions", "body-markup"},
         "chan",
         "<i>x</i> & y",
         "chan is live",
         "&lt;i&gt;x&lt;/i&gt; &amp; y"},
        {"a placeholder in the name stays text", {"actions"}, "%2%1", "s", "%2%1 is live", "s"},
    };
    PrivateBus bus;
    ASSERT_TRUE(bus.up()) << "dbus-daemon did not start";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ServerOnBus stand(bus, c.capabilities);
        ASSERT_TRUE(stand.registered);
        DesktopNotifications notes(bus.bus());
        QSignalSpy shown(&notes, &DesktopNotifications::shown);
        // Announced before anything is known of the server: it waits for the
        // answer, which also tells whether the body is read as markup.
        notes.announceLive(c.channel, c.status, "%1 is live", "Watch");
        ASSERT_TRUE(testenv::waitUntil([&] { return shown.size() == 1; }));
        ASSERT_EQ(stand.server.calls.size(), 1);
        EXPECT_EQ(stand.server.calls[0].summary, c.summary);
        EXPECT_EQ(stand.server.calls[0].body, c.body);
    }
}

TEST(DesktopNotifications, WithoutAServerTheBalloonGetsTheTexts) {
    PrivateBus bus(PrivateBus::Activation::None);
    ASSERT_TRUE(bus.up()) << "dbus-daemon did not start";
    QDBusConnection none{QString()}; // no bus at all
    for (QDBusConnection *connection : {&bus.bus(), &none}) {
        SCOPED_TRACE(connection->isConnected() ? "a bus without a server" : "no bus");
        DesktopNotifications notes(*connection);
        QSignalSpy checked(&notes, &DesktopNotifications::serverChecked);
        QSignalSpy fallback(&notes, &DesktopNotifications::fallbackNeeded);
        notes.checkServer();
        ASSERT_TRUE(testenv::waitUntil([&] { return checked.size() == 1; }));
        EXPECT_FALSE(checked[0][0].toBool());
        EXPECT_FALSE(notes.serverAnswers());
        EXPECT_EQ(notes.server(), DesktopNotifications::Server::None);

        notes.announceLive("planet_radio", u(u"News\nnow"), "%1 is live", "Watch");
        ASSERT_TRUE(testenv::waitUntil([&] { return fallback.size() == 1; }));
        EXPECT_EQ(fallback[0][0].toString(), "planet_radio");
        EXPECT_EQ(fallback[0][1].toString(), "planet_radio is live");
        EXPECT_EQ(fallback[0][2].toString(), "News now");
    }
}
