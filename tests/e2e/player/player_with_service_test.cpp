// The real main window, offscreen, against the real vexo-service: what a
// user sees after start-up and what lands on disk after closing.
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/log.h"
#include "favorites/favorites_room.h"
#include "favorites/search_window.h"
#include "justin/justin_list_room.h"
#include "main/vexo_main.h"
#include "player/player_room.h"
#include "promo/promo_room.h"
#include "ui/channel_list_view.h"
#include "veetle/veetle_list_room.h"
#include "veetle/veetle_player_room.h"
#include "window/desktop_room.h"
#include "window/recent_room.h"
#include "window_controls.h"

#include "service_process.h"
#include "test_env.h"
#include "web_eval.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gives the text of each element with this tag in document order. Callers pair the lists by index,
// so an empty element matters: it yields an empty string and keeps its place.
QStringList texts(const QDomDocument &doc, const QString &tag) {
    QStringList out;
    const QDomNodeList nodes = doc.elementsByTagName(tag);
    for (int i = 0; i < nodes.count(); ++i)
        out << nodes.at(i).toElement().text();
    return out;
}

// What the list should show, worked out independently of the player's own
// parser: pages read with a DOM, the usable streams kept, while pages come
// back full and the count is within the maximum.
QStringList expectedLines(const QString &listUrl, const QString &siteBase, int maximum,
                          int *pages) {
    // An empty result doubles as the failure signal: a bad status or unreadable XML on a page
    // drops the lines gathered so far, and the caller asserts that the list is not empty.
    QStringList lines;
    *pages = 0;
    // The offset walks 0, 100, 200 and so on. The loop has no end condition of its own; it leaves
    // through the failed read or the short-page and maximum check at the bottom.
    for (int offset = 0;; offset += 100) {
        // Counted before the request, so the last, partly filled page is included. The start-up
        // test compares this number with the requests that the player made.
        ++*pages;
        const svctest::HttpResult r =
            svctest::httpGet(listUrl + "&offset=" + QString::number(offset));
        QDomDocument doc;
        if (r.status != 200 || !doc.setContent(r.body))
            return {};
        const QStringList status = texts(doc, "status");
        const QStringList embed = texts(doc, "embed_enabled");
        // One status stands for one stream, while embed_enabled is read at twice the index: stream
        // 3 takes element 6. An index past the end gives an empty string from value(), which is
        // not TRUE, so that stream is skipped.
        for (int i = 0; i < status.size(); ++i) {
            if (embed.value(2 * i).toUpper() != "TRUE" || status[i].isEmpty())
                continue;
            // The cut to 120 characters comes before the address is shortened, so a site address
            // split by that limit no longer matches and stays as it is.
            QString title = status[i].trimmed().left(120);
            const QString bare = siteBase.mid(siteBase.indexOf("://") + 3);
            if (title.contains(siteBase))
                title = title.replace(siteBase, bare).left(120);
            lines << title;
        }
        // The maximum is checked per page, after its lines are added, so the result may exceed it
        // and is not cut back. Exactly the maximum is not enough to stop: with 100 kept of a full
        // page and a maximum of 100, another page is read.
        if (status.size() < 100 || lines.size() > maximum)
            return lines;
    }
}

// A program folder pointed at the running service, with these settings.
AddressTable prepareHome(const svctest::ServiceProcess &service, const testenv::TempHome &home,
                         const QByteArray &settings) {
    // The service's address file goes into the program folder first, and the table is then loaded
    // from that copy, so the test's own requests and the window use the same addresses.
    QFile::copy(service.addressesFile(), home.file("Addresses.ini"));
    // The settings are pasted in as raw XML between the Settings tags. Callers pass complete
    // elements, each with its own line end.
    home.write("VexoPlayer.xml",
               "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
               "  <Settings>\r\n" +
                   settings + "  </Settings>\r\n</Configuration>\r\n");
    AddressTable addresses;
    QStringList problems;
    addresses.loadFile(home.file("Addresses.ini"), &problems);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns the table.
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    return addresses;
}

} // namespace

