// The Veetle list and playback against a Veetle site of the test's own.
#include "main_window_fixture.h"
#include "promo/promo_room.h"

#include "player/player_stage.h"

#include "core/config_keys.h"
#include "core/log.h"
#include "player/player_addresses.h"
#include "player/player_room.h"
#include "ui/channel_list_view.h"
#include "veetle/veetle_list_room.h"
#include "veetle/veetle_player_room.h"

#include "loopback_http_server.h"
#include "web_eval.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One channel record of the listing. The popularity fills %4 twice, so index and views are equal:
// entry("AA", "10", true, 5, "Movie five") gives popularityIndex 5 and numberOfViews 5. Values go
// in unescaped, so a title must not hold a quote or a backslash.
QByteArray entry(const char *id, const char *category, bool flash, int popularity,
                 const char *title, const char *host = "h1.example") {
    return QStringLiteral(R"({"channelId":"%1","categoryId":"%2","flashEnabled":%3,)"
                          R"("popularityIndex":%4,"numberOfViews":%4,"title":"%5","Host":"%6"})")
        .arg(QLatin1String(id), QLatin1String(category), flash ? "true" : "false")
        .arg(popularity)
        .arg(QString::fromUtf8(title), QLatin1String(host))
        .toUtf8();
}

// Two movies ("10") and two music channels ("70"); AA and CC have flash, BB and DD don't. The text
// behind the array makes the body a script instead of plain JSON, and its lone '[' catches a
// reader that looks for brackets beyond the array's end.
const QByteArray kListing = "[" + entry("AA", "10", true, 5, "Movie five") + "," +
                            entry("BB", "10", false, 9, "Movie nine") + "," +
                            entry("CC", "70", true, 7, "Music seven") + "," +
                            entry("DD", "70", false, 1, "Music one") + "];\nvar more = '[';";

struct VeetleFixture {
    loopback::Server site;
    loopback::Server service;
    MainWindowFixture f;
    QByteArray listingBody = kListing;
    int listingStatus = 200;
    QByteArray locationReply;
    int listingDelayMs = 0;
    // A view page with every element the clean-up knows but "expand".
    QByteArray viewPage =
        "<html><body style='margin:8px'>"
        "<div id='light'>l</div><div id='credit'>c</div><div id='hd'>h</div>"
        "<div id='hello-bar'>x</div><div id='header'>x</div><div id='footer'>x</div>"
        "<div id='main'><div id='container'><div id='player'><div id='playerChrome'>"
        "<div id='plugin'>video</div></div></div></div></div></body></html>";
    qint64 now = 1000000;
    QStringList notices;
    int cleanUps = 0; // view pages cleaned down to their player

    explicit VeetleFixture(const QByteArray &settings = {}) {
        site.setHandler([this](const loopback::Request &r) {
            if (r.requestLine.startsWith("GET /channel-listing-cross-site.js")) {
                loopback::Reply reply = loopback::simple(
                    listingStatus, "OK", listingBody, {{"Content-Type", "application/javascript"}});
                reply.pieces.first().delayMs = listingDelayMs;
                return reply;
            }
            if (r.requestLine.startsWith("GET /index.php/channel/view"))
                return loopback::simple(200, "OK", viewPage, {{"Content-Type", "text/html"}});
            if (r.requestLine.startsWith("GET /index.php/channel/ajaxStreamLocation/"))
                return loopback::simple(200, "OK", locationReply, {{"Content-Type", "text/plain"}});
            return loopback::simple(200, "OK", "<html><body>veetle</body></html>",
                                    {{"Content-Type", "text/html"}});
        });
        service.reply(loopback::simple(200, "OK", "<html><body>service</body></html>",
                                       {{"Content-Type", "text/html"}}));
        f.addresses.set("VeetleSiteBase", site.url(""));
        f.addresses.set("ServiceBase", service.url(""));
        f.addresses.set("ServiceDomain", AddressTable::hostOf(service.url("")));
        f.writeConfig("    <LogFile>TRUE</LogFile>\r\n    <FacebookClick>TRUE</FacebookClick>\r\n" +
                      settings);
        ResetLogForNewRun();
        TVexo_Main &w = f.createAndShow();
        QObject::connect(&w.veetlePlayer(), &VeetlePlayerRoom::viewPageCleaned, &w,
                         [this] { ++cleanUps; });
        // The tests start every load themselves.
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
        w.veetleList().setClock([this] { return now; });
        w.veetleList().setNotice([this](const QString &text) { notices << text; });
        w.stage().setCoin([] { return false; });
    }
    ~VeetleFixture() { SetLogEnabled(false); }
    TVexo_Main &w() { return *f.window; }
    QStringList lines() {
        QStringList out;
        for (int i = 0; i < control<ChannelListView>(w(), "chlist_veetle")->count(); ++i)
            out << control<ChannelListView>(w(), "chlist_veetle")->lineText(i);
        return out;
    }
    int listingRequests() const {
        int n = 0;
        for (const auto &r : site.requests())
            n += r.requestLine.startsWith("GET /channel-listing-cross-site.js");
        return n;
    }
    QStringList logLines() const {
        QStringList out;
        for (const QByteArray &l : f.home.read("VexoPlayer.log").split('\n'))
            if (!l.trimmed().isEmpty())
                out << QString::fromUtf8(l.mid(l.indexOf(": ") + 2)).trimmed();
        return out;
    }
    void load(int category) {
        control<QComboBox>(w(), "veetle_categ_combo")->setCurrentIndex(category);
        w().veetleList().chooseCategory();
    }
};

} // namespace

