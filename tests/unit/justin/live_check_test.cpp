// Asking the stream list which favorites are on the air, and reading its
// answer.
#include "justin/justin_query.h"
#include "justin/justin_stream_list.h"

#include "service_context.h"

#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {
const QString kApi = QStringLiteral("http://api.example:81");
const QString kHead = kApi + QStringLiteral("/api/stream/list.xml?channel=");

QStringList numbered(int n, const QString &prefix = QStringLiteral("ch")) {
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << prefix + QString::number(i);
    return names;
}

// The names a request asks for, as the interface reads them back.
QStringList askedNames(const QString &url) {
    const QUrlQuery query(QUrl(url).query());
    return query.queryItemValue(QStringLiteral("channel"), QUrl::FullyDecoded)
        .split(QLatin1Char(','));
}
} // namespace

TEST(LiveCheckRequests, OneRequestNamesEachFavoriteOnce) {
    const struct {
        const char *label;
        QStringList names;
        QStringList urls;
    } cases[] = {
        {"no favorites", {}, {}},
        {"blank names only", {"", "  ", "\t"}, {}},
        {"one", {"planet_radio"}, {kHead + "planet_radio&limit=100"}},
        {"in their order, trimmed", {" b ", "a", "c"}, {kHead + "b,a,c&limit=100"}},
        {"twice in other letter case: the first spelling",
         {"News1", "a", "news1", "NEWS1"},
         {kHead + "News1,a&limit=100"}},
        {"outside text percent-encoded",
         {"a b", "x&limit=1", "c,d", QString::fromUtf16(u"z\u00FC")},
         {kHead + "a%20b,x%26limit%3D1,c%2Cd,z%C3%BC&limit=100"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QList<JustinQuery::LiveCheckRequest> requests =
            JustinQuery::buildLiveCheckRequests(kApi, c.names);
        QStringList urls;
        for (const auto &r : requests)
            urls << r.url;
        EXPECT_EQ(urls, c.urls);
    }
    const auto one = JustinQuery::buildLiveCheckRequests(kApi, {"a b", " c "});
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].names, QStringList({"a b", "c"}));
    EXPECT_EQ(askedNames(one[0].url), QStringList({"a b", "c"}));
}

