// A service on a catalogue file with a media folder: the file's channels are
// served as written, media files play, and nothing outside the folder leaks.
#include "service_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

using namespace svctest;

namespace {

// Runs one service process on a temporary folder and checks over HTTP how it serves a hand-written
// catalogue and the media files beside it. The suite setup writes the clip, the files, the links
// and this catalogue before it starts the service, and every test then reads from that one
// process. clip_ keeps the bytes of the clip in memory as the reference for replies. The catalogue
// mixes ordinary channels with a failing one, a bare number and an entry without an id, and the
// tests' expected values are taken from it.
const char *const CatalogueJson = R"({
  "justin": [
    {"login": "mediachan", "status": "A channel with a real video", "category": "entertainment",
     "subcategory": "music", "language": "en", "viewers": 50, "media": "clip.webm"},
    {"login": "sitelink", "status": "Visit ${JustinSiteBase}/sitelink now", "category": "gaming",
     "language": "de", "viewers": 100, "embedEnabled": "TRUE"},
    {"login": "hidden", "status": "not embeddable", "category": "news", "embedEnabled": false,
     "viewers": 10}
  ],
  "veetle": [
    {"channelId": "vid1", "title": "Video channel", "categoryId": 10, "flashEnabled": true,
     "Host": "10.0.0.1", "media": "clip.webm",
     "logo": {"sm": "${VeetleSiteBase}/images/logos/vid1_sm.svg"}},
    {"channelId": "broken", "title": "Broken channel", "categoryId": "20", "backendFailure": true},
    42,
    {"title": "No id"}
  ]
})";

} // namespace

// The state is static because the test framework builds a new fixture object for each test, while
// the folder and the process must outlive them all. The tests only read from the service, so they
// do not depend on their order.
class MediaCatalogueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        service_ = new ServiceProcess;
        error_.clear();
        const QDir root(folder_->path());
        root.mkpath(QStringLiteral("media/sub"));
        // At 300000 bytes the clip is large enough for the range cases below, which start as late
        // as byte 299990.
        clip_ = QByteArray(300000, '\0');
        for (int i = 0; i < clip_.size(); ++i)
            clip_[i] = char((i * 7919) % 251);
        // Returns false when the file can't be opened or fewer bytes than given were accepted. The
        // QFile is closed as it leaves the scope, so the content is on disk before the service
        // starts.
        auto write = [&root](const QString &name, const QByteArray &bytes) {
            QFile f(root.filePath(name));
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        // The chain stops at the first step that fails. The two links form a pair: escape.txt
        // leads to the secret outside media, while inside leads to a file within it, so a service
        // that refused every link would fail as well.
        const bool ok = write(QStringLiteral("media/clip.webm"), clip_) &&
                        write(QStringLiteral("media/sub/deep.ogv"), "deep") &&
                        write(QStringLiteral("secret.txt"), "TOP-SECRET") &&
                        write(QStringLiteral("catalogue.json"), CatalogueJson) &&
                        QFile::link(root.filePath(QStringLiteral("secret.txt")),
                                    root.filePath(QStringLiteral("media/escape.txt"))) &&
                        QFile::link(root.filePath(QStringLiteral("media/clip.webm")),
                                    root.filePath(QStringLiteral("media/inside")));
        // The service is not started on a half-written folder. The message left in error_ makes
        // SetUp fail each test.
        if (!ok) {
            error_ = QStringLiteral("fixture could not be written");
            return;
        }
        // A failure to start is reported through error_ too, so SetUp has one place to look.
        service_->start({QStringLiteral("--media"), root.filePath(QStringLiteral("media")),
                         QStringLiteral("--catalogue"),
                         root.filePath(QStringLiteral("catalogue.json"))},
                        &error_);
    }
    static void TearDownTestSuite() {
        // The service object goes first, while the folder its process was given still exists;
        // deleting the QTemporaryDir removes the files.
        delete service_;
        delete folder_;
        service_ = nullptr;
        folder_ = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so no test talks to a service
    // that never came up.
    void SetUp() override { ASSERT_TRUE(error_.isEmpty()) << error_.toStdString(); }
    static QString at(const QString &name, const QString &path = QString()) {
        return service_->value(name) + path;
    }

    static inline QTemporaryDir *folder_ = nullptr;
    static inline ServiceProcess *service_ = nullptr;
    static inline QString error_;
    static inline QByteArray clip_;
};