TEST(VeetleList, ALoadFiltersOrdersAndShowsTheChannels) {
    VeetleFixture v;
    TVexo_Main &w = v.w();
    ASSERT_TRUE(control<QCheckBox>(w, "veetle_hd_checkbox")->isChecked());
    v.load(11); // All Channels
    EXPECT_EQ(v.lines(), (QStringList{"Movie nine", "Music seven", "Movie five", "Music one"}));
    EXPECT_EQ(control<ChannelListView>(w, "chlist_veetle")->currentRow(), 0);
    EXPECT_EQ(w.state().PreviewCategory, "All Channels");
    EXPECT_FALSE(w.veetleList().busy());
    EXPECT_TRUE(control<QFrame>(w, "Wait_Panel3")->isHidden());
    EXPECT_EQ(v.logLines().mid(v.logLines().indexOf("Inf - Download start.")),
              (QStringList{"Inf - Download start.", "Inf - Download done.",
                           "Inf - Veetle Channels found: 4"}));
    EXPECT_EQ(w.config().ReadInteger(ConfigKeys::CategoryIndexVeetle, -5), 11);
    EXPECT_EQ(w.config().ReadInteger(ConfigKeys::SortIndexVeetle, -5), 0);
    ASSERT_EQ(v.listingRequests(), 1);
    const loopback::Request &r = v.site.requests().first();
    EXPECT_EQ(r.header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)");
    EXPECT_EQ(r.header("Referer"), v.site.url("").toLatin1());
    EXPECT_EQ(r.header("Cache-Control"), "no-cache");
    EXPECT_EQ(r.header("Pragma"), "no-cache");

    // Music ("70"), then the sort list's "Name" order; the held listing is
    // filtered again without a request.
    v.load(2);
    EXPECT_EQ(v.lines(), (QStringList{"Music seven", "Music one"}));
    control<QComboBox>(w, "veetle_sort_combo")->setCurrentIndex(4);
    w.veetleList().chooseOrder();
    EXPECT_EQ(v.lines(), (QStringList{"Music one", "Music seven"}));
    EXPECT_EQ(w.config().ReadInteger(ConfigKeys::SortIndexVeetle, -5), 4);
    EXPECT_EQ(v.listingRequests(), 1);

    // An empty category: no lines, no selection, the count 0.
    v.load(4);
    EXPECT_EQ(control<ChannelListView>(w, "chlist_veetle")->count(), 0);
    EXPECT_EQ(control<ChannelListView>(w, "chlist_veetle")->currentRow(), -1);
    EXPECT_EQ(v.logLines().last(), "Inf - Veetle Channels found: 0");
}

TEST(VeetleList, TheListingIsHeldFor180SecondsBoundaryIncluded) {
    VeetleFixture v;
    v.load(11);
    // The clock goes from 1000000 to 1000180, an age of exactly 180, and the listing is still
    // used. One second more makes it 181 and a new download follows.
    v.now += 180;
    v.load(0);
    EXPECT_EQ(v.listingRequests(), 1);
    v.now += 1;
    v.load(11);
    EXPECT_EQ(v.listingRequests(), 2);
}