TEST(PlayerWithService, StartupLoadsTheSavedCategoryAndClosingKeepsTheSettings) {
    svctest::ServiceProcess service;
    QString error;
    ASSERT_TRUE(service.start({}, &error)) << error;
    testenv::TempHome home;
    const AddressTable addresses = prepareHome(service, home,
                                               "    <LogFile>TRUE</LogFile>\r\n"
                                               "    <CategoryIndex>1</CategoryIndex>\r\n"
                                               "    <LanguageIndex>0</LanguageIndex>\r\n"
                                               "    <ChannelLoadMode2>0</ChannelLoadMode2>\r\n");
    ResetLogForNewRun();

    const QString listUrl =
        addresses.JustinApiBase() + "/api/stream/list.xml?category=sports&language=en&limit=100";
    int pages = 0;
    const QStringList expected =
        expectedLines(listUrl, addresses.JustinSiteBase(), 50 + 50, &pages);
    ASSERT_FALSE(expected.isEmpty());

    // The list's width as the window had it: the default, or more where the
    // captions need it.
    int listWidth = 0;
    {
        ConfigStore config(home.file("VexoPlayer.xml"));
        TVexo_Main window(config, addresses);
        window.show();
        // Timer_play starts the first download 500 ms after showing.
        ASSERT_TRUE(testenv::waitUntil(
            [&] {
                return !control<QTimer>(window, "Timer_play")->isActive() &&
                       !window.justinList().loading();
            },
            30000));
        QStringList shown;
        for (int i = 0; i < control<QListWidget>(window, "chlist")->count(); ++i)
            shown << control<QListWidget>(window, "chlist")->item(i)->text();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(control<QListWidget>(window, "chlist")->currentRow(), 0);
        EXPECT_EQ(window.state().JustinChannels.size(), expected.size());
        // (The preview category is the last list's: the Veetle list loads
        // at the same time, so it may be either.)
        EXPECT_EQ(control<QComboBox>(window, "ComboBox1")->currentText(), "Sports Channels");
        listWidth = control<QFrame>(window, "Panel3")->width();
        window.close();
    }
    SetLogEnabled(false);

    ConfigStore saved(home.file("VexoPlayer.xml"));
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::CategoryIndex, -5), 1);
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::LanguageIndex, -5), 0);
    EXPECT_FALSE(saved.ReadBoolean(ConfigKeys::Size, true));
    EXPECT_GE(listWidth, 190);
    EXPECT_EQ(saved.ReadInteger(ConfigKeys::ChannelListWidth, 0), listWidth);

    const QByteArray log = home.read("VexoPlayer.log");
    EXPECT_TRUE(log.contains("--- Tamsel Vexo Player - version 4.30 ---"));
    EXPECT_TRUE(log.contains(": Inf - Vexo List Download start\r\n"));
    EXPECT_TRUE(
        log.contains(": Inf - Vexo Channels found: " + QByteArray::number(expected.size())));
    EXPECT_FALSE(log.contains("Err - "));

    // The service saw the player's catalogue requests with its headers (the
    // test's own reads above carry Qt's user agent).
    int playerRequests = 0;
    for (const QString &line : service.logLines())
        if (line.contains("/api/stream/list.xml?category=sports&language=en&limit=100&offset=") &&
            line.contains("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)")) {
            ++playerRequests;
            EXPECT_TRUE(line.contains("deflate, gzip, identity")) << line;
        }
    EXPECT_EQ(playerRequests, pages);
}