TEST_F(MediaCatalogueTest, CatalogueFileStreamsAreServedAsWrittenInAudienceOrder) {
    const HttpResult r = httpGet(
        at(QStringLiteral("JustinApiBase"), QStringLiteral("/api/stream/list.xml?&limit=100")));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(r.body));
    // Sorted by viewers, highest first: sitelink 100, mediachan 50, hidden 10. In the catalogue
    // mediachan comes first, so plain file order would fail.
    EXPECT_EQ(elementTexts(doc, QStringLiteral("login")),
              (QStringList{QStringLiteral("sitelink"), QStringLiteral("mediachan"),
                           QStringLiteral("hidden")}));
    const QStringList status = elementTexts(doc, QStringLiteral("status"));
    // The ${JustinSiteBase} marker in the catalogue must come out as this process's own address
    // for that role.
    EXPECT_EQ(status.value(0), QStringLiteral("Visit ") + at(QStringLiteral("JustinSiteBase")) +
                                   QStringLiteral("/sitelink now"));
    const QStringList embed = elementTexts(doc, QStringLiteral("embed_enabled"));
    // Three streams with two flags each. The size is fatal because the lines below index up to 4.
    ASSERT_EQ(embed.size(), 6);
    // Positions 0, 2 and 4 are the streams' own flags. sitelink's "TRUE" keeps its spelling,
    // mediachan gives no flag and gets "true", and hidden's JSON false becomes "false".
    EXPECT_EQ(embed[0], QStringLiteral("TRUE"));
    EXPECT_EQ(embed[2], QStringLiteral("true"));
    EXPECT_EQ(embed[4], QStringLiteral("false"));
    EXPECT_EQ(elementTexts(doc, QStringLiteral("language")).value(0), QStringLiteral("de"));
}

TEST_F(MediaCatalogueTest, CatalogueFileListingKeepsOddEntriesAndDropsServiceOnlyMembers) {
    const HttpResult r = httpGet(
        at(QStringLiteral("VeetleSiteBase"), QStringLiteral("/channel-listing-cross-site.js")));
    QJsonParseError e{};
    // This first parse is meant to fail: the reply is a script whose JSON array is followed by
    // more text. Its only use is the offset at which that text begins.
    QJsonDocument::fromJson(r.body, &e);
    ASSERT_EQ(e.error, QJsonParseError::GarbageAtEnd);
    // Cutting the reply at the offset leaves the bare array, which now parses.
    const QJsonArray entries = QJsonDocument::fromJson(r.body.left(e.offset)).array();
    ASSERT_EQ(entries.size(), 4);
    const QJsonObject vid = entries[0].toObject();
    // media only tells the service which file to play, so it must not show up in what a player
    // receives. The same goes for backendFailure below.
    EXPECT_FALSE(vid.contains(QLatin1String("media")));
    // Compared as a JSON value, so a 10 that had turned into the string "10" would fail.
    EXPECT_EQ(vid.value(QLatin1String("categoryId")), QJsonValue(10));
    EXPECT_EQ(vid.value(QLatin1String("logo")).toObject().value(QLatin1String("sm")).toString(),
              at(QStringLiteral("VeetleSiteBase"), QStringLiteral("/images/logos/vid1_sm.svg")));
    EXPECT_FALSE(entries[1].toObject().contains(QLatin1String("backendFailure")));
    // The bare number keeps its place in the array, and the entry after it gets no invented
    // channelId. A reader of the listing has to cope with both.
    EXPECT_EQ(entries[2], QJsonValue(42));
    EXPECT_FALSE(entries[3].toObject().contains(QLatin1String("channelId")));

    const QString base = at(QStringLiteral("VeetleSiteBase"),
                            QStringLiteral("/index.php/channel/ajaxStreamLocation/"));
    // The flag that was dropped from the listing takes effect here: asking for this channel's
    // stream location answers with the failure text.
    EXPECT_TRUE(httpGet(base + QStringLiteral("broken/flash/")).body.contains("backend failure"));
    const QByteArray ok = httpGet(base + QStringLiteral("vid1/flash/10.0.0.1")).body;
    EXPECT_TRUE(ok.startsWith("{\"success\":true,\"payload\":\"")) << ok.toStdString();
}

