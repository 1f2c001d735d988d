// Top Channels previews, the advertisement strip, sharing and web links.
#include "main_window_fixture.h"
#include "window/appearance_room.h"

#include "player/player_stage.h"

#include "core/config_keys.h"
#include "player/player_room.h"
#include "player/vexo_web_page.h"
#include "promo/promo_room.h"
#include "ui/channel_list_view.h"
#include "window/settings_dialog.h"

#include "loopback_http_server.h"
#include "web_eval.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

struct PromoFixture {
    loopback::Server service; // the product's pages and the ad host
    MainWindowFixture f;
    QList<QUrl> opened;
    QList<QWidget *> hinted;

    PromoFixture() {
        service.reply(loopback::simple(200, "OK", "<html><body>page</body></html>",
                                       {{"Content-Type", "text/html"}}));
        const QString base = service.url("");
        f.addresses.set("ServiceBase", base);
        f.addresses.set("ServiceDomain", AddressTable::hostOf(base));
        f.addresses.set("AdPageUrl", service.url("/ads.vexo.com/vexo_ad.html"));
        TVexo_Main &w = f.createAndShow();
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
        w.promo().setOpener([this](const QUrl &url) { opened << url; });
        w.stage().setLikeHint([this](QWidget *c) { hinted << c; });
        w.stage().setCoin([] { return true; });
    }
    TVexo_Main &w() { return *f.window; }
    void justin(int count) {
        for (int i = 0; i < count; ++i) {
            JustinChannel c;
            c.setName(QStringLiteral("j%1").arg(i));
            c.setTitle(QStringLiteral("Justin %1").arg(i));
            w().state().JustinChannels.append(c);
            control<QListWidget>(w(), "chlist")->addItem(c.Title());
        }
    }
    void veetle(int count) {
        QStringList lines;
        for (int i = 0; i < count; ++i) {
            VeetleChannel c;
            c.channelId = QStringLiteral("V%1").arg(i);
            c.title = QStringLiteral("Veetle %1").arg(i);
            c.logo = QStringLiteral("http://logo.example/%1.png").arg(i);
            w().state().VeetleChannels.append(c);
            lines << c.title;
        }
        control<ChannelListView>(w(), "chlist_veetle")->setLines(lines);
    }
    QString url() { return control<QWebEngineView>(w(), "WebBrowser1")->url().toString(); }
};

} // namespace

TEST(TopChannels, TheButtonOpensThePreviewOfTheListShowing) {
    PromoFixture p;
    TVexo_Main &w = p.w();
    p.justin(20);
    p.veetle(7);
    w.state().CurrentChannel = "playing";
    w.state().PreviewCategory = "Movies";
    control<QFrame>(w, "AdPanel")->show();
    // The Veetle tab shows: the Veetle preview, even with a Justin.tv list.
    control<QPushButton>(w, "TopChannels")->click();
    EXPECT_TRUE(w.state().CurrentChannel.isEmpty());
    EXPECT_TRUE(
        p.url().startsWith(w.addresses().ServiceBase() + "/vexo_preview3.php?type=6&e1=V0&e2=V1"))
        << p.url().toStdString();
    EXPECT_TRUE(p.url().contains("&e6=V5&p1=http%3A%2F%2Flogo.example%2F0.png"));
    EXPECT_FALSE(p.url().contains("V6"));
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player - Veetle Top Channels");
    EXPECT_EQ(control<QLabel>(w, "JvLabel5")->text(), "Loading channels");
    EXPECT_TRUE(control<QFrame>(w, "AdPanel")->isHidden());
    EXPECT_EQ(p.hinted, QList<QWidget *>{control<QLabel>(w, "JvImage5")});

    // The Justin.tv tab: the paged preview, page 1 of 20 channels.
    control<QTabWidget>(w, "PageControl1")->setCurrentWidget(control<QWidget>(w, "TabSheet1"));
    control<QAction>(w, "ShowTopChannels1")->trigger();
    EXPECT_TRUE(p.url().startsWith(w.addresses().ServiceBase() +
                                   "/vexo_preview2.php?type=9&p=0&n=2&pg=1&e1=j0"))
        << p.url().toStdString();
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player - Justin.tv Top Channels");
    EXPECT_EQ(control<QListWidget>(w, "chlist")->currentRow(), 0);
    // The page links of the preview, through the navigation filter.
    w.player().allowNavigation("page://2");
    ASSERT_TRUE(testenv::waitUntil([&] { return p.url().contains("type=9&p=1&n=0&pg=2&e1=j8"); }));
    EXPECT_EQ(control<QListWidget>(w, "chlist")->currentRow(), 8);
    // Page 3 would not be full: it opens nothing. The window handles the
    // page link's request before this test's own slot hears of it (slots run
    // in the order they were connected), so that slot sees the outcome.
    const QString page2 = p.url();
    QList<int> rows;
    QStringList loads;
    QList<int> handled;
    QString urlWhenHandled;
    QObject watching; // goes first, and the connections with it
    QObject::connect(control<QListWidget>(w, "chlist"), &QListWidget::currentRowChanged, &watching,
                     [&](int row) { rows << row; });
    QObject::connect(control<QWebEngineView>(w, "WebBrowser1")->page(), &QWebEnginePage::urlChanged,
                     &watching, [&](const QUrl &url) { loads << url.toString(); });
    QObject::connect(&w.player(), &PlayerRoom::justinTopPageRequested, &watching, [&](int page) {
        handled << page;
        urlWhenHandled = p.url();
    });
    w.player().allowNavigation("page://3");
    ASSERT_TRUE(testenv::waitUntil([&] { return !handled.isEmpty(); }));
    EXPECT_EQ(handled, QList<int>{3});
    EXPECT_EQ(urlWhenHandled, page2);
    EXPECT_EQ(rows, QList<int>{}) << "the list moved to a page that did not open";
    EXPECT_EQ(loads, QStringList{});
}