TEST(PlayerWithService, ATopChannelsTilePlaysItsChannelWithChatAndStopEndsIt) {
    svctest::ServiceProcess service;
    QString error;
    ASSERT_TRUE(service.start({}, &error)) << error;
    testenv::TempHome home;
    const AddressTable addresses =
        prepareHome(service, home,
                    "    <LogFile>TRUE</LogFile>\r\n"
                    "    <ShowChat>TRUE</ShowChat>\r\n    <FacebookClick>TRUE</FacebookClick>\r\n");
    ResetLogForNewRun();

    ConfigStore config(home.file("VexoPlayer.xml"));
    TVexo_Main window(config, addresses);
    window.show();
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            return !control<QTimer>(window, "Timer_play")->isActive() &&
                   !window.justinList().loading();
        },
        30000));
    ASSERT_GE(window.state().JustinChannels.size(), 3);
    // The Veetle list loads too and, with nothing playing, opens its preview
    // (each list's load asks for it once).
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            return !window.veetleList().busy() &&
                   control<ChannelListView>(window, "chlist_veetle")->count() > 0 &&
                   control<QWebEngineView>(window, "WebBrowser1")
                       ->url()
                       .toString()
                       .contains("/vexo_preview3.php") &&
                   !control<QWebEngineView>(window, "WebBrowser1")->page()->isLoading();
        },
        30000));
    const QString name = window.state().JustinChannels.at(2).Name();
    const QString line = control<QListWidget>(window, "chlist")->item(2)->text();

    // The service's own preview page, as the Top Channels button will ask
    // for it; its first tile links "vexo://" + the name.
    const QString preview = addresses.ServiceBase() +
                            "/vexo_preview2.php?type=3&e1=" + QUrl::toPercentEncoding(name) +
                            "&e2=x&e3=y&categ=Entertainment&d1=" + QUrl::toPercentEncoding(line);
    bool previewLoaded = false;
    QObject::connect(
        control<QWebEngineView>(window, "WebBrowser1")->page(), &QWebEnginePage::loadingChanged,
        &window, [&](const QWebEngineLoadingInfo &info) {
            previewLoaded =
                previewLoaded || (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus &&
                                  info.url().toString().contains("/vexo_preview2.php"));
        });
    control<QWebEngineView>(window, "WebBrowser1")->setUrl(QUrl(preview));
    ASSERT_TRUE(testenv::waitUntil([&] { return previewLoaded; }, 20000));
    control<QWebEngineView>(window, "WebBrowser1")
        ->page()
        ->runJavaScript("document.querySelector('a').click();");
    ASSERT_TRUE(testenv::waitUntil([&] { return window.state().CurrentChannel == name; }, 20000));
    EXPECT_EQ(control<QListWidget>(window, "chlist")->currentRow(), 2);
    EXPECT_EQ(window.windowTitle(),
              "Tamsel Vexo Player - Watching \"" + line + "\" broadcasted by " + name);

    // The embed page at the view's size, and the chat beside it.
    const QString embed = QStringLiteral("/tv_vexo.php?h=%1&w=%2&name=%3")
                              .arg(control<QWebEngineView>(window, "WebBrowser1")->height())
                              .arg(control<QWebEngineView>(window, "WebBrowser1")->width())
                              .arg(QString::fromLatin1(QUrl::toPercentEncoding(name)));
    auto served = [&](const QString &part) {
        for (const QString &l : service.logLines())
            if (l.contains(part))
                return true;
        return false;
    };
    EXPECT_TRUE(testenv::waitUntil([&] { return served(embed); }, 20000)) << embed.toStdString();
    EXPECT_TRUE(testenv::waitUntil([&] { return served("/chat/embed?channel=" + name); }, 20000));
    EXPECT_TRUE(home.read("VexoPlayer.log").contains("true vexo://"));

    window.player().stop();
    EXPECT_TRUE(testenv::waitUntil([&] { return served("/blank.html"); }, 20000));
    EXPECT_EQ(window.windowTitle(), "Tamsel Vexo Player");
    EXPECT_TRUE(
        testenv::waitUntil([&] { return control<QFrame>(window, "Panel6")->isHidden(); }, 5000))
        << control<QTimer>(window, "load_panel")->isActive() << " "
        << control<QTimer>(window, "load_panel")->interval() << " "
        << control<QWebEngineView>(window, "WebBrowser1")->url().toString().toStdString() << " "
        << home.read("VexoPlayer.log").constData();
    window.close();
    SetLogEnabled(false);
}