TEST(LiveCheckRequests, ManyFavoritesAreSplitByThePageAndTheAddressLength) {
    // Each case: the names, the longest address, and how many names each
    // request should get. Every name is asked exactly once, in order, and no
    // address is longer than the limit unless one name alone is.
    const QString longName = QString(1400, QLatin1Char('x'));
    const struct {
        const char *label;
        QStringList names;
        int maxUrl;
        std::vector<int> perRequest;
    } cases[] = {
        {"100 fit one page", numbered(100), 2000, {100}},
        {"101 need two", numbered(101), 4000, {100, 1}},
        {"250 in pages of 100", numbered(250), 100000, {100, 100, 50}},
        // kHead is 50 characters and "&limit=100" 10: 20 characters are left
        // for "ch0,ch1,...", 3 characters and a comma per name.
        {"short addresses", numbered(12), 80, {5, 5, 2}},
        {"exactly at the limit", numbered(5), 79, {5}},
        {"one over the limit", numbered(5), 78, {4, 1}},
        {"a name longer than any address goes alone", {"a", longName, "b"}, 1000, {1, 1, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const auto requests = JustinQuery::buildLiveCheckRequests(kApi, c.names, c.maxUrl);
        std::vector<int> perRequest;
        QStringList all;
        for (const auto &r : requests) {
            perRequest.push_back(int(r.names.size()));
            EXPECT_EQ(askedNames(r.url), r.names);
            EXPECT_TRUE(r.url.size() <= c.maxUrl || r.names.size() == 1) << r.url.size();
            EXPECT_TRUE(r.url.endsWith(QLatin1String("&limit=100")));
            all << r.names;
        }
        EXPECT_EQ(perRequest, c.perRequest);
        EXPECT_EQ(all, c.names);
    }
}

TEST(LiveStreamsReply, TheChannelsNamedAreLiveWithTheirStatusAndViewers) {
    // The interface's layout: the stream's own flag first, its channel's
    // second; "channel_count" is the stream's viewers.
    const QByteArray reply = R"(<?xml version="1.0" encoding="UTF-8"?>
<streams>
 <stream><embed_enabled>true</embed_enabled><channel_count>1234</channel_count>
  <channel><embed_enabled>true</embed_enabled><login> Planet_Radio </login>
   <status>  Morning &amp; news </status></channel></stream>
 <stream><embed_enabled>False</embed_enabled><channel_count>x</channel_count>
  <channel><embed_enabled>true</embed_enabled><login>closedchannel</login>
   <status></status></channel></stream>
 <stream><embed_enabled>TRUE</embed_enabled><channel_count>-3</channel_count>
  <channel><embed_enabled>false</embed_enabled><login>  </login>
   <status>nameless</status></channel></stream>
 <stream><embed_enabled>True</embed_enabled><channel_count> 7 </channel_count>
  <channel><embed_enabled>false</embed_enabled><login>goodstation</login>
   <status>Live now</status></channel></stream>
</streams>)";
    const LiveStreams live = ParseLiveStreams(reply);
    ASSERT_TRUE(live.ok);
    EXPECT_EQ(live.byName.size(), 3);
    const struct {
        const char *asked;
        const char *login;
        const char *status;
        int viewers;
        bool embeddable;
    } rows[] = {
        {"planet_radio", "Planet_Radio", "Morning & news", 1234, true},
        {" PLANET_RADIO", "Planet_Radio", "Morning & news", 1234, true},
        {"ClosedChannel", "closedchannel", "", -1, false},
        {"goodstation", "goodstation", "Live now", 7, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.asked);
        const LiveStream *s = live.find(QString::fromUtf8(r.asked));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->login, QString::fromUtf8(r.login));
        EXPECT_EQ(s->status, QString::fromUtf8(r.status));
        EXPECT_EQ(s->viewers, r.viewers);
        EXPECT_EQ(s->embeddable, r.embeddable);
    }
    EXPECT_FALSE(live.isLive(QStringLiteral("dailychannel")));
    EXPECT_FALSE(live.isLive(QString()));

    // Nothing on the air is an answer; a page that is no stream list is none.
    const LiveStreams none = ParseLiveStreams("<streams/>");
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.byName.isEmpty());
    for (const QByteArray &bad : {QByteArray("<html><body>Sign in</body></html>"),
                                  QByteArray("<streams><stream>"), QByteArray()}) {
        SCOPED_TRACE(bad.toStdString());
        const LiveStreams refused = ParseLiveStreams(bad);
        EXPECT_FALSE(refused.ok);
        EXPECT_TRUE(refused.byName.isEmpty());
    }

    // The answers to several requests together.
    LiveStreams merged;
    merged.merge(none);
    merged.merge(live);
    EXPECT_TRUE(merged.ok);
    EXPECT_EQ(merged.byName.size(), 3);
}

TEST(LiveStreamsReply, ReadsTheSimulatedSitesStreamListWithEveryViewerCount) {
    // vexo-service's own stream list: each stream it lists is live, under its
    // login, with the viewers its catalogue gives it.
    vexosvc::ServiceContext context;
    context.catalogue = vexosvc::Catalogue::builtin({600, 1}, context.addresses);
    vexosvc::HttpRequest request;
    request.method = "GET";
    request.version = "HTTP/1.1";
    ASSERT_TRUE(request.setTarget("/api/stream/list.xml?category=gaming&limit=100"));
    const vexosvc::HttpResponse reply = vexosvc::handleJustinApi(context, request);
    ASSERT_EQ(reply.status, 200);
    const LiveStreams live = ParseLiveStreams(reply.body);
    ASSERT_TRUE(live.ok);
    ASSERT_FALSE(live.byName.isEmpty());
    for (const LiveStream &s : live.byName) {
        SCOPED_TRACE(s.login.toStdString());
        const vexosvc::JustinStream *stream = context.catalogue.findJustin(s.login);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(s.login, stream->login.trimmed());
        EXPECT_EQ(s.viewers, stream->viewers);
        EXPECT_EQ(s.embeddable,
                  stream->embedEnabled.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    }
}