TEST(TopChannels, SmallListsAndTheVeetlePaging) {
    PromoFixture p;
    TVexo_Main &w = p.w();
    p.justin(2);
    control<QTabWidget>(w, "PageControl1")->setCurrentWidget(control<QWidget>(w, "TabSheet1"));
    const QString before = p.url();
    control<QFrame>(w, "AdPanel")->show();
    w.promo().showJustinTopChannels();
    // Captions and the hidden strip, but no page for two channels.
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player - Justin.tv Top Channels");
    EXPECT_TRUE(control<QFrame>(w, "AdPanel")->isHidden());
    EXPECT_EQ(p.url(), before);

    control<QTabWidget>(w, "PageControl1")->setCurrentWidget(control<QWidget>(w, "TabSheet2"));
    p.veetle(17);
    w.player().allowNavigation("pagev://2");
    ASSERT_TRUE(testenv::waitUntil([&] {
        return p.url().contains("vexo_preview3.php?type=9&p=1&n=0&pg=2&e1=V8");
    })) << p.url().toStdString();
    EXPECT_EQ(control<ChannelListView>(w, "chlist_veetle")->currentRow(), 8);
    // After the like image was clicked once, no preview points at it.
    p.hinted.clear();
    w.promo().likeClicked();
    w.promo().showVeetleTopChannels();
    EXPECT_TRUE(p.hinted.isEmpty());
}

