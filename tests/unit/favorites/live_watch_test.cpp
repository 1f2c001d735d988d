// The live check against a loopback stream-list server: what each check
// finds, what a failed request keeps, who is told they went live, and a
// check asked for while one runs.
#include "favorites/live_watch.h"

#include "core/addresses.h"
#include "core/config_store.h"
#include "core/http_client.h"

#include "loopback_http_server.h"
#include "stream_list_fixture.h"
#include "test_env.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Answers "channel=" with the asked names that are in `live`, or fails
// every request while `failing` holds.
struct StreamListServer {
    loopback::Server server;
    QSet<QString> live;
    bool failing = false;
    int delayMs = 0;
    StreamListServer() {
        server.setHandler([this](const loopback::Request &r) {
            if (failing)
                return loopback::simple(500, "Internal Server Error", "oops");
            const QUrl url(QString::fromLatin1(r.requestLine.split(' ').value(1)));
            QList<StreamSpec> found;
            for (const QString &name : QUrlQuery(url.query()).queryItemValue("channel").split(','))
                if (live.contains(name))
                    found << StreamSpec{name, name + " is on"};
            loopback::Reply reply = loopback::simple(200, "OK", pageXml(found));
            reply.pieces.first().delayMs = delayMs;
            return reply;
        });
    }
};

struct Watched {
    QTemporaryDir dir;
    StreamListServer api;
    AddressTable addresses;
    std::unique_ptr<ConfigStore> config;
    VexoHttpClient http = VexoHttpClient::mainIdHTTP1();
    QStringList favorites;
    std::unique_ptr<LiveWatch> watch;
    int checks = 0;
    QList<QStringList> told;

    explicit Watched(QStringList names) : favorites(std::move(names)) {
        addresses.set("JustinApiBase", api.server.url(""));
        config = std::make_unique<ConfigStore>(dir.filePath("VexoPlayer.xml"));
        watch = std::make_unique<LiveWatch>(http, addresses, *config, [this] { return favorites; });
        QObject::connect(watch.get(), &LiveWatch::checked, [this] { ++checks; });
        QObject::connect(watch.get(), &LiveWatch::wentLive, [this](const QList<LiveStream> &s) {
            QStringList what;
            for (const LiveStream &l : s)
                what << l.login + '|' + l.status;
            told << what;
        });
    }
    bool check() {
        const int before = checks;
        watch->checkNow();
        return testenv::waitUntil([&] { return checks == before + 1; });
    }
    QStringList liveNames() const {
        QStringList out;
        for (const LiveStream &s : watch->live().byName)
            out << s.login;
        out.sort();
        return out;
    }
};

} // namespace

TEST(LiveWatch, EachCheckMarksAndOnlyAChannelThatWentLiveIsTold) {
    Watched w({"alpha", "bravo", "charlie"});
    w.api.live = {"alpha"};
    ASSERT_TRUE(w.check());
    EXPECT_EQ(w.liveNames(), QStringList({"alpha"}));
    EXPECT_TRUE(w.told.isEmpty()) << "the first check only marks";

    // A check that gets no answer keeps what was known, and tells nobody.
    w.api.failing = true;
    w.api.live = {"alpha", "bravo"};
    ASSERT_TRUE(w.check());
    EXPECT_EQ(w.liveNames(), QStringList({"alpha"}));
    EXPECT_TRUE(w.told.isEmpty());

    w.api.failing = false;
    ASSERT_TRUE(w.check());
    EXPECT_EQ(w.liveNames(), QStringList({"alpha", "bravo"}));
    ASSERT_EQ(w.told.size(), 1);
    EXPECT_EQ(w.told[0], QStringList({"bravo|bravo is on"}));

    // Still live: not told again; off and on again: told again.
    ASSERT_TRUE(w.check());
    w.api.live = {"alpha"};
    ASSERT_TRUE(w.check());
    w.api.live = {"alpha", "bravo"};
    ASSERT_TRUE(w.check());
    ASSERT_EQ(w.told.size(), 2);
    EXPECT_EQ(w.told[1], QStringList({"bravo|bravo is on"}));
    EXPECT_EQ(w.api.server.requests().size(), 6);
}

TEST(LiveWatch, ManyFavoritesAreAskedInPagesAndACheckAskedForMeanwhileFollows) {
    QStringList names;
    for (int i = 0; i < 150; ++i)
        names << QStringLiteral("fav%1").arg(i);
    Watched w(names);
    w.api.live = {"fav3", "fav140"};
    w.api.delayMs = 100;
    w.watch->checkNow();
    // Asked again while the first runs: one more check after it, not two.
    QTimer::singleShot(20, [&] {
        w.watch->checkNow();
        w.watch->checkNow();
    });
    ASSERT_TRUE(testenv::waitUntil([&] { return w.checks == 2; }));
    EXPECT_EQ(w.liveNames(), QStringList({"fav140", "fav3"}));
    // Two requests a check (100 names a page), two checks.
    EXPECT_EQ(w.api.server.requests().size(), 4);
    testenv::waitUntil([&] { return w.checks > 2; }, 500);
    EXPECT_EQ(w.checks, 2);
}