TEST_F(MediaCatalogueTest, ChannelsWithMediaPlayTheFile) {
    const HttpResult embed = httpGet(at(QStringLiteral("ServiceBase"),
                                        QStringLiteral("/tv_vexo.php?h=300&w=400&name=mediachan")));
    // The channel's media name must turn into a video element that points below /media/.
    EXPECT_TRUE(embed.body.contains("<video id=\"video\" src=\"/media/clip.webm\""))
        << embed.body.left(2000).toStdString();

    const QString location =
        at(QStringLiteral("VeetleSiteBase"), QStringLiteral("/stream/vid1.flv"));
    const HttpResult stream = httpGet(location);
    EXPECT_EQ(stream.status, 200);
    EXPECT_EQ(stream.body, clip_);
    // The address ends in .flv but the file is clip.webm; the type has to follow the file that is
    // sent.
    EXPECT_EQ(stream.header("Content-Type"), QByteArray("video/webm"));
    // The location is itself a full address, so it is encoded to travel as the single value l. The
    // page must put it back, decoded, into src.
    const HttpResult flash =
        httpGet(at(QStringLiteral("ServiceBase"), QStringLiteral("/vexo_flash.php?l=")) +
                QString::fromLatin1(QUrl::toPercentEncoding(location)));
    EXPECT_TRUE(flash.body.contains(("src=\"" + location + "\"").toUtf8()));
    // broken has no media file and is marked as failing, so there is nothing to stream.
    EXPECT_EQ(
        httpGet(at(QStringLiteral("VeetleSiteBase"), QStringLiteral("/stream/broken.flv"))).status,
        404);
}

TEST_F(MediaCatalogueTest, MediaFilesHonourRangesAndHead) {
    const QString url = at(QStringLiteral("ServiceBase"), QStringLiteral("/media/clip.webm"));
    const qint64 total = clip_.size();
    struct Case {
        QByteArray range;
        int status;
        qint64 from, length; // expected slice for 200/206
    };
    const QList<Case> cases = {
        {"", 200, 0, total},
        {"bytes=100-199", 206, 100, 100},
        {"bytes=-50", 206, total - 50, 50},
        {"bytes=299000-", 206, 299000, total - 299000},
        {"bytes=299990-999999", 206, 299990, 10},
        {"bytes=999999-", 416, 0, 0},
        {"bytes=5-1", 200, 0, total},
        {"bytes=0-1,5-6", 200, 0, total},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.range.toStdString());
        QList<QPair<QByteArray, QByteArray>> headers;
        if (!c.range.isEmpty())
            headers.append({QByteArray("Range"), c.range});
        const HttpResult r = httpGet(url, headers);
        EXPECT_EQ(r.status, c.status);
        if (c.status == 416) {
            EXPECT_EQ(r.header("Content-Range"), "bytes */" + QByteArray::number(total));
            continue;
        }
        EXPECT_EQ(r.body, clip_.mid(c.from, c.length));
        EXPECT_EQ(r.header("Accept-Ranges"), QByteArray("bytes"));
        if (c.status == 206) {
            EXPECT_EQ(r.header("Content-Range"), "bytes " + QByteArray::number(c.from) + '-' +
                                                     QByteArray::number(c.from + c.length - 1) +
                                                     '/' + QByteArray::number(total));
        }
    }
    const QByteArray head =
        rawExchange(service_->port(QStringLiteral("ServiceBase")),
                    "HEAD /media/clip.webm HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(rawStatus(head), 200);
    EXPECT_TRUE(head.contains("Content-Length: 300000"));
    EXPECT_TRUE(head.endsWith("\r\n\r\n")) << "no body after the head";
}

TEST_F(MediaCatalogueTest, NothingOutsideTheMediaFolderIsEverServed) {
    struct Case {
        const char *target;
        int status;
    };
    const QList<Case> cases = {
        {"/media/clip.webm", 200},
        {"/media/sub/deep.ogv", 200},
        {"/media/inside", 200}, // a link that stays inside the folder
        {"/media/../secret.txt", 404},
        {"/media/%2e%2e/secret.txt", 404},
        {"/media/..%2fsecret.txt", 404},
        {"/media/sub/../../secret.txt", 404},
        {"/media/sub%2f..%2f..%2fsecret.txt", 404},
        {"/media/sub%5c..%5c..%5csecret.txt", 404},
        {"/media/escape.txt", 404}, // a link that leads out
        {"/media/sub", 404},
        {"/media/", 404},
        {"/media//etc/passwd", 404},
        {"/media/%2Fetc%2Fpasswd", 404},
        {"/../secret.txt", 404},
        {"/media/clip.webm%00.txt", 400},
    };
    for (const char *role : {"ServiceBase", "JustinSiteBase", "VeetleSiteBase"}) {
        const quint16 port = service_->port(QLatin1String(role));
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(role) + " " + c.target);
            const QByteArray response =
                rawExchange(port, QByteArray("GET ") + c.target +
                                      " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
            EXPECT_EQ(rawStatus(response), c.status);
            EXPECT_FALSE(response.contains("TOP-SECRET"));
        }
    }
}