TEST(Advertisement, TheStripFollowsTheKindAndTheCoversWidthAndShowsOnlyForAdPages) {
    PromoFixture p;
    TVexo_Main &w = p.w();
    // Right after start: the first ad page loaded, then 150 ms later the strip.
    ASSERT_TRUE(
        testenv::waitUntil([&] { return !control<QFrame>(w, "AdPanel")->isHidden(); }, 20000));
    EXPECT_EQ(control<QTimer>(w, "AdPanelTimer")->interval(), 150);
    const struct {
        bool veetle;
        int width;
        const char *page;
    } cases[] = {{false, 740, "/vexo_ad.html"},
                 {false, 741, "/vexo_ad1.html"},
                 {true, 700, "/vexo_ad2.html"},
                 {true, 800, "/vexo_ad3.html"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        control<QFrame>(w, "Panel6")->setFixedWidth(c.width);
        w.promo().reloadAdStrip(c.veetle);
        EXPECT_TRUE(control<QFrame>(w, "AdPanel")->isHidden());
        EXPECT_EQ(control<QWebEngineView>(w, "AdBrowser")->url().toString(),
                  p.service.url(QStringLiteral("/ads.vexo.com") + c.page));
        ASSERT_TRUE(
            testenv::waitUntil([&] { return !control<QFrame>(w, "AdPanel")->isHidden(); }, 20000));
    }
    control<QFrame>(w, "AdPanel")->hide();
    w.promo().adPageLoaded("about:blank");
    EXPECT_FALSE(control<QTimer>(w, "AdPanelTimer")->isActive());
}

TEST(Sharing, TheButtonsTheLikeImageAndTheWebLinks) {
    PromoFixture p;
    TVexo_Main &w = p.w();
    // Before any playback the initial share text goes out.
    control<QToolButton>(w, "FlatSpeedButton1")->click();
    ASSERT_EQ(p.opened.size(), 1);
    EXPECT_EQ(p.opened.last().toString(QUrl::FullyEncoded),
              w.addresses().value("TwitterSiteBase") +
                  "/home?status=Watching%20Justin.tv%20and%20Veetle%20HD%20channels%20with%20"
                  "Vexo%20Player%20" +
                  QUrl::toPercentEncoding(w.addresses().ProductHomeUrl()));
    w.state().ShareText = "Watching X with Vexo Player, " + w.addresses().ProductHomeUrl();
    control<QToolButton>(w, "FlatSpeedButton2")->click();
    control<QToolButton>(w, "FlatSpeedButton3")->click();
    control<QToolButton>(w, "FlatSpeedButton4")->click();
    ASSERT_EQ(p.opened.size(), 4);
    EXPECT_TRUE(
        p.opened[1].toString().startsWith(w.addresses().FacebookSiteBase() + "/share.php?u="));
    EXPECT_TRUE(
        p.opened[2].toString().startsWith(w.addresses().value("DiggSiteBase") + "/submit?url="));
    EXPECT_TRUE(p.opened[3].toString().startsWith(w.addresses().value("StumbleUponSiteBase") +
                                                  "/submit?url="));

    w.promo().likeClicked();
    EXPECT_EQ(p.opened.last(), QUrl(w.addresses().FacebookPageUrl()));
    EXPECT_TRUE(w.config().ReadBoolean(ConfigKeys::FacebookClick, false));

    // Visit website: the selected Justin.tv channel's page, nothing without one.
    const qsizetype before = p.opened.size();
    w.promo().visitWebsite();
    EXPECT_EQ(p.opened.size(), before);
    JustinChannel c;
    c.setName("some/chan");
    w.state().JustinChannels.append(c);
    control<QListWidget>(w, "chlist")->addItem("Some");
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    w.promo().visitWebsite();
    EXPECT_EQ(p.opened.last().toString(QUrl::FullyEncoded),
              w.addresses().JustinSiteBase() + "/some%2Fchan");

    // Troubleshooting: the help page, the caption.
    control<QPushButton>(w, "Button6")->click();
    EXPECT_EQ(control<QWebEngineView>(w, "WebBrowser1")->url().toString(),
              w.addresses().ServiceBase() + "/vexo_trouble.html");
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player - Troubleshooting");

    control<QFrame>(w, "Panel6")->hide();
    w.promo().openHomePage();
    EXPECT_FALSE(control<QFrame>(w, "Panel6")->isHidden());
}

// Our own Top Channels pages mark their fixed texts; the player shows them in
// its language, again at once when the language changes.
TEST(TopChannels, ThePagesFixedTextsFollowTheChosenLanguage) {
    loopback::Server service;
    service.reply(loopback::simple(
        200, "OK",
        "<html><body><h1 data-vexo-text=\"Top Channels\">Top Channels</h1>"
        "<p id=\"page\" data-vexo-text=\"Page %1\" data-vexo-arg=\"2\">Page 2</p>"
        "<p id=\"other\" data-vexo-text=\"Not ours\">Not ours</p>"
        "<p id=\"hint\" data-vexo-text=\"Click a channel to watch it\">x</p></body></html>",
        {{"Content-Type", "text/html"}}));
    MainWindowFixture f;
    QDir(f.home.path()).mkpath("Languages");
    for (const char *language : {"German", "English"})
        QFile::copy(QStringLiteral(VEXO_SOURCE_DIR "/data/Languages/%1.lng").arg(language),
                    f.home.file(QStringLiteral("Languages/%1.lng").arg(language)));
    f.writeConfig("    <Language>German</Language>\r\n");
    const QString base = service.url("");
    f.addresses.set("ServiceBase", base);
    f.addresses.set("ServiceDomain", AddressTable::hostOf(base));
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    JustinChannel c;
    c.setName("j0");
    c.setTitle("Justin 0");
    for (int i = 0; i < 8; ++i)
        w.state().JustinChannels.append(c);
    control<QTabWidget>(w, "PageControl1")->setCurrentWidget(control<QWidget>(w, "TabSheet1"));
    control<QAction>(w, "ShowTopChannels1")->trigger();
    QWebEnginePage *page = VexoWebPage::pageOf(control<QWebEngineView>(w, "WebBrowser1"));
    const QString texts = "[document.querySelector('h1').textContent,"
                          " document.getElementById('page').textContent,"
                          " document.getElementById('other').textContent,"
                          " document.getElementById('hint').textContent].join('|')";
    const QString german = "Top-Kanäle|Seite 2|Not ours|Klicken Sie auf einen Kanal, um ihn "
                           "anzusehen";
    EXPECT_TRUE(testenv::waitUntil(
        [&] { return testenv::evaluate(page, texts).toString() == german; }, 15000))
        << testenv::evaluate(page, texts).toString().toStdString();
    // The user picks English in the settings.
    w.appearance().setDialogObserver([](QDialog *d) {
        auto *s = qobject_cast<Tsettings_form *>(d);
        QTimer::singleShot(0, d, [s] {
            const int english = s->languageChoice->findData("English");
            s->languageChoice->setCurrentIndex(english);
            emit s->languageChoice->activated(english);
            s->closeButton->click();
        });
    });
    control<QAction>(w, "MenuItem19")->trigger();
    const QString english = "Top Channels|Page 2|Not ours|Click a channel to watch it";
    EXPECT_TRUE(testenv::waitUntil([&] {
        return testenv::evaluate(page, texts).toString() == english;
    })) << testenv::evaluate(page, texts).toString().toStdString();
}
