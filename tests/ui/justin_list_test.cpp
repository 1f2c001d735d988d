#include "justin/justin_list_room.h"
#include "main_window_fixture.h"

#include "core/config_keys.h"

#include "loopback_http_server.h"
#include "stream_list_fixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Answers every stream-list request with streams named after the request's
// category (or subcategory) and offset; a category listed in `failAt` fails
// from that offset on.
struct CatalogueServer {
    loopback::Server server;
    int delayMs = 0;
    // Streams in each answer. The request's own limit is not read, so a test decides here how full
    // a page is.
    int perPage = 30;
    // Maps a category to its first failing offset: 0 fails every page, 100 lets the page at offset
    // 0 through.
    QMap<QString, int> failAt;
    // One entry per request in order of arrival, failed ones included, because it is filled before
    // failAt is looked at.
    QStringList categories;
    // Runs when a request arrives, while the player still waits for it.
    std::function<void()> onRequest;

    // The handler captures this, so the object must stay at one address while the server can call
    // it.
    CatalogueServer() {
        server.setHandler([this](const loopback::Request &r) {
            // The request line reads "GET target HTTP/1.1", so the second word is the target.
            const QUrl url(QString::fromLatin1(r.requestLine.split(' ').value(1)));
            const QUrlQuery q(url.query());
            QString cat = q.queryItemValue("category");
            if (cat.isEmpty())
                cat = q.queryItemValue("subcategory");
            categories << cat;
            // The hook is emptied before it runs, so it serves one request only, even if its own
            // actions lead to another.
            if (onRequest)
                std::exchange(onRequest, nullptr)();
            const int offset = q.queryItemValue("offset").toInt();
            if (failAt.contains(cat) && offset >= failAt[cat])
                return loopback::simple(500, "Broken", "");
            // With category sports and offset 100 the names start with "sports100_", so a line's
            // text tells which request it came from.
            const QByteArray body = pageXml(streams(perPage, cat + QString::number(offset) + "_"));
            return loopback::Reply{
                {loopback::Piece{delayMs, loopback::response(200, "OK", {}, body)}}, true};
        });
    }
};

QStringList lines(QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// In record order; comparing this with lines() shows that row i of the list belongs to record i.
QStringList titles(const QList<JustinChannel> &channels) {
    QStringList out;
    for (const JustinChannel &c : channels)
        out << c.Title();
    return out;
}

} // namespace

TEST(JustinList, LoadFillsTheListOnceAndSelectsTheFirstLine) {
    CatalogueServer s;
    s.perPage = 100;
    MainWindowFixture f;
    f.addresses.set("JustinApiBase", s.server.url(""));
    f.writeConfig("    <ChannelLoadMode2>0</ChannelLoadMode2>\r\n"); // L = 50, max 100
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    w.justinList().loadSelectedCategory();
    EXPECT_EQ(s.categories, QStringList({"entertainment", "entertainment"}));
    EXPECT_EQ(control<QListWidget>(w, "chlist")->count(), 200);
    EXPECT_EQ(lines(control<QListWidget>(w, "chlist")), titles(w.state().JustinChannels));
    EXPECT_EQ(control<QListWidget>(w, "chlist")->currentRow(), 0);
    EXPECT_TRUE(control<QFrame>(w, "Wait_Panel")->isHidden());
    EXPECT_EQ(f.config->ReadInteger(ConfigKeys::CategoryIndex, -5), 0);
}

TEST(JustinList, FailuresKeepLinesAndRecordsInStep) {
    CatalogueServer s;
    s.perPage = 100;
    MainWindowFixture f;
    f.addresses.set("JustinApiBase", s.server.url(""));
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    w.justinList().loadSelectedCategory(); // entertainment: 100 + 100 records (maximum 150)
    ASSERT_EQ(control<QListWidget>(w, "chlist")->count(), 200);
    const QStringList before = lines(control<QListWidget>(w, "chlist"));

    s.failAt["gaming"] = 0; // the first page fails: nothing changes
    control<QComboBox>(w, "ComboBox1")->setCurrentIndex(3);
    w.justinList().loadSelectedCategory();
    EXPECT_EQ(lines(control<QListWidget>(w, "chlist")), before);
    EXPECT_EQ(titles(w.state().JustinChannels), before);
    EXPECT_EQ(f.config->ReadInteger(ConfigKeys::CategoryIndex, -5), 3);

    s.failAt["sports"] = 100; // the second page fails: the first page shows
    control<QComboBox>(w, "ComboBox1")->setCurrentIndex(1);
    w.justinList().loadSelectedCategory();
    EXPECT_EQ(control<QListWidget>(w, "chlist")->count(), 100);
    EXPECT_EQ(lines(control<QListWidget>(w, "chlist")), titles(w.state().JustinChannels));
    EXPECT_TRUE(control<QListWidget>(w, "chlist")->item(0)->text().startsWith("Title of sports0_"));
}

