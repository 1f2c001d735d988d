// The service's pages in a real browser engine: what the player's page
// clean-up and navigation rely on, and that hostile text stays text.
#include "service_process.h"

#include "test_env.h"
#include "web_eval.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace svctest;

namespace {

// Percent-encodes everything but letters, digits and the marks - . _ ~, so a quote, an angle
// bracket, an & or a # in a value cannot end the query value it is placed in: "<b>" becomes
// "%3Cb%3E". The result is plain ASCII, so the Latin-1 conversion loses nothing.
QString enc(const QString &v) {
    return QString::fromLatin1(QUrl::toPercentEncoding(v));
}

// A page in a shown view: a page nobody can see gets no animation frames.
class WebPage {
public:
    WebPage() {
        view_.setPage(&page_);
        view_.resize(1000, 700);
        view_.show();
    }
    // The view is destroyed before the page, since members go in reverse order of declaration.
    // Letting go of the page first means the view does not refer to it while it is torn down.
    ~WebPage() { view_.setPage(nullptr); }

    // Starts the load and waits up to 20 seconds for loadFinished. A load that fails and one that
    // never finishes both return false, because ok changes only in the handler.
    bool load(const QString &url) {
        bool done = false, ok = false;
        QObject::connect(&page_, &QWebEnginePage::loadFinished, &page_, [&](bool success) {
            done = true;
            ok = success;
        });
        page_.load(QUrl(url));
        testenv::waitUntil([&] { return done; }, 20000);
        // The handler writes to done and ok on this stack frame, so it must be gone before the
        // return; after a timeout a late signal would otherwise write to dead variables. With a
        // null receiver this drops every connection to loadFinished on this page, so a handler
        // added elsewhere would not survive a load().
        QObject::disconnect(&page_, &QWebEnginePage::loadFinished, nullptr, nullptr);
        return ok;
    }
    QVariant eval(const QString &script) { return testenv::evaluate(&page_, script, 10000); }
    // Evaluates the condition afresh on each poll. An invalid result converts to false and so
    // counts as "not yet", which lets a condition be polled before the page has set up what it
    // reads.
    bool waitFor(const QString &condition, int timeoutMs = 10000) {
        return testenv::waitUntil([&] { return eval(condition).toBool(); }, timeoutMs);
    }
    // For loads that must not go through load(), such as a javascript: URL: it runs in the current
    // document and need not end in loadFinished, so waiting for that signal could use up the whole
    // timeout.
    QWebEnginePage &page() { return page_; }

private:
    // Declared before view_ so that it is built first and outlives the view.
    QWebEnginePage page_;
    QWebEngineView view_;
};

} // namespace

// The tests share one service process and each opens its own WebPage. A start error is kept in
// error_ and raised in SetUp, where a fatal failure keeps the test body from running against a
// service that is not there.
class ServiceWebTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service_ = new ServiceProcess;
        error_.clear();
        service_->start({QStringLiteral("--chat-interval"), QStringLiteral("100")}, &error_);
    }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(error_.isEmpty()) << error_.toStdString(); }
    static QString at(const QString &name, const QString &path = QString()) {
        return service_->value(name) + path;
    }
    static inline ServiceProcess *service_ = nullptr;
    static inline QString error_;
};

