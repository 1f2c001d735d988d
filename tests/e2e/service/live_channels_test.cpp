// Channels that go live and offline: the stream list, the search, the
// "channel=" question and the embed page follow the catalogue file, which the
// service reads again when it changes while everything runs.
#include "service_fixture.h"

#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace svctest;

namespace {

QByteArray catalogueWith(const QList<QPair<const char *, bool>> &channels) {
    QByteArray json = "{\"justin\": [";
    for (int i = 0; i < channels.size(); ++i) {
        if (i)
            json += ',';
        json +=
            "{\"login\": \"" + QByteArray(channels[i].first) + "\", \"status\": \"Harbour cam " +
            QByteArray(channels[i].first) +
            "\", \"category\": \"other\", \"live\": " + (channels[i].second ? "true" : "false") +
            "}";
    }
    return json + "]}";
}

QStringList logins(const HttpResult &reply) {
    QDomDocument doc;
    if (reply.status != 200 || !doc.setContent(reply.body))
        return {QStringLiteral("<no stream list: %1>").arg(reply.status)};
    return elementTexts(doc, QStringLiteral("login"));
}

class LiveChannelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(write(catalogueWith({{"alpha", true}, {"bravo", false}, {"charlie", true}})));
        QString error;
        ASSERT_TRUE(service_.start({QStringLiteral("--catalogue"), file()}, &error))
            << error.toStdString();
    }
    QString file() const { return folder_.filePath(QStringLiteral("catalogue.json")); }
    bool write(const QByteArray &json) {
        QSaveFile f(file());
        return f.open(QIODevice::WriteOnly) && f.write(json) == json.size() && f.commit();
    }
    QStringList list(const QString &query = QString()) {
        return logins(httpGet(service_.value(QStringLiteral("JustinApiBase")) +
                              QStringLiteral("/api/stream/list.xml?limit=100") + query));
    }
    QStringList search(const QString &text) {
        return logins(httpGet(service_.value(QStringLiteral("JustinApiBase")) +
                              QStringLiteral("/api/stream/search/") + text +
                              QStringLiteral(".xml")));
    }
    QByteArray embed(const QString &name) {
        return httpGet(service_.value(QStringLiteral("ServiceBase")) +
                       QStringLiteral("/tv_vexo.php?name=") + name)
            .body;
    }
    QTemporaryDir folder_;
    ServiceProcess service_;
};

} // namespace

TEST_F(LiveChannelsTest, AnOfflineChannelIsLeftOutAndItsPageSaysSo) {
    const QStringList live = {QStringLiteral("alpha"), QStringLiteral("charlie")};
    EXPECT_EQ(list(), live);
    EXPECT_EQ(list(QStringLiteral("&category=other")), live);
    EXPECT_EQ(search(QStringLiteral("harbour")), live);

    // The question a list of favorites asks: only the live ones among them,
    // whatever the case the names were kept in; unknown names are no error.
    const struct {
        const char *channels;
        QStringList expected;
    } named[] = {
        {"bravo,charlie,ALPHA", live},
        {"bravo", {}},
        {"charlie,nobody", {QStringLiteral("charlie")}},
        {" alpha , ,bravo", {QStringLiteral("alpha")}},
        {"", {}},
    };
    for (const auto &c : named)
        EXPECT_EQ(list(QStringLiteral("&channel=") + c.channels), c.expected) << c.channels;

    EXPECT_TRUE(embed(QStringLiteral("bravo")).contains("This channel is offline"));
    EXPECT_FALSE(embed(QStringLiteral("alpha")).contains("This channel is offline"));
}

TEST_F(LiveChannelsTest, AChangedFileSwitchesChannelsWhileTheServiceRuns) {
    ASSERT_EQ(list(), QStringList({"alpha", "charlie"}));
    ASSERT_TRUE(write(catalogueWith({{"alpha", false}, {"bravo", true}, {"charlie", true}})));
    EXPECT_TRUE(testenv::waitUntil(
        [&] {
            return list() == QStringList({"bravo", "charlie"});
        },
        10000))
        << list().join(',').toStdString();
    EXPECT_TRUE(embed(QStringLiteral("alpha")).contains("This channel is offline"));

    // A file that cannot be read now leaves the last good catalogue serving.
    ASSERT_TRUE(write("{\"justin\": [ broken"));
    EXPECT_TRUE(testenv::waitUntil(
        [&] { return service_.output().contains("catalogue not reloaded"); }, 10000))
        << service_.output().toStdString();
    EXPECT_EQ(list(), QStringList({"bravo", "charlie"}));
}