TEST(JustinList, AChangeDuringALoadEndsOnTheNewestChoice) {
    CatalogueServer s;
    MainWindowFixture f;
    f.addresses.set("JustinApiBase", s.server.url(""));
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    bool changedDuringLoad = false;
    // The user picks two more categories while the first download waits:
    // the server sees the request before it answers.
    s.onRequest = [&] {
        changedDuringLoad = w.justinList().loading();
        control<QComboBox>(w, "ComboBox1")->setCurrentIndex(7);
        w.justinList().loadSelectedCategory();
        control<QComboBox>(w, "ComboBox1")->setCurrentIndex(3);
        w.justinList().loadSelectedCategory();
    };
    w.justinList().loadSelectedCategory();
    EXPECT_TRUE(changedDuringLoad);
    // One download at a time, and the last one is for the newest choice.
    EXPECT_EQ(s.categories, QStringList({"entertainment", "gaming"}));
    EXPECT_TRUE(control<QListWidget>(w, "chlist")->item(0)->text().startsWith("Title of gaming0_"));
    EXPECT_EQ(f.config->ReadInteger(ConfigKeys::CategoryIndex, -5), 3);
}

TEST(JustinList, LanguageChangeReloadsWithTheNewCode) {
    CatalogueServer s;
    MainWindowFixture f;
    f.addresses.set("JustinApiBase", s.server.url(""));
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QComboBox>(w, "ComboBox2")->setCurrentIndex(1);
    w.justinList().chooseLanguage();
    ASSERT_EQ(s.server.requests().size(), 1);
    EXPECT_TRUE(s.server.requests()[0].requestLine.contains("&language=de&limit=100&offset=0"));
    EXPECT_EQ(f.config->ReadInteger(ConfigKeys::LanguageIndex, -5), 1);
    control<QComboBox>(w, "ComboBox2")->setCurrentIndex(19);
    w.justinList().chooseLanguage();
    EXPECT_FALSE(s.server.requests()[1].requestLine.contains("language="));
}

// Picking in the boxes as a user does (their activated signal): each pick
// downloads once, however many picks came before.
TEST(JustinList, EachPickInTheBoxesDownloadsOnce) {
    CatalogueServer s;
    MainWindowFixture f;
    f.addresses.set("JustinApiBase", s.server.url(""));
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    const auto pick = [](QComboBox *box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    };
    for (int language : {1, 2, 3}) {
        const qsizetype before = s.server.requests().size();
        pick(control<QComboBox>(w, "ComboBox2"), language);
        EXPECT_EQ(s.server.requests().size(), before + 1) << "language " << language;
    }
    for (int category : {4, 5}) {
        const qsizetype before = s.server.requests().size();
        pick(control<QComboBox>(w, "ComboBox1"), category);
        EXPECT_EQ(s.server.requests().size(), before + 1) << "category " << category;
    }
}

TEST(JustinList, NoSelectionLoadsNothingAndStoresMinusOne) {
    CatalogueServer s;
    MainWindowFixture f;
    f.addresses.set("JustinApiBase", s.server.url(""));
    f.writeConfig("    <CategoryIndex>30</CategoryIndex>\r\n");
    TVexo_Main &w = f.createAndShow();
    ASSERT_TRUE(testenv::waitUntil([&] { return !control<QTimer>(w, "Timer_play")->isActive(); }));
    EXPECT_TRUE(s.server.requests().isEmpty());
    EXPECT_EQ(control<QListWidget>(w, "chlist")->count(), 0);
    EXPECT_EQ(f.config->ReadInteger(ConfigKeys::CategoryIndex, 0), -1);
}