TEST(VeetleList, AFailedOrUnreadableDownloadKeepsTheListAndIsTriedAgain) {
    VeetleFixture v;
    TVexo_Main &w = v.w();
    v.load(11);
    const QStringList before = v.lines();
    w.config().WriteInteger(ConfigKeys::CategoryIndexVeetle, 11);
    const struct {
        const char *label;
        int status;
        QByteArray body;
    } failures[] = {{"HTTP 500", 500, "oops"},
                    {"not JSON", 200, "<html>maintenance</html>"},
                    {"an object, not an array", 200, "{\"channels\":[]}"}};
    int requests = v.listingRequests();
    for (const auto &c : failures) {
        SCOPED_TRACE(c.label);
        v.now += 200;
        v.listingStatus = c.status;
        v.listingBody = c.body;
        v.load(2);
        EXPECT_EQ(v.listingRequests(), ++requests);
        EXPECT_EQ(v.lines(), before);
        EXPECT_EQ(w.state().VeetleChannels.size(), before.size());
        EXPECT_EQ(v.logLines().last(), "Inf - Download error");
        EXPECT_FALSE(w.veetleList().busy());
        EXPECT_TRUE(control<QFrame>(w, "Wait_Panel3")->isHidden());
        EXPECT_EQ(w.config().ReadInteger(ConfigKeys::CategoryIndexVeetle, -5), 11);
        // Within 180 s of the failure nothing is held: the next load asks again.
        v.listingStatus = 200;
        v.listingBody = kListing;
        v.load(2);
        EXPECT_EQ(v.listingRequests(), ++requests);
        EXPECT_EQ(v.lines(), (QStringList{"Music seven", "Music one"}));
        v.load(11);
    }
}

TEST(VeetleList, ThePlayingChannelStaysSelectedAcrossOrders) {
    VeetleFixture v;
    TVexo_Main &w = v.w();
    w.state().CurrentChannel = "CC";
    v.load(11);
    EXPECT_EQ(control<ChannelListView>(w, "chlist_veetle")
                  ->lineText(control<ChannelListView>(w, "chlist_veetle")->currentRow()),
              "Music seven");
    for (int order = 0; order < 5; ++order) {
        control<QComboBox>(w, "veetle_sort_combo")->setCurrentIndex(order);
        w.veetleList().chooseOrder();
        EXPECT_EQ(control<ChannelListView>(w, "chlist_veetle")
                      ->lineText(control<ChannelListView>(w, "chlist_veetle")->currentRow()),
                  "Music seven")
            << order;
    }
    v.load(0); // Movies: not there, line 0
    EXPECT_EQ(control<ChannelListView>(w, "chlist_veetle")->currentRow(), 0);
}

TEST(VeetleList, TheHdBoxShowsItsNoticeOnceAndRefilters) {
    VeetleFixture v;
    TVexo_Main &w = v.w();
    int troubleshooting = 0;
    QObject::connect(&w.veetleList(), &VeetleListRoom::troubleshootingRequested, &w,
                     [&] { ++troubleshooting; });
    v.load(11);
    w.config().WriteBoolean(ConfigKeys::HDVeetleCheck, false);
    control<QCheckBox>(w, "veetle_hd_checkbox")->setChecked(false); // raises the click handler
    ASSERT_EQ(v.notices.size(), 1);
    EXPECT_EQ(v.notices.first(),
              "In order to watch the HD channels from Veetle, please make sure you have "
              "installed the Veetle TV plugin.\r" +
                  QString(35, ' ') + "For more details please click on Troubleshooting button.");
    EXPECT_EQ(troubleshooting, 1);
    EXPECT_TRUE(w.config().ReadBoolean(ConfigKeys::HDVeetleCheck, false));
    EXPECT_FALSE(w.config().ReadBoolean(ConfigKeys::HDVeetle, true));
    EXPECT_EQ(v.lines(), (QStringList{"Music seven", "Movie five"})); // flash only
    control<QCheckBox>(w, "veetle_hd_checkbox")->setChecked(true);
    EXPECT_EQ(v.notices.size(), 1);
    EXPECT_EQ(v.lines().size(), 4);
    EXPECT_EQ(v.listingRequests(), 1);
}

