// The search window against a loopback stand-in of the search interface:
// the request, the grid, the status line, sorting, playing and adding.
#include "favorites/favorites_room.h"
#include "favorites_fixture.h"

#include "components/korvel_inictrl.h"
#include "favorites/search_window.h"

#include "loopback_http_server.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

const QString kSourceDir = QStringLiteral(VEXO_SOURCE_DIR);

// `embed` and `language` go into the stream element, while searchReply writes true and en into the
// channel inside it. A result with false outside and true inside thus shows which of the two the
// window goes by.
struct Result {
    QByteArray login, status, embed, language, category;
};

// Values go in unescaped, so they must hold no markup characters. An empty list gives a streams
// element with nothing in it: well-formed XML, and so a search without results rather than a
// failed one.
QByteArray searchReply(const QList<Result> &results) {
    QByteArray body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<streams>";
    for (const Result &r : results)
        body += "<stream><embed_enabled>" + r.embed + "</embed_enabled><language>" + r.language +
                "</language><channel><embed_enabled>true</embed_enabled><language>en</language>"
                "<login>" +
                r.login + "</login><status>" + r.status + "</status><category_title>" + r.category +
                "</category_title></channel></stream>";
    return body + "</streams>";
}

// The main window and a search window beside it, the stand-in answering
// with `reply` until told otherwise.
struct SearchFixture {
    // The order matters. api comes first because p takes its address, and s comes after p because
    // it is a child of p's window and must be destroyed before it; otherwise the window would
    // delete s and the unique_ptr would do so again.
    loopback::Server api;
    FavoritesFixture p;
    std::unique_ptr<Tsearch_form> s;
    QStringList messages;
    QList<QPair<QString, QString>> played;

