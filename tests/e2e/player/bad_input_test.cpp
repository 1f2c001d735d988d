// The real main window, offscreen, against loopback servers that misbehave
// on purpose (damaged files: damaged_files_test.cpp). For each row: the
// player lives on, no download keeps it longer than its own timeouts, the
// event loop keeps turning, what it showed before stays, and the log says
// what went wrong.
#include "components/registry_store.h"
#include "core/addresses.h"
#include "core/config_store.h"
#include "core/log.h"
#include "favorites/favorites_room.h"
#include "favorites/search_window.h"
#include "justin/justin_list_room.h"
#include "main/vexo_application.h"
#include "main/vexo_main.h"
#include "player/player_room.h"
#include "player/player_stage.h"
#include "ui/channel_list_view.h"
#include "veetle/veetle_list_room.h"
#include "veetle/veetle_player_room.h"
#include "window/skin_engine.h"
#include "window_controls.h"

#include "deflate_fixture.h"
#include "event_loop_stall.h"
#include "hostile_http_server.h"
#include "stream_list_fixture.h"
#include "test_env.h"
#include "web_eval.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>

#include <unistd.h>

namespace {

// --- What a hostile server does ---------------------------------------------

enum class Kind {
    Malformed,
    Truncated,
    Empty,
    Huge,
    GzipBomb,
    SlowLoris,
    Stalled,
    RedirectLoop,
    RedirectAway,
    ClientError,
    ServerError,
    WrongType,
    BadUtf8,
    NulBytes,
};

struct Behaviour {
    const char *label;
    Kind kind;
};

const Behaviour kBehaviours[] = {
    {"malformed", Kind::Malformed},
    {"truncated (closes half-way through the promised length)", Kind::Truncated},
    {"empty", Kind::Empty},
    {"huge (100 MB, no length)", Kind::Huge},
    {"gzip bomb (2 MB expanding to 2 GB)", Kind::GzipBomb},
    {"slow-loris (a byte a second)", Kind::SlowLoris},
    {"stalled (head, then nothing)", Kind::Stalled},
    {"redirect loop", Kind::RedirectLoop},
    {"redirect to another host and port", Kind::RedirectAway},
    {"404", Kind::ClientError},
    {"503", Kind::ServerError},
    {"wrong content type (a sign-in page)", Kind::WrongType},
    {"invalid UTF-8", Kind::BadUtf8},
    {"NUL bytes", Kind::NulBytes},
};

constexpr qint64 kHugeBytes = 100LL * 1024 * 1024;

// One gzip member of 1 MB of zeros; deflate cannot do much better than
// 1000:1, so the bomb is this member 2048 times over (the product inflates
// member after member, as gzip allows).
const QByteArray &zeroMember() {
    static const QByteArray member = testenv::compress(QByteArray(1024 * 1024, '\0'), 31, 9, 9);
    return member;
}

// A sign-in page of the kind a hotel network answers every address with:
// well-formed, served as a success, and no list at all.
const QByteArray kSignInPage =
    "<?xml version=\"1.0\"?>\n<html><head><title>Sign in</title></head>"
    "<body><form action=\"/login\"><p>Sign in to use the network</p></form></body></html>\n";

hostile::Answer answerFor(Kind kind, const QByteArray &good, const QByteArray &malformed,
                          const QString &selfUrl, const QString &awayUrl) {
    using hostile::head;
    using hostile::plain;
    hostile::Answer a;
    switch (kind) {
    case Kind::Malformed:
        return plain(200, "OK", malformed);
    case Kind::Truncated:
        a.head = head(200, "OK", {}, good.size());
        a.body = good.left(good.size() / 2);
        a.closeEarly = true;
        return a;
    case Kind::Empty:
        return plain(200, "OK", "");
    case Kind::Huge:
        a.head = head(200, "OK", {}, -1);
        a.repeat = good;
        a.repeatBytes = kHugeBytes;
        return a;
    case Kind::GzipBomb:
        a.head = head(200, "OK", {{"Content-Encoding", "gzip"}}, zeroMember().size() * 2048);
        a.repeat = zeroMember();
        a.repeatBytes = zeroMember().size() * 2048;
        return a;
    case Kind::SlowLoris:
        a.head = head(200, "OK", {}, good.size());
        a.body = good;
        a.dripMs = 1000;
        return a;
    case Kind::Stalled:
        a.head = head(200, "OK", {}, good.size());
        a.stayOpen = true;
        return a;
    case Kind::RedirectLoop:
        return plain(302, "Found", "", {{"Location", selfUrl.toLatin1()}});
    case Kind::RedirectAway:
        return plain(302, "Found", "", {{"Location", awayUrl.toLatin1()}});
    case Kind::ClientError:
        return plain(404, "Not Found", "<html><body>Not found</body></html>",
                     {{"Content-Type", "text/html"}});
    case Kind::ServerError:
        return plain(503, "Service Unavailable", "<html><body>Busy</body></html>",
                     {{"Content-Type", "text/html"}, {"Retry-After", "1"}});
    case Kind::WrongType:
        return plain(200, "OK", kSignInPage, {{"Content-Type", "text/html; charset=utf-8"}});
    case Kind::BadUtf8:
    case Kind::NulBytes:
        break;
    }
    return plain(200, "OK", good);
}

// Bytes put raw into the first title of an otherwise good answer.
QByteArray rawInTitle(Kind kind) {
    if (kind == Kind::BadUtf8)
        return QByteArray("\xC3\x28\xFF\xFE", 4);
    if (kind == Kind::NulBytes)
        return QByteArray("a\0b", 3);
    return {};
}

// The peak resident size of this process so far, in bytes.
qint64 peakResidentBytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// --- The player -------------------------------------------------------------

// The real main window on a program folder of its own. Its addresses come
// from "Addresses.ini" there, read as the program reads it at start.
struct Player {
    testenv::TempHome home;
    hostile::Server site;    // the download under test
    hostile::Server away;    // another host and port, for the redirect
    hostile::Server service; // the player's own pages (the blank page, ...)
    AddressTable addresses;
    std::unique_ptr<ConfigStore> config;
    std::unique_ptr<TVexo_Main> window;