TEST(VeetleList, TheTabShownEmptyLoadsOnceHalfASecondLater) {
    VeetleFixture v;
    TVexo_Main &w = v.w();
    w.veetleList().pageShown();
    EXPECT_TRUE(control<QTimer>(w, "timer_veetle_load")->isActive());
    EXPECT_EQ(control<QTimer>(w, "timer_veetle_load")->interval(), 500);
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return control<ChannelListView>(w, "chlist_veetle")->count() > 0; }, 10000));
    EXPECT_FALSE(control<QTimer>(w, "timer_veetle_load")->isActive());
    w.veetleList().pageShown();
    EXPECT_FALSE(control<QTimer>(w, "timer_veetle_load")->isActive());
}

TEST(VeetlePlayback, HdPlaysTheViewPageWithoutAStreamRequest) {
    VeetleFixture v;
    TVexo_Main &w = v.w();
    v.load(11);
    control<ChannelListView>(w, "chlist_veetle")->setCurrentRow(1); // Music seven, "CC"
    control<QPushButton>(w, "Button4")->setEnabled(true);
    bool viewLoaded = false;
    QObject::connect(control<QWebEngineView>(w, "WebBrowser1")->page(),
                     &QWebEnginePage::loadingChanged, &w, [&](const QWebEngineLoadingInfo &info) {
                         viewLoaded =
                             viewLoaded ||
                             (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus &&
                              info.url().toString().contains("/channel/view#CC"));
                     });
    w.veetlePlayer().playSelectedLine();
    EXPECT_EQ(w.state().CurrentChannel, "CC");
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player - Watching \"Music seven\" from Veetle");
    EXPECT_EQ(w.state().ShareText,
              "Watching Music seven with Vexo Player, " + w.addresses().ProductHomeUrl());
    EXPECT_FALSE(control<QPushButton>(w, "Button4")->isEnabled());
    EXPECT_FALSE(control<QAction>(w, "ShowChat1")->isEnabled());
    ASSERT_TRUE(testenv::waitUntil([&] { return viewLoaded; }, 20000));
    EXPECT_EQ(control<QWebEngineView>(w, "WebBrowser1")->url().toString(),
              v.site.url("/index.php/channel/view#CC"));
    // The view page is cleaned up.
    EXPECT_TRUE(testenv::waitUntil([&] { return v.cleanUps == 1; }));
    for (const auto &r : v.site.requests())
        EXPECT_FALSE(r.requestLine.contains("ajaxStreamLocation"));
}

TEST(VeetlePlayback, TheCaptionShowsAChannelTitleAsWrittenOnOneLine) {
    VeetleFixture v;
    v.listingBody =
        "[" + entry("EE", "10", true, 5, R"(Cooking show \u202Egnp.exe\u202C\r\nlive)") + "]";
    TVexo_Main &w = v.w();
    v.load(11);
    ASSERT_EQ(control<ChannelListView>(w, "chlist_veetle")->count(), 1);
    control<ChannelListView>(w, "chlist_veetle")->setCurrentRow(0);
    w.veetlePlayer().playSelectedLine();
    EXPECT_EQ(w.state().CurrentChannel, "EE");
    EXPECT_EQ(w.windowTitle(),
              "Tamsel Vexo Player - Watching \"Cooking show gnp.exe live\" from Veetle");
}

TEST(VeetlePlayback, WithoutHdTheStreamLocationDecidesThePage) {
    VeetleFixture v;
    TVexo_Main &w = v.w();
    w.state().StartingUp = true; // as restored at start-up: no reload
    control<QCheckBox>(w, "veetle_hd_checkbox")->setChecked(false);
    w.state().StartingUp = false;
    v.load(11); // flash channels only: Music seven (CC), Movie five (AA)
    const struct {
        const char *label;
        QByteArray reply;
        QString page;
    } cases[] = {
        {"a location",
         R"({"success":true,"payload":"http:\/\/h1.example:1935\/flv\/CC","expires":"30"})",
         "/vexo_flash.php?l=http%3A%2F%2Fh1.example%3A1935%2Fflv%2FCC"},
        {"backend failure", R"({"success":false,"payload":"backend failure"})", "/blank.html"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        v.locationReply = c.reply;
        control<ChannelListView>(w, "chlist_veetle")->setCurrentRow(0);
        w.veetlePlayer().playSelectedLine();
        EXPECT_TRUE(testenv::waitUntil(
            [&] {
                return control<QWebEngineView>(w, "WebBrowser1")->url().toString() ==
                           v.service.url("") + c.page &&
                       !control<QWebEngineView>(w, "WebBrowser1")->page()->isLoading();
            },
            20000))
            << control<QWebEngineView>(w, "WebBrowser1")->url().toString().toStdString();
        EXPECT_EQ(v.site.requests().last().requestLine,
                  "GET /index.php/channel/ajaxStreamLocation/CC/flash/h1.example HTTP/1.1");
        EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player - Watching \"Music seven\" from Veetle");
    }
}