    explicit SearchFixture(const QByteArray &favorites = "", const QByteArray &config = {})
        : p(favorites, api.url("")) {
        if (!config.isEmpty()) {
            // A second window on the same folder with these settings.
            p.f.closeAndRelease();
            QDir(p.f.home.path()).mkpath("Languages");
            QFile::copy(kSourceDir + "/data/Languages/German.lng",
                        p.f.home.file("Languages/German.lng"));
            p.f.writeConfig("    <LogFile>TRUE</LogFile>\r\n" + config);
            p.f.createAndShow();
            p.w().favorites().setMessage([this](const QString &m) { messages << m; });
            control<QTimer>(p.w(), "Timer_play")->stop();
            control<QTimer>(p.w(), "timer_veetle_load")->stop();
        }
        s = std::make_unique<Tsearch_form>(p.w().fav_inifile, p.w().state(), p.w().addresses(),
                                           p.f.window.get());
        s->setMessage([this](const QString &m) { messages << m; });
        QObject::connect(s.get(), &Tsearch_form::playRequested, p.f.window.get(),
                         [this](const QString &name, const QString &title) {
                             played << qMakePair(name, title);
                         });
        s->show();
    }
    ~SearchFixture() { s.reset(); }
    void answer(const QByteArray &xml) { api.reply(loopback::simple(200, "OK", xml)); }
    void search(const QString &text) {
        s->searchText->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(s->searchText, &enter);
    }
    QStringList column(int c) const {
        QStringList out;
        for (int r = 0; r < s->resultGrid->rowCount(); ++r)
            out << (s->resultGrid->item(r, c) ? s->resultGrid->item(r, c)->text() : QString());
        return out;
    }
    void clickHeader(int c) {
        QHeaderView *h = s->resultGrid->horizontalHeader();
        const QPoint at(h->sectionViewportPosition(c) + 5, h->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, h->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(h->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, h->viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(h->viewport(), &release);
    }
    bool replyFileLeft() const { return QFile::exists(p.f.home.file("search.xml")); }
};

// Four results, of which the grid shows three. Between them they bring blanks around a title,
// "true" in three spellings, a language with a region, an unknown language and a letter outside
// ASCII.
const QList<Result> kThree = {
    {"alpha", " Alpha live ", "true", "de", "Gaming"},
    {"bravo", "bravo show", "TRUE", "pt-br", "Music"},
    {"hidden", "Not embeddable", "false", "fr", "Gaming"},
    {"charlie", QByteArray("Caf\xc3\xa9 talk"), "True", "xx", "Social"},
};

} // namespace

TEST(SearchWindow, TheWindowAsItOpens) {
    SearchFixture t;
    Tsearch_form &s = *t.s;
    EXPECT_EQ(s.windowTitle(), "Tamsel Vexo Player - Search channels...");
    EXPECT_EQ(s.size(), QSize(687, 419));
    EXPECT_EQ(s.minimumSize(), QSize(300, 190));
    EXPECT_TRUE(s.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(s.focusWidget(), s.searchText);
    EXPECT_EQ(s.resultGrid->columnCount(), 5);
    const int widths[] = {297, 126, 109, 88};
    const char *headers[] = {"Channel Name", "Broadcaster", "Category", "Language"};
    // As designed, or as wide as the caption and its sort arrow need.
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(s.resultGrid->columnWidth(c),
                  std::max(widths[c], s.resultGrid->horizontalHeader()->sectionSizeHint(c)));
        EXPECT_EQ(s.resultGrid->horizontalHeaderItem(c)->text(), headers[c]);
    }
    EXPECT_TRUE(s.resultGrid->isColumnHidden(4));
    EXPECT_EQ(s.resultGrid->rowCount(), 1);
    EXPECT_EQ(s.resultGrid->verticalHeader()->defaultSectionSize(), 20);
    EXPECT_EQ(s.resultGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(s.resultGrid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(s.http.userAgent(), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)");
    EXPECT_EQ(s.http.readTimeout(), 10000);
    // Escape anywhere closes it.
    s.resultGrid->setFocus();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(s.resultGrid->viewport(), &escape);
    EXPECT_FALSE(s.isVisible());
}

TEST(SearchWindow, ASearchAsksForTheTypedTextAndFillsTheGrid) {
    SearchFixture t;
    t.answer(searchReply(kThree));
    ResetLogForNewRun();
    t.search(QString::fromUtf8(" a/b?c#d é "));
    ASSERT_EQ(t.api.requests().size(), 1);
    const loopback::Request &r = t.api.requests().first();
    EXPECT_EQ(r.requestLine,
              "GET /api/stream/search/%20a%2Fb%3Fc%23d%20%C3%A9%20.xml?limit=100 HTTP/1.1");
    EXPECT_EQ(r.header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)");
    EXPECT_EQ(r.header("Cache-Control"), "no-cache");
    EXPECT_EQ(r.header("Pragma"), "no-cache");

    EXPECT_EQ(t.column(0),
              (QStringList{"Alpha live", "bravo show", QString::fromUtf8("Café talk")}));
    EXPECT_EQ(t.column(1), (QStringList{"alpha", "bravo", "charlie"}));
    EXPECT_EQ(t.column(2), (QStringList{"Gaming", "Music", "Social"}));
    EXPECT_EQ(t.column(3), (QStringList{"German", "Portuguese", "English"}));
    EXPECT_EQ(t.column(4), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(t.s->statusLine->text(), "3 channels have been found.");
    EXPECT_EQ(t.s->focusWidget(), t.s->resultGrid);
    EXPECT_FALSE(t.replyFileLeft());
    const QStringList log = t.p.logLines();
    const qsizetype start = log.indexOf("Inf - Download start");
    ASSERT_GE(start, 0);
    EXPECT_EQ(log.mid(start, 12),
              (QStringList{"Inf - Download start", "Inf - Download done", "XML 1", "XML 2",
                           "1Load streams...", "2Load streams...", "3Load streams...",
                           "4Load streams...", "List free...", "List free done.", "4 4 8 8 4",
                           "0/3  Alpha live  alpha de Gaming"}));

    // Blank texts send nothing and change nothing.
    t.search("   ");
    t.search("");
    EXPECT_EQ(t.api.requests().size(), 1);
    EXPECT_EQ(t.column(1), (QStringList{"alpha", "bravo", "charlie"}));
}

TEST(SearchWindow, OneResultNoResultAndAFailedSearch) {
    SearchFixture t;
    t.answer(searchReply({kThree.first()}));
    t.search("alpha");
    EXPECT_EQ(t.s->statusLine->text(), "1 channels have been found.");
    EXPECT_EQ(t.s->focusWidget(), t.s->searchText);

    // Failures keep what was found and say so; the reply file goes. A reply
    // that is all there but one byte is no more XML than a page that never
    // was.
    const QByteArray notXml = "<html><body>Service Unavailable";
    const QByteArray byteAfterRoot = searchReply({kThree[1]}) + "\xC3";
    const QString utf16 = QString::fromUtf8(searchReply({kThree[1]})).replace("UTF-8", "UTF-16");
    const QByteArray halfCharacter =
        QByteArray("\xFF\xFE", 2) +
        QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2) + "\n";
    for (const loopback::Reply &reply :
         {loopback::simple(503, "Service Unavailable", "busy"), loopback::simple(200, "OK", notXml),
          loopback::simple(200, "OK", byteAfterRoot), loopback::simple(200, "OK", halfCharacter)}) {
        t.api.reply(reply);
        ResetLogForNewRun();
        t.search("again");
        EXPECT_EQ(t.column(1), QStringList{"alpha"});
        EXPECT_EQ(t.s->results.size(), 1);
        EXPECT_EQ(t.s->statusLine->text(),
                  "The search failed; the results of the previous search are shown.");
        EXPECT_FALSE(t.replyFileLeft());
    }
    // Only the refused download is an error; the page that is not XML
    // stops after the lines it reached.
    EXPECT_FALSE(t.p.f.home.read("VexoPlayer.log").contains("Err - "));
    EXPECT_TRUE(t.p.f.home.read("VexoPlayer.log").contains("XML 1"));
    EXPECT_FALSE(t.p.f.home.read("VexoPlayer.log").contains("XML 2"));

    t.answer(searchReply({}));
    t.search("nothing");
    EXPECT_EQ(t.s->statusLine->text(), "No channel was found with the specified name.");
    EXPECT_EQ(t.s->resultGrid->rowCount(), 1);
    EXPECT_EQ(t.column(1), QStringList{""});
    // Play and Add on the empty row do nothing.
    t.s->resultGrid->setCurrentCell(0, 0);
    t.s->playSelected();
    t.s->addSelectedToFavorites();
    EXPECT_TRUE(t.played.isEmpty());
    EXPECT_TRUE(t.p.f.home.read("Favorites.vexo").isEmpty());
}

TEST(SearchWindow, AnUnreachableServiceIsADownloadError) {
    FavoritesFixture p;
    Tsearch_form s(p.w().fav_inifile, p.w().state(), p.w().addresses(), p.f.window.get());
    s.show();
    ResetLogForNewRun();
    s.searchText->setText("x");
    s.search();
    EXPECT_EQ(s.statusLine->text(), "The search failed.");
    const QStringList log = p.logLines();
    EXPECT_EQ(log.mid(log.indexOf("Inf - Download start")),
              (QStringList{"Inf - Download start", "Err - Download file error."}));
    EXPECT_FALSE(QFile::exists(p.f.home.file("search.xml")));
}

TEST(SearchWindow, HeaderClicksSortWholeRows) {
    SearchFixture t;
    t.answer(searchReply({
        {"b2", "eclair", "true", "de", "Music"},
        {"b1", "Zebra", "true", "en", "gaming"},
        {"b3",
         QByteArray("\xc3\x89"
                    "clair"),
         "true", "fr", "Gaming"},
        {"b0", "apple", "true", "de", "Music"},
    }));
    t.search("x");
    auto rows = [&] {
        QStringList out;
        for (int r = 0; r < t.s->resultGrid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << t.s->resultGrid->item(r, c)->text();
            out << cells.join('|');
        }
        return out;
    };
    QStringList before = rows();
    before.sort();
    QHeaderView *header = t.s->resultGrid->horizontalHeader();
    const auto arrow = [&] {
        return header->isSortIndicatorShown()
                   ? std::make_pair(header->sortIndicatorSection(), header->sortIndicatorOrder())
                   : std::make_pair(-1, Qt::AscendingOrder);
    };
    EXPECT_EQ(arrow().first, -1); // the reply's order: no arrow
    t.clickHeader(0);
    EXPECT_EQ(t.column(1), (QStringList{"b0", "b2", "b3", "b1"}));
    EXPECT_EQ(arrow(), std::make_pair(0, Qt::AscendingOrder));
    // A second click on the same column reverses the order, a third puts
    // it back.
    t.clickHeader(0);
    EXPECT_EQ(t.column(1), (QStringList{"b1", "b3", "b2", "b0"}));
    EXPECT_EQ(arrow(), std::make_pair(0, Qt::DescendingOrder));
    t.clickHeader(0);
    EXPECT_EQ(t.column(1), (QStringList{"b0", "b2", "b3", "b1"}));
    // Another column starts ascending.
    t.clickHeader(2);
    EXPECT_EQ(arrow(), std::make_pair(2, Qt::AscendingOrder));
    // Equal without case: the titles decide ("Éclair" before "Zebra").
    EXPECT_EQ(t.column(2), (QStringList{"Gaming", "gaming", "Music", "Music"}));
    EXPECT_EQ(t.column(1), (QStringList{"b3", "b1", "b0", "b2"}));
    t.clickHeader(3);
    EXPECT_EQ(t.column(3).first(), "English");
    // Whatever the order, every row still holds its own cells.
    QStringList after = rows();
    after.sort();
    EXPECT_EQ(after, before);
    // Play follows the row, not the place it had.
    t.s->resultGrid->setCurrentCell(0, 0);
    t.s->playSelected();
    ASSERT_EQ(t.played.size(), 1);
    EXPECT_EQ(t.played.first().first, t.column(1).first());
}

TEST(SearchWindow, PlayAndAddFromTheGrid) {
    SearchFixture t("[bravo]\nDescription=Bravo kept\n[Alpha]\nDescription=Old alpha\n");
    t.answer(searchReply(kThree));
    t.search("x");

    // Enter on the grid plays the selected row.
    t.s->resultGrid->setCurrentCell(1, 0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(t.s->resultGrid, &enter);
    EXPECT_EQ(t.played, (QList<QPair<QString, QString>>{{"bravo", "bravo show"}}));

    // "bravo" is a favorite under that very name; "alpha" only in other
    // letters, so it replaces that entry.
    t.s->addSelectedToFavorites();
    EXPECT_EQ(t.messages,
              QStringList{"The selected channel is already in Tamsel Vexo Player Favorites list."});
    t.s->resultGrid->setCurrentCell(0, 0);
    t.s->addToFavoritesEntry->trigger();
    t.s->resultGrid->setCurrentCell(2, 0);
    t.s->addSelectedToFavorites();
    EXPECT_EQ(t.messages.size(), 1);
    TKorvel_IniCtrl &fav = t.p.w().fav_inifile;
    QStringList sections;
    fav.ReadSections(sections);
    EXPECT_EQ(sections, (QStringList{"bravo", "Alpha", "charlie"}));
    EXPECT_EQ(fav.ReadString("alpha", "Description", ""), "Alpha live");
    EXPECT_EQ(fav.ReadString("alpha", "Category", ""), "Gaming");
    EXPECT_EQ(fav.ReadString("charlie", "Category", ""), "Social");

    // A favorites file that can't be written says so, and the log names the
    // favorite that was lost.
    QFile::remove(t.p.f.home.file("Favorites.vexo"));
    QDir(t.p.f.home.path()).mkdir("Favorites.vexo");
    ResetLogForNewRun();
    SetLogEnabled(true);
    t.s->resultGrid->setCurrentCell(1, 0);
    t.s->addSelectedToFavorites();
    SetLogEnabled(false);
    ASSERT_EQ(t.messages.size(), 2);
    EXPECT_TRUE(t.messages.last().startsWith("Unable to write to "))
        << t.messages.last().toStdString();
    const QByteArray lost = "Err - AddToFavorites failed for " +
                            t.s->resultGrid->item(1, 1)->text().toUtf8() + ": Unable to write to ";
    EXPECT_TRUE(t.p.f.home.read("VexoPlayer.log").contains(lost))
        << t.p.f.home.read("VexoPlayer.log").constData();
}

TEST(SearchWindow, APlayedResultFillsThePlayerViewAndTheCaption) {
    SearchFixture t;
    t.answer(searchReply(kThree));
    TVexo_Main &w = t.p.w();
    // Through the main window, as the menu opens it.
    const QString share = w.state().ShareText;
    w.favorites().setDialogObserver([&](QDialog *dialog) {
        auto *s = qobject_cast<Tsearch_form *>(dialog);
        ASSERT_NE(s, nullptr);
        s->setMessage([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        QTimer::singleShot(0, s, [s] {
            EXPECT_EQ(s->focusWidget(), s->searchText);
            s->searchText->setText("x");
            s->search();
            s->resultGrid->setCurrentCell(2, 0);
            emit s->resultGrid->cellDoubleClicked(2, 0);
            s->close();
        });
    });
    ResetLogForNewRun();
    control<QAction>(w, "Search1")->trigger();
    EXPECT_EQ(w.state().CurrentChannel, "charlie");
    EXPECT_EQ(control<QLabel>(w, "Label4")->text(), "charlie Chat");
    const QString url =
        control<QWebEngineView>(w, "WebBrowser1")->url().toString(QUrl::FullyEncoded);
    EXPECT_TRUE(url.endsWith(QStringLiteral("/tv_vexo.php?h=%1&w=%2&name=charlie")
                                 .arg(control<QWebEngineView>(w, "WebBrowser1")->height())
                                 .arg(control<QWebEngineView>(w, "WebBrowser1")->width())))
        << url.toStdString();
    EXPECT_EQ(w.state().ShareText, share);
    // The service is not there: the load fails, names the row's title and
    // the caption goes back.
    EXPECT_TRUE(testenv::waitUntil([&] {
        return t.p.f.home.read("VexoPlayer.log")
            .contains("Err - Failed to load channel:" + QString::fromUtf8("Café talk").toUtf8());
    }));
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player");
    EXPECT_EQ(control<QWebEngineView>(w, "WebBrowser1")->url().path(), "/tv_vexo.php");
    // "Stop" in the search window, while it keeps the main window out of
    // reach, stops the player as the main window's Stop does.
    QString stoppedAt;
    w.favorites().setDialogObserver([&](QDialog *dialog) {
        auto *s = qobject_cast<Tsearch_form *>(dialog);
        QTimer::singleShot(0, s, [&, s] {
            s->stopEntry->trigger();
            stoppedAt = control<QWebEngineView>(w, "WebBrowser1")->url().path();
            s->close();
        });
    });
    control<QAction>(w, "Search1")->trigger();
    EXPECT_EQ(stoppedAt, "/blank.html");
    w.favorites().setDialogObserver(nullptr);
}

TEST(SearchWindow, InGerman) {
    SearchFixture t("", "    <Language>German</Language>\r\n");
    t.answer(searchReply(kThree));
    t.s->close();
    t.s = std::make_unique<Tsearch_form>(t.p.w().fav_inifile, t.p.w().state(), t.p.w().addresses(),
                                         t.p.f.window.get());
    t.s->show();
    EXPECT_EQ(t.s->windowTitle(), QString::fromUtf8("Tamsel Vexo Player - Kanäle suchen..."));
    EXPECT_EQ(t.s->searchLabel->text(), "Justin.tv durchsuchen:");
    EXPECT_EQ(t.s->searchButton->text(), "Suchen");
    EXPECT_EQ(t.s->resultGrid->horizontalHeaderItem(0)->text(), "Kanalname");
    EXPECT_EQ(t.s->resultGrid->horizontalHeaderItem(1)->text(), "Sender");
    t.search("x");
    EXPECT_EQ(t.column(3), (QStringList{"Deutsch", "Portugiesisch", "Englisch"}));
    EXPECT_EQ(t.s->statusLine->text(), QString::fromUtf8("3 Kanäle wurden gefunden."));
}

TEST(SearchWindow, TheSystemProxyIsTakenBeforeEachSearch) {
    SearchFixture t;
    const QByteArray saved[] = {qgetenv("http_proxy"), qgetenv("HTTP_PROXY"), qgetenv("all_proxy"),
                                qgetenv("ALL_PROXY")};
    for (const char *name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
    qputenv("http_proxy", "http://proxy.example:3128");
    // Each search takes the system's proxy; the service on loopback is
    // still reached directly.
    t.answer(searchReply(kThree));
    t.search("x");
    EXPECT_EQ(t.s->http.proxyHost(), "proxy.example");
    EXPECT_EQ(t.s->http.proxyPort(), 3128);
    EXPECT_EQ(t.api.requests().size(), 1);
    EXPECT_EQ(t.column(1), (QStringList{"alpha", "bravo", "charlie"}));
    qunsetenv("http_proxy");
    t.search("y");
    EXPECT_FALSE(t.s->http.hasProxy());
    EXPECT_EQ(t.api.requests().size(), 2);
    const char *names[] = {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"};
    for (int i = 0; i < 4; ++i)
        if (!saved[i].isNull())
            qputenv(names[i], saved[i]);
}

TEST(SearchWindow, ASecondSearchWhileOneIsOnItsWayIsIgnored) {
    SearchFixture t;
    loopback::Reply slow = loopback::simple(200, "OK", searchReply(kThree));
    slow.pieces.first().delayMs = 300;
    t.api.reply(slow);
    bool secondRan = false;
    QTimer::singleShot(50, t.s.get(), [&] {
        t.search("other");
        secondRan = true;
    });
    t.search("first");
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(t.api.requests().size(), 1);
    EXPECT_EQ(t.column(1), (QStringList{"alpha", "bravo", "charlie"}));
    EXPECT_TRUE(t.s->searchButton->isEnabled());
}

TEST(SearchWindow, AResultPlaysAtOnceWhileTheWindowStaysOpen) {
    loopback::Server api;
    loopback::Server service;
    api.reply(loopback::simple(200, "OK", searchReply(kThree)));
    service.reply(loopback::simple(200, "OK", "<html><body>embed</body></html>",
                                   {{"Content-Type", "text/html"}}));
    MainWindowFixture f;
    f.addresses.set("JustinApiBase", api.url(""));
    f.addresses.set("ServiceBase", service.url(""));
    f.addresses.set("ServiceDomain", AddressTable::hostOf(service.url("")));
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    // A Veetle channel played last: its chat cannot be shown.
    control<QPushButton>(w, "Button4")->setEnabled(false);
    control<QAction>(w, "ShowChat1")->setEnabled(false);
    auto embedRequested = [&] {
        for (const loopback::Request &r : service.requests())
            if (r.requestLine.contains("/tv_vexo.php?") && r.requestLine.contains("name=charlie"))
                return true;
        return false;
    };
    bool playedWhileOpen = false;
    bool chatWhileOpen = false;
    w.favorites().setDialogObserver([&](QDialog *dialog) {
        auto *s = qobject_cast<Tsearch_form *>(dialog);
        ASSERT_NE(s, nullptr);
        QTimer::singleShot(0, s, [&, s] {
            s->searchText->setText("x");
            s->search();
            s->resultGrid->setCurrentCell(2, 0);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(s->resultGrid, &enter);
            playedWhileOpen = testenv::waitUntil(embedRequested, 20000) && s->isVisible();
            chatWhileOpen = control<QPushButton>(w, "Button4")->isEnabled() &&
                            control<QAction>(w, "ShowChat1")->isEnabled();
            s->close();
        });
    });
    control<QAction>(w, "Search1")->trigger();
    EXPECT_TRUE(playedWhileOpen);
    EXPECT_TRUE(chatWhileOpen);
    EXPECT_EQ(w.state().CurrentChannel, "charlie");
}