TEST_F(ServiceWebTest, VeetleViewPageHasEveryCleanUpElementAndLeavesItsSplashOnTheCommand) {
    const HttpResult listing = httpGet(
        at(QStringLiteral("VeetleSiteBase"), QStringLiteral("/channel-listing-cross-site.js")));
    QJsonParseError e{};
    QJsonDocument::fromJson(listing.body, &e);
    const QJsonArray entries = QJsonDocument::fromJson(listing.body.left(e.offset)).array();
    ASSERT_FALSE(entries.isEmpty());
    const QString id = entries[0].toObject().value(QLatin1String("channelId")).toString();
    const QString title = entries[0].toObject().value(QLatin1String("title")).toString();

    WebPage page;
    ASSERT_TRUE(page.load(
        at(QStringLiteral("VeetleSiteBase"), QStringLiteral("/index.php/channel/view#")) + id));
    ASSERT_TRUE(page.waitFor(
        QStringLiteral("document.body.getAttribute('data-channel') === %1")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{id}).toJson(QJsonDocument::Compact))
                     .mid(1)
                     .chopped(1))));
    EXPECT_EQ(
        page.eval(QStringLiteral("document.getElementById('channelTitle').textContent")).toString(),
        title);

    const QStringList ids = {QStringLiteral("expand"),
                             QStringLiteral("light"),
                             QStringLiteral("credit"),
                             QStringLiteral("hd"),
                             QStringLiteral("hello-bar"),
                             QStringLiteral("go-pro-bar"),
                             QStringLiteral("header"),
                             QStringLiteral("actions"),
                             QStringLiteral("channelHeader"),
                             QStringLiteral("feedback"),
                             QStringLiteral("channelPanel"),
                             QStringLiteral("channelPanelContent"),
                             QStringLiteral("channelViewAppPromoAd"),
                             QStringLiteral("veetleHostedAd"),
                             QStringLiteral("info"),
                             QStringLiteral("footer"),
                             QStringLiteral("fileProgressBar"),
                             QStringLiteral("player"),
                             QStringLiteral("playerChrome"),
                             QStringLiteral("plugin"),
                             QStringLiteral("container"),
                             QStringLiteral("main")};
    const QString missing =
        page.eval(QStringLiteral(
                      "%1.filter(function (id) { return !document.getElementById(id); }).join(',')")
                      .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids))
                                                 .toJson(QJsonDocument::Compact))))
            .toString();
    EXPECT_EQ(missing, QString());

    // Splash first; the video waits for the page's own player script.
    EXPECT_EQ(
        page.eval(QStringLiteral("VEETLE.Bootstrap.instance().stateMachine.state")).toString(),
        QStringLiteral("SPLASH"));
    EXPECT_TRUE(
        page.eval(QStringLiteral(
                      "getComputedStyle(document.getElementById('splash')).display !== 'none'"))
            .toBool());
    EXPECT_TRUE(
        page.eval(QStringLiteral(
                      "getComputedStyle(document.getElementById('card')).display === 'none'"))
            .toBool());

    // The command the player sends, as a script URL run in the page.
    page.page().load(
        QUrl(QStringLiteral("javascript:VEETLE.Bootstrap.instance().stateMachine.signal("
                            "VEETLE.Bootstrap.SIGNAL.EXIT_SPLASH);void(0);")));
    EXPECT_TRUE(page.waitFor(
        QStringLiteral("VEETLE.Bootstrap.instance().stateMachine.state === 'PLAYING'")));
    EXPECT_TRUE(
        page.eval(QStringLiteral(
                      "getComputedStyle(document.getElementById('splash')).display === 'none'"))
            .toBool());
    EXPECT_TRUE(page.waitFor(
        QStringLiteral("Number(document.getElementById('card').getAttribute('data-frames')) >= 3")))
        << "the test card runs";
    EXPECT_TRUE(
        page.eval(QStringLiteral("document.getElementById('tone') instanceof HTMLAudioElement"))
            .toBool())
        << "with its tone";

    // After the player's clean-up sizes the plugin, the card fills it and
    // runs on under the player's controls, 55 pixels, to the player's foot.
    page.eval(QStringLiteral("document.getElementById('player').style.width='100%';"
                             "document.getElementById('plugin').style.width='500px';"
                             "document.getElementById('plugin').style.height='300px';"));
    EXPECT_TRUE(
        page.waitFor(QStringLiteral("document.getElementById('card').clientWidth === 500 && "
                                    "document.getElementById('card').clientHeight === 355")));
}