TEST(VeetlePlayback, AVeetLinkPlaysTheChannelItNames) {
    VeetleFixture v;
    TVexo_Main &w = v.w();
    v.load(11);
    w.player().allowNavigation("veet://DD/");
    ASSERT_TRUE(testenv::waitUntil([&] { return w.state().CurrentChannel == "DD"; }));
    EXPECT_EQ(control<ChannelListView>(w, "chlist_veetle")
                  ->lineText(control<ChannelListView>(w, "chlist_veetle")->currentRow()),
              "Music one");

    // A channel the list does not hold plays by its view page, even without
    // HD (there is no record to ask a stream location for), and the caption
    // names it by its id; the list's selection stays where it was.
    w.state().StartingUp = true; // no reload for the box
    control<QCheckBox>(w, "veetle_hd_checkbox")->setChecked(false);
    w.state().StartingUp = false;
    const int row = control<ChannelListView>(w, "chlist_veetle")->currentRow();
    w.player().allowNavigation("veet://NOTLISTED");
    ASSERT_TRUE(testenv::waitUntil([&] { return w.state().CurrentChannel == "NOTLISTED"; }));
    EXPECT_TRUE(testenv::waitUntil([&] {
        return control<QWebEngineView>(w, "WebBrowser1")->url().toString() ==
               v.site.url("/index.php/channel/view#NOTLISTED");
    })) << control<QWebEngineView>(w, "WebBrowser1")->url().toString();
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player - Watching \"NOTLISTED\" from Veetle");
    EXPECT_EQ(control<ChannelListView>(w, "chlist_veetle")->currentRow(), row);
    for (const auto &r : v.site.requests())
        EXPECT_FALSE(r.requestLine.contains("ajaxStreamLocation"));
}

TEST(VeetlePlayback, TheViewPageIsCleanedDownToItsPlayerAndRefitted) {
    VeetleFixture v;
    TVexo_Main &w = v.w();
    v.load(11);
    control<ChannelListView>(w, "chlist_veetle")->setCurrentRow(0);
    w.veetlePlayer().playSelectedLine();
    // The finished view page has its player: the clean-up comes at once.
    ASSERT_TRUE(testenv::waitUntil([&] { return v.cleanUps == 1; }, 20000));
    EXPECT_FALSE(control<QTimer>(w, "timer_veetle")->isActive());

    auto styles = [&] {
        return testenv::evaluate(
                   control<QWebEngineView>(w, "WebBrowser1")->page(),
                   "['light','hello-bar','header','footer'].map(function (id) {"
                   "  return document.getElementById(id).style.display; }).join(',') + '|' +"
                   "document.getElementById('playerChrome').style.width + ',' +"
                   "document.getElementById('plugin').style.width + ',' +"
                   "document.getElementById('plugin').style.height + '|' +"
                   "document.getElementById('container').style.backgroundColor + ',' +"
                   "document.getElementById('player').style.width + ',' +"
                   "document.body.style.overflow")
            .toString();
    };
    auto expected = [&] {
        const int W = control<QFrame>(w, "display_panel")->width(),
                  H = control<QFrame>(w, "display_panel")->height();
        // No "expand": the group stops at once and "light" stays; the rest
        // of the page is hidden one by one.
        // The player as wide as the area, its plugin high enough that the
        // picture under the controls reaches the area's foot.
        return QStringLiteral(",none,none,none|%1px,%2px,%3px|rgb(0, 0, 0),100%,hidden")
            .arg(W)
            .arg(W)
            .arg(H - 55);
    };
    EXPECT_TRUE(testenv::waitUntil([&] { return styles() == expected(); }, 5000))
        << styles().toStdString() << " vs " << expected().toStdString();

    // A resize of the player area fits the player again.
    const int before = control<QFrame>(w, "display_panel")->width();
    w.resize(w.width() + 60, w.height() + 40);
    ASSERT_TRUE(
        testenv::waitUntil([&] { return control<QFrame>(w, "display_panel")->width() != before; }));
    EXPECT_TRUE(testenv::waitUntil([&] { return styles() == expected(); }, 5000))
        << styles().toStdString() << " vs " << expected().toStdString();
}