    explicit Player(const QString &siteRole) {
        AddressTable table = testenv::closedAddressTable();
        table.set(siteRole, site.url(""));
        table.set("ServiceBase", service.url(""));
        table.set("ServiceDomain", AddressTable::hostOf(service.url("")));
        QByteArray ini = "[Addresses]\n";
        for (const QString &name : AddressTable::names())
            ini += (name + '=' + table.value(name) + '\n').toUtf8();
        home.write("Addresses.ini", ini);
        QStringList problems;
        addresses.loadFile(home.file("Addresses.ini"), &problems);
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();

        service.setHandler([](const QByteArray &) {
            return hostile::plain(200, "OK", "<html><body>service</body></html>",
                                  {{"Content-Type", "text/html"}});
        });
        away.setHandler([](const QByteArray &) {
            return hostile::plain(200, "OK", "elsewhere", {{"Content-Type", "text/plain"}});
        });
        home.write("VexoPlayer.xml",
                   "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
                   "  <Settings>\r\n    <LogFile>TRUE</LogFile>\r\n"
                   "    <FacebookClick>TRUE</FacebookClick>\r\n  </Settings>\r\n"
                   "</Configuration>\r\n");
        ResetLogForNewRun();
        config = std::make_unique<ConfigStore>(home.file("VexoPlayer.xml"));
        window = std::make_unique<TVexo_Main>(*config, addresses);
        window->show();
        // Each row starts its own loads.
        control<QTimer>(*window, "Timer_play")->stop();
        control<QTimer>(*window, "timer_veetle_load")->stop();
    }
    ~Player() {
        window->close();
        window.reset();
        config.reset();
        SkinEngine::instance().SetActive(false);
        SetLogEnabled(false);
    }
    TVexo_Main &w() { return *window; }
    qint64 logSize() const { return home.read("VexoPlayer.log").size(); }
    QByteArray logSince(qint64 offset) const { return home.read("VexoPlayer.log").mid(offset); }
};

// One of the player's downloads, as the tests drive and watch it.
class Download {
public:
    virtual ~Download() = default;
    // The request paths this download asks for start with this.
    virtual QByteArray path() const = 0;
    // A good answer whose records carry `tag`, `raw` put into the first title.
    virtual QByteArray body(const QByteArray &tag, const QByteArray &raw = {}) const = 0;
    virtual QByteArray malformed() const = 0;
    // Starts the download as the user would and returns when the player is
    // done with it.
    virtual void run() = 0;
    // What the user sees of its result.
    virtual QStringList shown() = 0;
    // What the user sees after a good answer tagged `tag`.
    virtual QStringList shownFor(const QByteArray &tag) const = 0;
    // What the user sees after a failed download, `tag` having been shown.
    virtual QStringList shownAfterFailure(const QByteArray &tag) const { return shownFor(tag); }
    // The player's own bounds on this download.
    virtual int readTimeoutMs() const = 0;
    virtual int deadlineMs() const = 0;
    // The log lines of a refused transfer and of an answer that is no list.
    virtual QByteArray transferFailedLine() const = 0;
    virtual QByteArray contentRefusedLine() const = 0;
    // Whether the client inflates gzip bodies.
    virtual bool inflates() const { return true; }
    // What a download reading its records one by one shows when one has bad
    // bytes (`kind`); nothing when the whole answer is refused.
    virtual QStringList shownWithTheDamage(const QByteArray &, Kind) const { return {}; }
    // Empty when the user was told the download failed (where the download
    // has a place to say so), otherwise what was said instead.
    virtual QString failureNotice() const { return {}; }
};

class JustinListDownload : public Download {
public:
    explicit JustinListDownload(Player &p) : p_(p) {}
    QByteArray path() const override { return "/api/stream/list.xml"; }
    QByteArray body(const QByteArray &tag, const QByteArray &raw) const override {
        QByteArray xml = pageXml(streams(3, QString::fromLatin1(tag)));
        return xml.replace("Title of " + tag + "0", "Title of " + tag + "0" + raw);
    }
    QByteArray malformed() const override {
        return "<?xml version=\"1.0\"?>\n<streams><stream><status>Open</login></stream>";
    }
    void run() override { p_.w().justinList().loadSelectedCategory(); }
    QStringList shown() override {
        QStringList out;
        for (int i = 0; i < control<QListWidget>(p_.w(), "chlist")->count(); ++i)
            out << control<QListWidget>(p_.w(), "chlist")->item(i)->text();
        return out;
    }
    QStringList shownFor(const QByteArray &tag) const override {
        const QString t = QString::fromLatin1(tag);
        return {"Title of " + t + "0", "Title of " + t + "1", "Title of " + t + "2"};
    }
    int readTimeoutMs() const override { return 10000; }
    int deadlineMs() const override { return 30000; }
    QByteArray transferFailedLine() const override { return "Err - Download file error."; }
    QByteArray contentRefusedLine() const override { return "Err - Loadlist error."; }

private:
    Player &p_;
};

QByteArray veetleEntry(const QByteArray &id, int popularity, const QByteArray &title) {
    return "{\"channelId\":\"" + id + "\",\"categoryId\":\"10\",\"flashEnabled\":true," +
           "\"popularityIndex\":" + QByteArray::number(popularity) +
           ",\"numberOfViews\":1,\"title\":\"" + title + "\",\"Host\":\"h1.example\"}";
}

class VeetleListingDownload : public Download {
public:
    explicit VeetleListingDownload(Player &p) : p_(p) {
        // A fresh download each time: the held listing would serve for
        // three minutes.
        p_.w().veetleList().setClock([this] { return now_ += 1000; });
        control<QComboBox>(p_.w(), "veetle_categ_combo")->setCurrentIndex(11); // All Channels
    }
    QByteArray path() const override { return "/channel-listing-cross-site.js"; }
    QByteArray body(const QByteArray &tag, const QByteArray &raw) const override {
        return "[" + veetleEntry(tag + "A", 30, "Veetle " + tag + " one" + raw) + "," +
               veetleEntry(tag + "B", 20, "Veetle " + tag + " two") + "," +
               veetleEntry(tag + "C", 10, "Veetle " + tag + " three") + "];\nvar more = '[';";
    }
    QByteArray malformed() const override { return "[{\"channelId\":\"X\",\"title\":"; }
    void run() override { p_.w().veetleList().chooseCategory(); }
    QStringList shown() override {
        QStringList out;
        for (int i = 0; i < control<ChannelListView>(p_.w(), "chlist_veetle")->count(); ++i)
            out << control<ChannelListView>(p_.w(), "chlist_veetle")->lineText(i);
        return out;
    }
    QStringList shownFor(const QByteArray &tag) const override {
        const QString t = QString::fromLatin1(tag);
        return {"Veetle " + t + " one", "Veetle " + t + " two", "Veetle " + t + " three"};
    }
    int readTimeoutMs() const override { return 10000; }
    int deadlineMs() const override { return 30000; }
    QByteArray transferFailedLine() const override { return "Inf - Download error"; }
    QByteArray contentRefusedLine() const override { return "Inf - Download error"; }
    // Bytes that are not UTF-8 are U+FFFD, one per broken piece (C3 28 FF FE);
    // a raw NUL is not JSON: that record is skipped.
    QStringList shownWithTheDamage(const QByteArray &tag, Kind kind) const override {
        const QString r(QChar::ReplacementCharacter), first = shownFor(tag)[0] + r + "(" + r + r;
        return (kind == Kind::BadUtf8 ? QStringList{first} : QStringList()) + shownFor(tag).mid(1);
    }
    // The list panel says the channels could not be had and how to try
    // again (a failed listing shows no message box).
    QString failureNotice() const override {
        const QLabel *notice = control<QLabel>(p_.w(), "veetle_list_notice");
        const QString expected =
            "The channels could not be retrieved. Choose a category to try again.";
        if (notice->isVisible() && notice->text() == expected)
            return {};
        return "notice " + QString(notice->isVisible() ? "shown" : "hidden") + ": " +
               notice->text();
    }

private:
    Player &p_;
    qint64 now_ = 1000000;
};

class VeetleLocationDownload : public Download {
public:
    explicit VeetleLocationDownload(Player &p, hostile::Server &site) : p_(p), site_(site) {
        // Without HD the player asks the site where the stream is.
        control<QCheckBox>(p_.w(), "veetle_hd_checkbox")->setChecked(false);
        p_.w().stage().setCoin([] { return false; });
    }
    // The listing the location requests start from.
    QByteArray listing() const {
        return "[" + veetleEntry("CHAN", 10, "The channel") + "];\nvar more = '[';";
    }
    QByteArray path() const override { return "/index.php/channel/ajaxStreamLocation/"; }
    QByteArray body(const QByteArray &tag, const QByteArray &raw) const override {
        return "{\"success\":true,\"payload\":\"http:\\/\\/h3.example:8080\\/flv\\/" + tag + raw +
               "\"}";
    }
    QByteArray malformed() const override { return "{\"success\":true,\"payl"; }
    void run() override {
        control<ChannelListView>(p_.w(), "chlist_veetle")->setCurrentRow(0);
        p_.w().veetlePlayer().playSelectedLine();
    }
    QStringList shown() override {
        // The view's address once it has settled on where the player sent it.
        QWebEngineView *view = control<QWebEngineView>(p_.w(), "WebBrowser1");
        testenv::waitUntil([&] { return view->url().toString() != "about:blank"; }, 5000);
        return {view->url().toString()};
    }
    QStringList shownFor(const QByteArray &tag) const override {
        return {p_.addresses.ServiceBase() + "/vexo_flash.php?l=" +
                QString::fromLatin1(QUrl::toPercentEncoding("http://h3.example:8080/flv/" +
                                                            QString::fromLatin1(tag)))};
    }
    // Nothing to play: the blank page, never a stale or broken one.
    QStringList shownAfterFailure(const QByteArray &) const override {
        return {p_.addresses.ServiceBase() + "/blank.html"};
    }
    int readTimeoutMs() const override { return 5000; }
    int deadlineMs() const override { return 10000; }
    QByteArray transferFailedLine() const override { return "Err - Download file error."; }
    QByteArray contentRefusedLine() const override { return "Err - Stream location error."; }

private:
    Player &p_;
    hostile::Server &site_;
};

QByteArray searchXml(const QByteArray &tag, const QByteArray &raw) {
    QByteArray body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<streams>";
    for (int i = 0; i < 3; ++i)
        body += "<stream><embed_enabled>true</embed_enabled><language>en</language><channel>"
                "<embed_enabled>true</embed_enabled><language>en</language><login>" +
                tag + QByteArray::number(i) + "</login><status>Found " + tag +
                QByteArray::number(i) + (i == 0 ? raw : QByteArray()) +
                "</status><category_title>Gaming</category_title></channel></stream>";
    return body + "</streams>";
}

class SearchDownload : public Download {
public:
    explicit SearchDownload(Player &p) : p_(p) {
        form_ = std::make_unique<Tsearch_form>(p_.w().fav_inifile, p_.w().state(),
                                               p_.w().addresses(), p_.window.get());
        form_->show();
    }
    ~SearchDownload() override { form_.reset(); }
    QByteArray path() const override { return "/api/stream/search/"; }
    QByteArray body(const QByteArray &tag, const QByteArray &raw) const override {
        return searchXml(tag, raw);
    }
    QByteArray malformed() const override {
        return "<?xml version=\"1.0\"?>\n<streams><stream><status>Open</login>";
    }
    void run() override {
        form_->searchText->setText("channel");
        form_->search();
    }
    QStringList shown() override {
        QStringList out;
        for (int r = 0; r < form_->resultGrid->rowCount(); ++r)
            out << (form_->resultGrid->item(r, 0) ? form_->resultGrid->item(r, 0)->text()
                                                  : QString());
        std::sort(out.begin(), out.end());
        return out;
    }
    QStringList shownFor(const QByteArray &tag) const override {
        const QString t = QString::fromLatin1(tag);
        return {"Found " + t + "0", "Found " + t + "1", "Found " + t + "2"};
    }
    int readTimeoutMs() const override { return 10000; }
    int deadlineMs() const override { return 30000; }
    QByteArray transferFailedLine() const override { return "Err - Download file error."; }
    // A reply that is no list ends the search log where reading stopped
    // (no error line, as the player always had it); the status line says
    // the search failed.
    QByteArray contentRefusedLine() const override { return "XML 1"; }
    QString failureNotice() const override {
        return form_->statusLine->text() ==
                       "The search failed; the results of the previous search are shown."
                   ? QString()
                   : "status line: " + form_->statusLine->text();
    }
    bool inflates() const override { return false; }

private:
    Player &p_;
    std::unique_ptr<Tsearch_form> form_;
};

// What a row expects of the player.
struct Expected {
    bool kept = true; // the previous result stays (otherwise `shown`)
    QStringList shown;
    QByteArray logLine; // written during the row
    int boundMs = 5000; // the row ends within this
};

Expected expectedFor(const Download &d, Kind kind) {
    Expected e;
    switch (kind) {
    case Kind::Malformed:
    case Kind::Empty:
    case Kind::WrongType:
    case Kind::BadUtf8:
    case Kind::NulBytes:
        e.logLine = d.contentRefusedLine();
        break;
    case Kind::GzipBomb:
        // A client that does not inflate sees gzip bytes, which are no list.
        e.logLine = d.inflates() ? d.transferFailedLine() : d.contentRefusedLine();
        break;
    case Kind::Stalled:
        e.logLine = d.transferFailedLine();
        e.boundMs = d.readTimeoutMs() + 5000;
        break;
    case Kind::SlowLoris:
        e.logLine = d.transferFailedLine();
        e.boundMs = d.deadlineMs() + 5000;
        break;
    default:
        e.logLine = d.transferFailedLine();
        break;
    }
    return e;
}

// Every row on one player: a good answer first (so there is something to
// keep), then the hostile one.
void runRows(Player &p, Download &d, const std::function<Expected(Kind)> &expect) {
    int row = 0;
    for (const Behaviour &b : kBehaviours) {
        SCOPED_TRACE(b.label);
        const QByteArray good = "g" + QByteArray::number(row) + "x";
        const QByteArray next = "n" + QByteArray::number(row) + "x";
        ++row;
        p.site.setHandler(
            [&](const QByteArray &) { return hostile::plain(200, "OK", d.body(good)); });
        d.run();
        ASSERT_EQ(d.shown(), d.shownFor(good)) << "the good answer did not show";

        Expected e = expect(b.kind);
        if ((b.kind == Kind::BadUtf8 || b.kind == Kind::NulBytes) &&
            !d.shownWithTheDamage(next, b.kind).isEmpty()) {
            e.kept = false;
            e.shown = d.shownWithTheDamage(next, b.kind);
            e.logLine = "Inf - Veetle Channels found: " + QByteArray::number(e.shown.size());
        }
        const QString self = p.site.url(QString::fromLatin1(d.path()));
        const QString away = p.away.url("/elsewhere");
        const hostile::Answer answer =
            b.kind == Kind::BadUtf8 || b.kind == Kind::NulBytes
                ? hostile::plain(200, "OK", d.body(next, rawInTitle(b.kind)))
                : answerFor(b.kind, d.body(next), d.malformed(), self, away);
        const int requestsBefore = p.site.targets().size();
        const int awayBefore = p.away.targets().size();
        p.site.setHandler([&](const QByteArray &) { return answer; });
        FlushLog(); // the row's own line is written, not counted as the last row's
        const qint64 logStart = p.logSize();
        const qint64 peakBefore = peakResidentBytes();

        qint64 elapsed = 0;
        const qint64 stall = longestStall([&] { d.run(); }, &elapsed);

        EXPECT_LE(elapsed, e.boundMs) << "the download outlasted the player's own timeouts";
        // Inflating a bomb up to the cap holds the loop for a moment; a
        // freeze is anything near the player's 10 s read timeout. The margin
        // is for a shared, loaded machine.
        EXPECT_LT(stall, 5000) << "the event loop stood still";
        if (e.kept) {
            EXPECT_EQ(d.shown(), d.shownAfterFailure(good)) << "the previous result was lost";
            EXPECT_EQ(d.failureNotice(), QString());
        } else {
            EXPECT_EQ(d.shown(), e.shown);
        }
        const QByteArray log = p.logSince(logStart);
        EXPECT_TRUE(log.contains(": " + e.logLine + "\r\n")) << log.constData();
        // One request: redirects are never followed, wherever they point.
        EXPECT_EQ(p.site.targets().size(), requestsBefore + 1);
        EXPECT_EQ(p.away.targets().size(), awayBefore);
        if (b.kind == Kind::Huge) {
            EXPECT_TRUE(p.site.lastClientHungUpEarly()) << "the whole 100 MB was taken in";
            EXPECT_LT(p.site.lastBodyBytesSent(), kHugeBytes);
        }
        if (b.kind == Kind::Huge || b.kind == Kind::GzipBomb) {
            EXPECT_LT(peakResidentBytes() - peakBefore, 512LL * 1024 * 1024)
                << "memory grew with the body";
        }
    }
}

} // namespace