TEST_F(ServiceWebTest, PreviewPageShowsHostileTitlesAsTextAndRunsNothing) {
    // Each payload would set __pwned by another route: 1 by a script element, 2 by an image's
    // error handler, 3 by breaking out of a quoted attribute, 4 by a javascript: address. One
    // check of that variable at the end covers all four.
    const QString hostile =
        QStringLiteral("<script>window.__pwned=1</script><img src=x onerror=\"window.__pwned=2\">");
    const QString url =
        at(QStringLiteral("ServiceBase"),
           QStringLiteral("/vexo_preview3.php?type=3&e1=a1&e2=a2&e3=a3&p1=")) +
        enc(QStringLiteral("x\" onerror=\"window.__pwned=3")) + QStringLiteral("&p2=") +
        enc(QStringLiteral("javascript:window.__pwned=4")) + QStringLiteral("&categ=") +
        enc(hostile) + QStringLiteral("&d1=") + enc(hostile) + QStringLiteral("&d2=Two&d3=Three");
    WebPage page;
    ASSERT_TRUE(page.load(url));
    // Comparing the whole string shows that the markup was escaped and not stripped; a page that
    // dropped the tags would fail here too.
    EXPECT_EQ(
        page.eval(QStringLiteral("document.querySelector('.tile .title').textContent")).toString(),
        hostile);
    EXPECT_EQ(
        page.eval(QStringLiteral("document.getElementById('category').textContent")).toString(),
        hostile);
    EXPECT_EQ(page.eval(QStringLiteral("document.querySelectorAll('a.tile').length")).toInt(), 3);
    // This page has no script of its own, so a single script element could only have come from a
    // parameter.
    EXPECT_EQ(page.eval(QStringLiteral("document.querySelectorAll('script').length")).toInt(), 0);
    EXPECT_EQ(page.eval(QStringLiteral("document.querySelectorAll('.tile img').length")).toInt(), 0)
        << "neither logo is an http address";
    EXPECT_EQ(
        page.eval(QStringLiteral("Array.prototype.map.call(document.querySelectorAll('a'), "
                                 "function (a) { return a.getAttribute('href'); }).join(' ')"))
            .toString(),
        QStringLiteral("veet://a1 veet://a2 veet://a3"));
    // typeof does not throw for a name that was never defined, so an untouched page gives
    // "undefined".
    EXPECT_EQ(page.eval(QStringLiteral("typeof window.__pwned")).toString(),
              QStringLiteral("undefined"));
}

TEST_F(ServiceWebTest, EmbedTestCardFillsItsViewAndAnimates) {
    WebPage page;
    // The request names 320 by 240 while the view is 1000 by 700, so a card that obeyed the
    // request would fail the size checks. The name begins with a closing script tag, which would
    // end an inline script early if it were written there raw.
    ASSERT_TRUE(page.load(
        at(QStringLiteral("ServiceBase"), QStringLiteral("/tv_vexo.php?h=240&w=320&name=")) +
        enc(QStringLiteral("</script><script>window.__pwned=1</script>"))));
    // The card fills its view, whatever size the request named.
    EXPECT_EQ(page.eval(QStringLiteral("document.getElementById('card').clientWidth")).toInt(),
              page.eval(QStringLiteral("innerWidth")).toInt());
    EXPECT_EQ(page.eval(QStringLiteral("document.getElementById('card').clientHeight")).toInt(),
              page.eval(QStringLiteral("innerHeight")).toInt());
    // Must hold before the pixels are read, or the canvas could still be blank. The sample below
    // covers the upper half of the canvas, four bytes a pixel with alpha ignored: a colour of 40,
    // 40, 40 sums to 120 and counts as drawn, 30, 30, 30 sums to 90 and does not.
    ASSERT_TRUE(page.waitFor(QStringLiteral(
        "Number(document.getElementById('card').getAttribute('data-frames')) >= 5")));
    EXPECT_EQ(page.eval(QStringLiteral("typeof window.__pwned")).toString(),
              QStringLiteral("undefined"));
    // Something other than black was drawn in the middle.
    EXPECT_TRUE(
        page.eval(QStringLiteral(
                      "(function () { var c = document.getElementById('card');"
                      " var d = c.getContext('2d').getImageData(0, 0, c.width, c.height / 2).data;"
                      " for (var i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > "
                      "100) return true;"
                      " return false; })()"))
            .toBool());
}