TEST(VeetleList, ALoadAskedForDuringADownloadIsIgnoredAndThePanelShowsMeanwhile) {
    VeetleFixture v;
    TVexo_Main &w = v.w();
    int previews = 0;
    QObject::connect(&w.veetleList(), &VeetleListRoom::topChannelsRequested, &w,
                     [&] { ++previews; });
    v.listingDelayMs = 400;
    bool panelSeen = false, secondIgnored = false;
    QTimer::singleShot(100, &w, [&] {
        panelSeen = !control<QFrame>(w, "Wait_Panel3")->isHidden() && w.veetleList().busy();
        // The user picks Music while the download waits: no second load...
        control<QComboBox>(w, "veetle_categ_combo")->setCurrentIndex(2);
        const int before = v.listingRequests();
        w.veetleList().chooseCategory();
        secondIgnored = v.listingRequests() == before;
    });
    control<QComboBox>(w, "veetle_categ_combo")->setCurrentIndex(11);
    w.veetleList().chooseCategory();
    EXPECT_TRUE(panelSeen);
    EXPECT_TRUE(secondIgnored);
    EXPECT_EQ(v.listingRequests(), 1);
    // ...the running load filters with the category showing when it arrives.
    EXPECT_EQ(v.lines(), (QStringList{"Music seven", "Music one"}));
    EXPECT_EQ(w.config().ReadInteger(ConfigKeys::CategoryIndexVeetle, -5), 2);
    EXPECT_EQ(previews, 1); // nothing plays: the Veetle preview is asked for
    w.state().CurrentChannel = "AA";
    v.load(11);
    EXPECT_EQ(previews, 1);
}

TEST(VeetlePlayback, APageWithoutAnyKnownElementOnlyLosesItsScrollBars) {
    VeetleFixture v;
    v.viewPage = "<html><body><p id='other'>hello</p></body></html>";
    TVexo_Main &w = v.w();
    v.load(11);
    control<ChannelListView>(w, "chlist_veetle")->setCurrentRow(0);
    w.veetlePlayer().playSelectedLine();
    ASSERT_TRUE(
        testenv::waitUntil([&] { return control<QTimer>(w, "timer_veetle")->isActive(); }, 20000));
    w.veetlePlayer().cleanUpViewPage();
    EXPECT_EQ(testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                                "document.body.style.overflow + ',' + "
                                "document.body.getAttribute('scroll') + ',' + "
                                "document.getElementById('other').style.display")
                  .toString(),
              "hidden,no,");
    EXPECT_FALSE(control<QTimer>(w, "timer_veetle")->isActive());
}

// A Veetle view page cleans up a moment after it loads. Left before that
// (Stop, a Justin.tv channel, a preview), its clean-up does not come: it
// would send the view back to the page's own command and cut short the
// load of the page the user asked for.
TEST(VeetlePlayback, LeavingTheViewPageCallsOffItsCleanUp) {
    VeetleFixture v;
    // No player element yet: the page is asked again and again until its
    // timer's moment.
    v.viewPage = "<html><body><div id='player'>soon</div></body></html>";
    TVexo_Main &w = v.w();
    v.load(11);
    const QString blank = PlayerAddresses::blankPage(w.addresses());
    const struct {
        const char *what;
        std::function<void()> leave;
    } cases[] = {
        {"Stop", [&] { w.player().stop(); }},
        {"a Justin.tv channel", [&] { w.player().playJustinChannel("someone"); }},
        {"the Veetle Top Channels", [&] { w.promo().showVeetleTopChannels(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        control<ChannelListView>(w, "chlist_veetle")->setCurrentRow(0);
        w.veetlePlayer().playSelectedLine();
        ASSERT_TRUE(testenv::waitUntil(
            [&] { return control<QTimer>(w, "timer_veetle")->isActive(); }, 20000));
        c.leave();
        EXPECT_FALSE(control<QTimer>(w, "timer_veetle")->isActive());
    }
    // Even run on the page that replaced it, the clean-up leaves that page
    // alone.
    w.player().stop();
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return control<QWebEngineView>(w, "WebBrowser1")->url().toString() == blank; }));
    w.veetlePlayer().cleanUpViewPage();
    EXPECT_EQ(control<QWebEngineView>(w, "WebBrowser1")->url().toString(), blank);
    EXPECT_EQ(v.cleanUps, 0);
}