TEST(PlayerWithService, TheVeetleListAppearsAtStartUpAndItsViewPageIsCleanedUp) {
    svctest::ServiceProcess service;
    QString error;
    ASSERT_TRUE(service.start({}, &error)) << error;
    testenv::TempHome home;
    const AddressTable addresses =
        prepareHome(service, home, "    <FacebookClick>TRUE</FacebookClick>\r\n");

    // An independent reading of the listing: Qt's JSON reader on the array
    // (the script text after it cut off where the reader stops), category
    // "Movies" ("10"), every entry (HD on), by popularity then views.
    const svctest::HttpResult listing =
        svctest::httpGet(addresses.VeetleSiteBase() + "/channel-listing-cross-site.js");
    ASSERT_EQ(listing.status, 200);
    QJsonParseError parseError;
    QJsonDocument doc = QJsonDocument::fromJson(listing.body, &parseError);
    if (doc.isNull())
        doc = QJsonDocument::fromJson(listing.body.left(parseError.offset));
    ASSERT_TRUE(doc.isArray());
    struct Expected {
        qint64 popularity, views;
        QString title;
    };
    QList<Expected> expected;
    for (const QJsonValue &e : doc.array()) {
        const QJsonObject o = e.toObject();
        const QJsonValue category = o.value("categoryId");
        const QString code =
            category.isString() ? category.toString() : QString::number(category.toInteger());
        if (code != "10")
            continue;
        expected.append({o.value("popularityIndex").toInteger(),
                         o.value("numberOfViews").toInteger(),
                         o.value("title").toString().left(100)});
    }
    std::stable_sort(expected.begin(), expected.end(), [](const Expected &a, const Expected &b) {
        return a.popularity != b.popularity ? a.popularity > b.popularity : a.views > b.views;
    });
    ASSERT_FALSE(expected.isEmpty());

    ConfigStore config(home.file("VexoPlayer.xml"));
    TVexo_Main window(config, addresses);
    window.show();
    ASSERT_TRUE(testenv::waitUntil(
        [&] { return control<ChannelListView>(window, "chlist_veetle")->count() > 0; }, 30000));
    ASSERT_EQ(control<ChannelListView>(window, "chlist_veetle")->count(), expected.size());
    QStringList shown, wanted;
    for (int i = 0; i < expected.size(); ++i) {
        const VeetleChannel &c = window.state().VeetleChannels.at(i);
        // Equal keys may come in either order; the keys' sequence may not.
        EXPECT_EQ(c.popularityIndex, expected[i].popularity) << i;
        EXPECT_EQ(c.numberOfViews, expected[i].views) << i;
        shown << control<ChannelListView>(window, "chlist_veetle")->lineText(i);
        wanted << expected[i].title;
    }
    shown.sort();
    wanted.sort();
    EXPECT_EQ(shown, wanted);
    EXPECT_EQ(control<ChannelListView>(window, "chlist_veetle")->currentRow(), 0);

    // Play the first line: the service's view page, cleaned down to its player.
    int cleanUps = 0;
    QObject::connect(&window.veetlePlayer(), &VeetlePlayerRoom::viewPageCleaned, &window,
                     [&] { ++cleanUps; });
    window.veetlePlayer().playSelectedLine();
    const QString id = window.state().VeetleChannels.at(0).channelId;
    EXPECT_EQ(window.state().CurrentChannel, id);
    // The page has its player as it loads: cleaned up at once, and the cover
    // goes with its picture.
    ASSERT_TRUE(testenv::waitUntil([&] { return cleanUps == 1; }, 20000));
    EXPECT_TRUE(
        testenv::waitUntil([&] { return control<QFrame>(window, "Panel6")->isHidden(); }, 10000));
    const int W = control<QFrame>(window, "display_panel")->width(),
              H = control<QFrame>(window, "display_panel")->height();
    const QString wantedStyles =
        QStringLiteral("none,none,none,none|%1px,%2px,%3px").arg(W).arg(W).arg(H - 55);
    QString styles;
    EXPECT_TRUE(testenv::waitUntil(
        [&] {
            styles = testenv::evaluate(
                         control<QWebEngineView>(window, "WebBrowser1")->page(),
                         "['expand','header','channelPanel','footer'].map(function (id) {"
                         "  return document.getElementById(id).style.display; }).join(',') + '|' +"
                         "document.getElementById('playerChrome').style.width + ',' +"
                         "document.getElementById('plugin').style.width + ',' +"
                         "document.getElementById('plugin').style.height")
                         .toString();
            return styles == wantedStyles;
        },
        10000))
        << styles.toStdString() << " vs " << wantedStyles.toStdString();
    // The splash command made the page's own player leave its splash state.
    EXPECT_TRUE(testenv::waitUntil([&] {
        return testenv::evaluate(control<QWebEngineView>(window, "WebBrowser1")->page(),
                                 "VEETLE.Bootstrap.instance().stateMachine.state")
                   .toString() == "PLAYING";
    }));
    EXPECT_FALSE(control<QTimer>(window, "timer_veetle")->isActive());
    window.close();
}