TEST(BadInput, JustinStreamListDownloads) {
    Player p("JustinApiBase");
    JustinListDownload d(p);
    runRows(p, d, [&](Kind k) { return expectedFor(d, k); });
}

TEST(BadInput, VeetleChannelListingDownloads) {
    Player p("VeetleSiteBase");
    VeetleListingDownload d(p);
    runRows(p, d, [&](Kind k) { return expectedFor(d, k); });
}

TEST(BadInput, VeetleStreamLocationReplies) {
    Player p("VeetleSiteBase");
    VeetleListingDownload listing(p);
    VeetleLocationDownload d(p, p.site);
    // The channel list the playback starts from; the same server answers
    // the location requests afterwards.
    p.site.setHandler([&](const QByteArray &) { return hostile::plain(200, "OK", d.listing()); });
    listing.run();
    ASSERT_EQ(listing.shown(), QStringList{"The channel"});
    runRows(p, d, [&](Kind k) { return expectedFor(d, k); });
}

TEST(BadInput, SearchReplies) {
    Player p("JustinApiBase");
    SearchDownload d(p);
    runRows(p, d, [&](Kind k) {
        Expected e = expectedFor(d, k);
        return e;
    });
}

TEST(BadInput, AChannelPageThatNeverLoadsEndsOnTheFailurePage) {
    const struct {
        const char *label;
        hostile::Answer answer;
    } rows[] = {
        {"never answers", {{}, {}, {}, 0, 0, true, false}},
        {"a byte a second",
         {hostile::head(200, "OK", {{"Content-Type", "text/html"}}, 4096),
          QByteArray(4096, ' '),
          {},
          0,
          1000,
          false,
          false}},
        {"head, then nothing",
         {hostile::head(200, "OK", {{"Content-Type", "text/html"}}, 4096),
          {},
          {},
          0,
          0,
          true,
          false}},
        {"closes half-way",
         {hostile::head(200, "OK", {{"Content-Type", "text/html"}}, 4096),
          QByteArray(100, ' '),
          {},
          0,
          0,
          false,
          true}},
    };
    Player p("JustinApiBase");
    TVexo_Main &w = p.w();
    constexpr int kDeadlineMs = 3000;
    w.player().setPageDeadline(kDeadlineMs);
    w.stage().setCoin([] { return false; });
    JustinChannel c;
    c.setName("chan");
    c.setTitle("The channel");
    w.state().JustinChannels.append(c);
    control<QListWidget>(w, "chlist")->addItem(c.Title());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.label);
        p.service.setHandler([&](const QByteArray &target) {
            if (target.startsWith("/tv_vexo.php"))
                return row.answer;
            return hostile::plain(200, "OK", "<html><body>service</body></html>",
                                  {{"Content-Type", "text/html"}});
        });
        w.player().stop();
        const qint64 logStart = p.logSize();
        control<QListWidget>(w, "chlist")->setCurrentRow(0);
        QElapsedTimer clock;
        clock.start();
        w.player().playSelectedLine();
        ASSERT_TRUE(
            testenv::waitUntil([&] { return !control<QFrame>(w, "Panel6")->isHidden(); }, 5000));
        QString text;
        ASSERT_TRUE(testenv::waitUntil(
            [&] {
                text = testenv::evaluate(control<QWebEngineView>(w, "WebBrowser1")->page(),
                                         "document.body.innerText", 1000)
                           .toString();
                return text.contains("This channel could not be loaded.");
            },
            kDeadlineMs + 10000))
            << text.toStdString();
        EXPECT_LT(clock.elapsed(), kDeadlineMs + 5000);
        EXPECT_TRUE(text.contains("The channel")) << text.toStdString();
        EXPECT_TRUE(control<QFrame>(w, "Panel6")->isHidden()) << "the cover still says Please wait";
        EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player");
        const QByteArray log = p.logSince(logStart);
        EXPECT_TRUE(log.contains(": Err - Failed to load channel:The channel\r\n"))
            << log.constData();
    }
}