// The clean-up comes as soon as the view page has the element its picture
// plays in, and the cover goes once the cleaned page shows its picture: the
// site's own look is never seen. The classic pace keeps both times.
TEST(VeetlePlayback, TheCleanUpComesWithThePlayerAndTheCoverAfterIt) {
    // The page's player makes its element a moment after the page loaded,
    // and paints its picture only once told to leave its splash state.
    const QByteArray latePlayer =
        "<html><body><div id='header'>site</div><div id='player'></div><script>"
        "var VEETLE = {Bootstrap: {SIGNAL: {EXIT_SPLASH: 1}, instance: function () {"
        "  return {stateMachine: {signal: function () {"
        "    var c = document.createElement('canvas');"
        "    c.style.cssText = 'position:fixed;left:0;top:0;width:100vw;height:100vh';"
        "    document.getElementById('plugin').appendChild(c);"
        "    (function paint() { var x = c.getContext('2d'); x.fillStyle = '#c00';"
        "      x.fillRect(0, 0, c.width, c.height); requestAnimationFrame(paint); })();"
        "  }}}; }}};"
        "window.addEventListener('load', function () { setTimeout(function () {"
        "  var p = document.createElement('div'); p.id = 'plugin';"
        "  document.getElementById('player').appendChild(p); }, 300); });"
        "</script></body></html>";
    for (const bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic" : "as soon as it can");
        VeetleFixture v(classic ? "    <ClassicCover>TRUE</ClassicCover>\r\n" : "");
        v.viewPage = latePlayer;
        TVexo_Main &w = v.w();
        v.load(11);
        // What the user would see at each moment the cover went: the
        // site's header must be hidden by then.
        QString headerWhenUncovered = "never uncovered";
        QObject::connect(&w.stage(), &PlayerStage::pictureShown, &w, [&] {
            headerWhenUncovered = "asked";
            control<QWebEngineView>(w, "WebBrowser1")
                ->page()
                ->runJavaScript(
                    "document.getElementById('header').style.display",
                    [&](const QVariant &display) { headerWhenUncovered = display.toString(); });
        });
        bool viewLoaded = false;
        QObject::connect(
            control<QWebEngineView>(w, "WebBrowser1")->page(), &QWebEnginePage::loadingChanged, &w,
            [&](const QWebEngineLoadingInfo &info) {
                viewLoaded =
                    viewLoaded || (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus &&
                                   info.url().toString().contains("/channel/view#"));
            });
        control<ChannelListView>(w, "chlist_veetle")->setCurrentRow(0);
        w.veetlePlayer().playSelectedLine();
        ASSERT_TRUE(testenv::waitUntil([&] { return viewLoaded; }, 20000));
        EXPECT_FALSE(control<QFrame>(w, "Panel6")->isHidden());
        EXPECT_EQ(control<QTimer>(w, "timer_veetle")->interval(), 3500);
        if (!classic) {
            // Not before the player's element is there, then at once.
            ASSERT_TRUE(testenv::waitUntil([&] { return v.cleanUps == 1; }, 3000));
            EXPECT_EQ(testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                                        "document.getElementById('plugin').style.width")
                          .toString(),
                      QStringLiteral("%1px").arg(control<QFrame>(w, "display_panel")->width()));
            EXPECT_FALSE(control<QTimer>(w, "timer_veetle")->isActive());
            EXPECT_TRUE(
                testenv::waitUntil([&] { return control<QFrame>(w, "Panel6")->isHidden(); }, 5000));
            EXPECT_TRUE(testenv::waitUntil([&] { return headerWhenUncovered != "asked"; }));
            EXPECT_EQ(headerWhenUncovered, "none");
            EXPECT_TRUE(control<QFrame>(w, "AdPanel")->isHidden());
        } else {
            // The page has its player and its picture could show: the
            // classic pace still waits for the timers.
            const auto has = [&](const char *script) {
                return testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(), script)
                    .toBool();
            };
            ASSERT_TRUE(testenv::waitUntil(
                [&] { return has("document.getElementById('plugin') !== null"); }, 5000));
            // (A moment for a clean-up that must not come.)
            testenv::waitUntil([] { return false; }, 200);
            EXPECT_EQ(v.cleanUps, 0);
            EXPECT_TRUE(control<QTimer>(w, "timer_veetle")->isActive());
            w.veetlePlayer().cleanUpViewPage();
            EXPECT_EQ(v.cleanUps, 1);
            ASSERT_TRUE(testenv::waitUntil(
                [&] { return has("document.querySelector('canvas') !== null"); }, 5000));
            testenv::waitUntil([] { return false; }, 200);
            EXPECT_FALSE(control<QFrame>(w, "Panel6")->isHidden());
            EXPECT_TRUE(control<QTimer>(w, "load_panel")->isActive());
            EXPECT_EQ(control<QTimer>(w, "load_panel")->interval(), 6000);
        }
    }
}