TEST(PlayerWithService, TheStartShowsTheVeetleTopChannelsWhoseTilesAndPagingWork) {
    svctest::ServiceProcess service;
    QString error;
    ASSERT_TRUE(service.start({}, &error)) << error;
    testenv::TempHome home;
    const AddressTable addresses =
        prepareHome(service, home,
                    "    <FacebookClick>TRUE</FacebookClick>\r\n"
                    "    <CategoryIndexVeetle>11</CategoryIndexVeetle>\r\n");
    ConfigStore config(home.file("VexoPlayer.xml"));
    TVexo_Main window(config, addresses);
    window.show();
    auto showing = [&](const QString &part) {
        return control<QWebEngineView>(window, "WebBrowser1")->url().toString().contains(part) &&
               !control<QWebEngineView>(window, "WebBrowser1")->page()->isLoading();
    };
    // Nothing plays: the loaded lists open the Veetle preview, page 1 (both
    // loads ask for it, the Justin.tv one through the Veetle tab showing).
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            return !control<QTimer>(window, "Timer_play")->isActive() &&
                   !window.justinList().loading() && !window.veetleList().busy() &&
                   control<ChannelListView>(window, "chlist_veetle")->count() > 0 &&
                   showing("/vexo_preview3.php?type=9&p=0&n=2");
        },
        30000))
        << control<QWebEngineView>(window, "WebBrowser1")->url().toString().toStdString();
    EXPECT_EQ(window.windowTitle(), "Tamsel Vexo Player - Veetle Top Channels");
    // Each list's load may open that page once more; from here on the test
    // opens it itself and waits for that load before clicking. A page counts
    // as shown only once its load has succeeded: right after a navigation is
    // asked for, the view already reports the new address while the old
    // document still takes the clicks.
    QStringList loaded;
    QObject::connect(control<QWebEngineView>(window, "WebBrowser1")->page(),
                     &QWebEnginePage::loadingChanged, &window,
                     [&](const QWebEngineLoadingInfo &info) {
                         if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
                             loaded << info.url().toString();
                     });
    auto loadedPage = [&](const QString &part) {
        return !loaded.isEmpty() && loaded.last().contains(part) &&
               control<QWebEngineView>(window, "WebBrowser1")->url().toString().contains(part);
    };
    window.promo().showVeetleTopChannels();
    ASSERT_TRUE(
        testenv::waitUntil([&] { return loadedPage("/vexo_preview3.php?type=9&p=0"); }, 20000));
    // The preview's "next" link opens page 2.
    testenv::evaluate(control<QWebEngineView>(window, "WebBrowser1")->page(),
                      "Array.from(document.querySelectorAll('a')).filter(function (a) {"
                      "  return a.getAttribute('href') === 'pagev://2'; })[0].click();");
    ASSERT_TRUE(
        testenv::waitUntil([&] { return loadedPage("/vexo_preview3.php?type=9&p=1"); }, 20000))
        << control<QWebEngineView>(window, "WebBrowser1")->url().toString().toStdString();
    EXPECT_EQ(control<ChannelListView>(window, "chlist_veetle")->currentRow(), 8);
    // A tile plays its channel; the advertisement strip shows on the cover.
    const QString id = window.state().VeetleChannels.at(8).channelId;
    testenv::evaluate(control<QWebEngineView>(window, "WebBrowser1")->page(),
                      "document.querySelector('a').click();");
    ASSERT_TRUE(testenv::waitUntil([&] { return window.state().CurrentChannel == id; }, 20000));
    EXPECT_TRUE(
        testenv::waitUntil([&] { return showing("/index.php/channel/view#" + id); }, 20000));
    EXPECT_TRUE(
        control<QWebEngineView>(window, "AdBrowser")->url().toString().contains("/vexo_ad"));
    EXPECT_TRUE(
        testenv::waitUntil([&] { return !control<QFrame>(window, "AdPanel")->isHidden(); }, 20000));
    window.close();
}