TEST_F(ServiceWebTest, TheTestCardsPlayAQuietToneThroughAMediaElementOfThePage) {
    // The tone's element, once it plays: a looped media element a player's
    // volume and mute reach, playing a second of sound.
    const QString playing =
        QStringLiteral("(function () { var t = document.getElementById('tone');"
                       " return !!t && t instanceof HTMLMediaElement && t.loop && !t.paused &&"
                       " t.currentTime > 0 && Math.abs(t.duration - 1) < 0.01; })()");
    const struct {
        const char *label;
        QString url;
    } pages[] = {
        {"embed", at(QStringLiteral("ServiceBase"), QStringLiteral("/tv_vexo.php?name=tone"))},
        {"product's card", at(QStringLiteral("ServiceBase"), QStringLiteral("/testcard.html"))},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.label);
        WebPage page;
        page.page().settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture,
                                             false);
        ASSERT_TRUE(page.load(p.url));
        EXPECT_TRUE(page.waitFor(playing, 20000))
            << page.eval(QStringLiteral("String(document.getElementById('tone'))")).toString();
        // Quiet, and only one however the card was started.
        EXPECT_EQ(
            page.eval(QStringLiteral("document.querySelectorAll('audio, video').length")).toInt(),
            1);
        EXPECT_EQ(page.eval(QStringLiteral("document.getElementById('tone').volume")).toDouble(),
                  1.0)
            << "the page leaves the level to the player";
    }
    {
        // Quiet: its loudest sample, decoded as the engine decodes it, is a
        // tenth of full scale.
        WebPage page;
        ASSERT_TRUE(page.load(
            at(QStringLiteral("ServiceBase"), QStringLiteral("/tv_vexo.php?name=level"))));
        page.eval(QStringLiteral(
            "fetch(document.getElementById('tone').src)"
            ".then(function (r) { return r.arrayBuffer(); })"
            ".then(function (b) { return new OfflineAudioContext(1, 8000, 8000)"
            ".decodeAudioData(b); })"
            ".then(function (a) { var d = a.getChannelData(0), peak = 0;"
            " for (var i = 0; i < d.length; ++i) peak = Math.max(peak, Math.abs(d[i]));"
            " window.__peak = peak; }, function (e) { window.__peak = -1; });"));
        ASSERT_TRUE(page.waitFor(QStringLiteral("window.__peak !== undefined")));
        const double peak = page.eval(QStringLiteral("window.__peak")).toDouble();
        EXPECT_GT(peak, 0.05);
        EXPECT_LT(peak, 0.11);
    }
    // Where the browser waits for a gesture, the tone is there and waits.
    WebPage waiting;
    ASSERT_TRUE(
        waiting.load(at(QStringLiteral("ServiceBase"), QStringLiteral("/tv_vexo.php?name=waits"))));
    EXPECT_TRUE(waiting.waitFor(QStringLiteral("!!document.getElementById('tone')")));
}

TEST_F(ServiceWebTest, ChatPageShowsALiveTrickleOfMessages) {
    const QString channel = QStringLiteral("<b>room</b>");
    WebPage page;
    ASSERT_TRUE(page.load(
        at(QStringLiteral("JustinSiteBase"), QStringLiteral("/chat/embed?channel=")) +
        enc(channel) +
        QStringLiteral(
            "&hide_chat=myspace,facebook&default_chat=dud&popout_chat=true&over18=true")));
    // textContent holds the literal "<b>room</b>" only if the tags were escaped; as markup they
    // would leave just "room". The heading may go on after the name, hence startsWith.
    EXPECT_TRUE(page.eval(QStringLiteral("document.getElementById('head').textContent"))
                    .toString()
                    .startsWith(channel));
    EXPECT_TRUE(
        page.waitFor(QStringLiteral("document.querySelectorAll('#messages li').length >= 4")));
    // Has to follow the wait above: with no messages in the list, a count of zero would prove
    // nothing.
    EXPECT_EQ(page.eval(QStringLiteral("document.querySelectorAll('#messages b').length")).toInt(),
              0)
        << "message text never becomes markup";
}