TEST(VeetleList, AFailedLoadSaysSoInTheListAndChoosingACategoryTriesAgain) {
    VeetleFixture v;
    TVexo_Main &w = v.w();
    // The very first load fails: an empty list, and a word on why.
    v.listingStatus = 503;
    v.listingBody = "busy";
    control<QComboBox>(w, "veetle_categ_combo")->setCurrentIndex(2);
    w.veetleList().chooseCategory();
    EXPECT_EQ(control<ChannelListView>(w, "chlist_veetle")->count(), 0);
    EXPECT_FALSE(control<QLabel>(w, "veetle_list_notice")->isHidden());
    EXPECT_EQ(control<QLabel>(w, "veetle_list_notice")->text(),
              "The channels could not be retrieved. Choose a category to try again.");
    EXPECT_TRUE(control<QFrame>(w, "Wait_Panel3")->isHidden());
    // Laid out in the list panel, not a window of its own.
    EXPECT_EQ(control<QLabel>(w, "veetle_list_notice")->window(), &w);
    EXPECT_TRUE(
        testenv::waitUntil([&] { return control<QLabel>(w, "veetle_list_notice")->isVisible(); }));

    // Choosing the same category again, as the user would from the drop-down,
    // asks again; the notice goes with the channels' arrival.
    v.listingStatus = 200;
    v.listingBody = kListing;
    emit control<QComboBox>(w, "veetle_categ_combo")->activated(2);
    EXPECT_EQ(v.listingRequests(), 2);
    EXPECT_EQ(v.lines(), (QStringList{"Music seven", "Music one"}));
    EXPECT_TRUE(control<QLabel>(w, "veetle_list_notice")->isHidden());

    // A later failure keeps those channels, and says so too.
    v.now += 200;
    v.listingStatus = 500;
    v.load(11);
    EXPECT_EQ(v.lines(), (QStringList{"Music seven", "Music one"}));
    EXPECT_FALSE(control<QLabel>(w, "veetle_list_notice")->isHidden());
}

TEST(VeetlePlayback, PlayOnTheFailurePageTriesTheChannelThatFailed) {
    VeetleFixture v;
    TVexo_Main &w = v.w();
    int views = 0;
    const QByteArray page = v.viewPage;
    v.site.setHandler([&](const loopback::Request &r) {
        if (r.requestLine.startsWith("GET /channel-listing-cross-site.js"))
            return loopback::simple(200, "OK", kListing,
                                    {{"Content-Type", "application/javascript"}});
        // The first view page gets no answer at all.
        if (r.requestLine.startsWith("GET /index.php/channel/view") && views++ == 0)
            return loopback::Reply{{}, true};
        return loopback::simple(200, "OK", page, {{"Content-Type", "text/html"}});
    });
    v.load(11);
    control<ChannelListView>(w, "chlist_veetle")->setCurrentRow(1); // Music seven, "CC"
    w.veetlePlayer().playSelectedLine();
    QString text;
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            text = testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                                     "document.body.innerText")
                       .toString();
            return text.contains("This channel could not be loaded.");
        },
        20000))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Music seven")) << text.toStdString();
    EXPECT_TRUE(text.contains("Press Play or choose another channel to try again."));
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player");

    // The selection has moved meanwhile; Play still tries the channel that
    // failed.
    control<ChannelListView>(w, "chlist_veetle")->setCurrentRow(3);
    control<QPushButton>(w, "Play")->click();
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            return views == 2 &&
                   control<QWebEngineView>(w, "WebBrowser1")->url().toString() ==
                       v.site.url("/index.php/channel/view#CC") &&
                   !control<QWebEngineView>(w, "WebBrowser1")->page()->isLoading();
        },
        20000))
        << views << " "
        << control<QWebEngineView>(w, "WebBrowser1")->url().toString().toStdString();
    EXPECT_EQ(w.state().CurrentChannel, "CC");
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player - Watching \"Music seven\" from Veetle");
}