TEST(PlayerWithService, SearchPlayAddThenFindAndRemoveItInTheFavorites) {
    svctest::ServiceProcess service;
    QString error;
    ASSERT_TRUE(service.start({}, &error)) << error;
    testenv::TempHome home;
    const AddressTable addresses = prepareHome(service, home, "    <LogFile>TRUE</LogFile>\r\n");
    ResetLogForNewRun();

    // A channel the service will find by its name, read independently.
    const svctest::HttpResult page =
        svctest::httpGet(addresses.JustinApiBase() + "/api/stream/list.xml?limit=100");
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(page.body));
    const QStringList logins = texts(doc, "login");
    const QStringList embed = texts(doc, "embed_enabled");
    const QStringList status = texts(doc, "status");
    const QStringList categories = texts(doc, "category_title");
    int pick = -1;
    for (int i = 0; i < logins.size() && pick < 0; ++i)
        if (embed.value(2 * i).toUpper() == "TRUE" && !status[i].trimmed().isEmpty())
            pick = i;
    ASSERT_GE(pick, 0);
    const QString login = logins[pick];
    const QString title = status[pick].trimmed().left(120);

    ConfigStore config(home.file("VexoPlayer.xml"));
    TVexo_Main window(config, addresses);
    window.show();
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            return !control<QTimer>(window, "Timer_play")->isActive() &&
                   !window.justinList().loading();
        },
        30000));
    ASSERT_TRUE(testenv::waitUntil([&] { return !window.veetleList().busy(); }, 30000));

    int row = -1;
    QString found;
    window.favorites().setDialogObserver([&](QDialog *dialog) {
        auto *s = qobject_cast<Tsearch_form *>(dialog);
        ASSERT_NE(s, nullptr);
        s->setMessage([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        QTimer::singleShot(0, s, [&, s] {
            s->searchText->setText(login);
            s->searchButton->click();
            found = s->statusLine->text();
            for (int r = 0; r < s->resultGrid->rowCount(); ++r)
                if (s->resultGrid->item(r, 1)->text() == login)
                    row = r;
            if (row >= 0) {
                s->resultGrid->setCurrentCell(row, 0);
                s->playEntry->trigger();
                s->addToFavoritesEntry->trigger();
            }
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(s->resultGrid, &escape);
        });
    });
    control<QAction>(window, "Search1")->trigger();
    ASSERT_GE(row, 0) << found.toStdString();
    EXPECT_TRUE(found.endsWith(" channels have been found.")) << found.toStdString();
    EXPECT_FALSE(QFile::exists(home.file("search.xml")));

    // Playing: the embed page at the view's size and the caption.
    EXPECT_EQ(window.state().CurrentChannel, login);
    const QString embedPath = QStringLiteral("/tv_vexo.php?h=%1&w=%2&name=%3")
                                  .arg(control<QWebEngineView>(window, "WebBrowser1")->height())
                                  .arg(control<QWebEngineView>(window, "WebBrowser1")->width())
                                  .arg(QString::fromLatin1(QUrl::toPercentEncoding(login)));
    EXPECT_TRUE(testenv::waitUntil([&] {
        for (const QString &l : service.logLines())
            if (l.contains(embedPath))
                return true;
        return false;
    }));
    EXPECT_EQ(window.windowTitle(),
              "Tamsel Vexo Player - Watching \"" + title + "\" broadcasted by " + login);

    // The favorites view shows it; removing it empties the view.
    window.favorites().showFavorites();
    ASSERT_EQ(window.state().JustinChannels.size(), 1);
    EXPECT_EQ(window.state().JustinChannels.first().Name(), login);
    EXPECT_EQ(control<QListWidget>(window, "chlist")->item(0)->text(), title);
    EXPECT_EQ(window.fav_inifile.ReadString(login, "Category", ""),
              categories.value(pick).left(40));
    control<QListWidget>(window, "chlist")->setCurrentRow(0);
    control<QAction>(window, "RemovefromFavorites1")->trigger();
    EXPECT_EQ(control<QListWidget>(window, "chlist")->count(), 0);
    QStringList sections;
    window.fav_inifile.ReadSections(sections);
    EXPECT_TRUE(sections.isEmpty());
    window.close();
    SetLogEnabled(false);
    EXPECT_FALSE(home.read("VexoPlayer.log").contains("Err - "));
}

TEST(PlayerWithService, AStartThatResumesPlaysTheLastChannelAndNoPreviewBeforeIt) {
    svctest::ServiceProcess service;
    QString error;
    ASSERT_TRUE(service.start({}, &error)) << error;
    testenv::TempHome home;
    const AddressTable addresses =
        prepareHome(service, home,
                    "    <ResumeLastChannel>TRUE</ResumeLastChannel>\r\n"
                    "    <Recent1><Service>Justin.tv</Service><Channel>resumedcam</Channel>"
                    "<Title>Resumed cam</Title></Recent1>\r\n");
    ConfigStore config(home.file("VexoPlayer.xml"));
    TVexo_Main window(config, addresses);
    int previews = 0;
    QObject::connect(&window.promo(), &PromoRoom::playerViewTaken, &window, [&] { ++previews; });
    QStringList started;
    QObject::connect(&window.player(), &PlayerRoom::justinChannelStarted, &window,
                     [&](const QString &name) { started << name; });
    window.show();
    // As the process entry does for a start without a link.
    ASSERT_EQ(window.recent().resumeLink(), "vexo://resumedcam");
    EXPECT_TRUE(window.desktop().resume(window.recent().resumeLink()));
    ASSERT_TRUE(testenv::waitUntil([&] { return !started.isEmpty(); }, 30000));
    EXPECT_EQ(started, QStringList{"resumedcam"});
    // Both lists were in before it, and neither opened its preview.
    EXPECT_GT(window.state().JustinChannels.size(), 1);
    EXPECT_GT(window.state().VeetleChannels.size(), 1);
    EXPECT_EQ(previews, 0);
    auto *view = control<QWebEngineView>(window, "WebBrowser1");
    EXPECT_TRUE(testenv::waitUntil(
        [&] { return view->url().toString().contains("name=resumedcam"); }, 20000));
    window.close();
}
