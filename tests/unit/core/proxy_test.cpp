#include "core/http_fetch.h"
#include "core/log.h"
#include "core/system_proxy.h"

#include "loopback_http_server.h"
#include "test_env.h"

#include <QFile>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Clears every proxy variable for one test and puts the previous values back.
class ProxyEnvironment {
public:
    ProxyEnvironment() {
        for (const char *name : kNames) {
            saved_.push_back({name, qgetenv(name)});
            wasSet_.push_back(qEnvironmentVariableIsSet(name));
            qunsetenv(name);
        }
    }
    ~ProxyEnvironment() {
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (wasSet_[i])
                qputenv(saved_[i].first, saved_[i].second);
            else
                qunsetenv(saved_[i].first);
        }
    }
    void set(const char *name, const QByteArray &value) { qputenv(name, value); }

private:
    static constexpr const char *kNames[] = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                                             "HTTPS_PROXY", "all_proxy",  "ALL_PROXY",
                                             "no_proxy",    "NO_PROXY"};
    std::vector<std::pair<const char *, QByteArray>> saved_;
    std::vector<bool> wasSet_;
};

// Switches the log on into a fresh program folder for one test.
class LogCapture {
public:
    LogCapture() {
        SetLogEnabled(true);
        ResetLogForNewRun();
    }
    ~LogCapture() { SetLogEnabled(false); }
    QByteArray text() const {
        QFile f(LogFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    testenv::TempHome home_;
};

} // namespace

TEST(ProxyList, GetProxyForProtocolParsesTheListForm) {
    const struct {
        const char *list;
        const char *protocol;
        const char *host;
        int port;
    } cases[] = {
        {"proxyhost:8080", "http", "proxyhost", 8080},
        {"http=hostA:3128;https=hostB:443", "http", "hostA", 3128},
        {"https=hostB:443;http=hostA:3128", "http", "hostA", 3128},
        {"http=hostA:3128;https=hostB:443", "https", "hostB", 443},
        {"http=hostA:3128;http=hostB:1", "http", "hostA", 3128},
        // No entry for http: the whole list is one entry whose port text is
        // not a number.
        {"ftp=hostC:21;https=hostB:443", "http", "ftp=hostC", 0},
        {"http=hostA", "http", "", 0},
        {"http=hostA:abc", "http", "hostA", 0},
        {"http=hostA:", "http", "hostA", 0},
        {"", "http", "", 0},
        // The key is matched case-sensitively and wherever it first occurs.
        {"HTTP=hostA:3128", "http", "HTTP=hostA", 3128},
        {"shttp=hostX:1;http=hostA:3128", "http", "hostX", 1},
        // An IPv6 literal keeps its brackets; the port follows them.
        {"[::1]:3128", "http", "[::1]", 3128},
        {"http=[fd00::2]:8080;https=hostB:443", "http", "[fd00::2]", 8080},
        {"http=[::1]", "http", "", 0},
        {"http=[::1]x:1", "http", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        QString host = QStringLiteral("stale");
        int port = -7;
        ProxyForProtocolFromList(QString::fromLatin1(c.list), QString::fromLatin1(c.protocol), host,
                                 port);
        EXPECT_EQ(host, QString::fromLatin1(c.host));
        EXPECT_EQ(port, c.port);
    }
}

TEST(ProxyList, GetSystemProxyReadsTheProxyEnvironment) {
    using Vars = std::vector<std::pair<const char *, QByteArray>>;
    const struct {
        const char *label;
        Vars vars;
        const char *list;
        const char *httpHost;
        int httpPort;
    } cases[] = {
        {"nothing set", {}, "", "", 0},
        {"http_proxy as URL",
         {{"http_proxy", "http://proxy.lan:3128/"}},
         "http=proxy.lan:3128",
         "proxy.lan",
         3128},
        {"upper case only",
         {{"HTTP_PROXY", "proxy.lan:8080"}},
         "http=proxy.lan:8080",
         "proxy.lan",
         8080},
        {"lower case wins",
         {{"http_proxy", "low:1"}, {"HTTP_PROXY", "up:2"}},
         "http=low:1",
         "low",
         1},
        {"empty lower case falls back",
         {{"http_proxy", ""}, {"HTTP_PROXY", "up:2"}},
         "http=up:2",
         "up",
         2},
        // Read whole, "https=sec:443" would give the host "https=sec"; the
        // empty http entry keeps plain requests direct.
        {"https only", {{"https_proxy", "http://sec:443"}}, "http=;https=sec:443", "", 0},
        {"both protocols",
         {{"http_proxy", "http://h:1"}, {"HTTPS_PROXY", "s:2"}},
         "http=h:1;https=s:2",
         "h",
         1},
        {"all_proxy alone gives the bare form",
         {{"all_proxy", "http://every:9/"}},
         "every:9",
         "every",
         9},
        {"all_proxy fills the missing protocol",
         {{"ALL_PROXY", "every:9"}, {"http_proxy", "h:1"}},
         "http=h:1;https=every:9",
         "h",
         1},
        {"credentials are dropped",
         {{"http_proxy", "http://user:s3cret@proxy.lan:3128/"}},
         "http=proxy.lan:3128",
         "proxy.lan",
         3128},
        {"SOCKS is not an HTTP proxy", {{"all_proxy", "socks5://sock:1080"}}, "", "", 0},
        {"no port: no proxy", {{"http_proxy", "http://proxy.lan"}}, "http=proxy.lan", "", 0},
        {"path and query dropped",
         {{"http_proxy", "proxy.lan:3128/path?q=1"}},
         "http=proxy.lan:3128",
         "proxy.lan",
         3128},
        {"list syntax inside a value is refused", {{"http_proxy", "a:1;https=b:2"}}, "", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ProxyEnvironment env;
        for (const auto &var : c.vars)
            env.set(var.first, var.second);
        const QString list = GetSystemProxy();
        EXPECT_EQ(list, QString::fromLatin1(c.list));
        EXPECT_FALSE(list.contains(QStringLiteral("s3cret")));
        QString host;
        int port = -1;
        GetProxyForProtocol(QStringLiteral("http"), host, port);
        EXPECT_EQ(host, QString::fromLatin1(c.httpHost));
        EXPECT_EQ(port, c.httpPort);
    }
}

TEST(ProxyDetect, DetectProxyAppliesTheSystemProxyAndLogsIt) {
    ProxyEnvironment env;
    LogCapture log;
    env.set("http_proxy", "http://user:s3cret@127.0.0.1:3128/");
    VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
    DetectProxy(client);
    EXPECT_EQ(client.proxyHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(client.proxyPort(), 3128);
    const QByteArray text = log.text();
    EXPECT_TRUE(text.contains(": Inf - ProxyFound: 127.0.0.1:3128\r\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("s3cret"));
    EXPECT_FALSE(text.contains("user"));
}

TEST(ProxyDetect, UnusableOrMissingProxyClearsTheClientWithoutLogLine) {
    const std::vector<std::pair<const char *, QByteArray>> settings[] = {
        {},
        {{"http_proxy", "http=hostA"}},
        {{"http_proxy", "hostA:notaport"}},
        {{"http_proxy", "hostA:0"}},
        {{"https_proxy", "hostB:443"}},
    };
    for (const auto &vars : settings) {
        SCOPED_TRACE(vars.empty() ? "direct" : vars.front().second.toStdString());
        ProxyEnvironment env;
        LogCapture log;
        for (const auto &var : vars)
            env.set(var.first, var.second);
        VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
        client.setProxy(QStringLiteral("old.proxy"), 8080);
        DetectProxy(client);
        EXPECT_TRUE(client.proxyHost().isEmpty());
        EXPECT_EQ(client.proxyPort(), 0);
        EXPECT_FALSE(log.text().contains("ProxyFound"));
    }
}

TEST(ProxyDetect, SearchWindowVariantAppliesWithoutLogLine) {
    ProxyEnvironment env;
    LogCapture log;
    env.set("HTTP_PROXY", "proxy.lan:8080");
    VexoHttpClient client = VexoHttpClient::searchIdHTTP1();
    ApplySystemProxy(client);
    EXPECT_EQ(client.proxyHost(), QStringLiteral("proxy.lan"));
    EXPECT_EQ(client.proxyPort(), 8080);
    EXPECT_FALSE(log.text().contains("ProxyFound"));
}

TEST(ProxyFetch, RequestGoesThroughTheDetectedLoopbackProxy) {
    ProxyEnvironment env;
    loopback::Server proxy;
    proxy.reply(loopback::simple(200, "OK", "<streams>via proxy</streams>"));
    loopback::Server origin;
    origin.reply(loopback::simple(200, "OK", "direct"));
    env.set("http_proxy", proxy.url("/").toLatin1());

    VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
    client.setReadTimeout(2000);
    client.setUserAgent(QStringLiteral("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)"));

    // The manager never takes the environment's proxy by itself.
    QByteArray buffer;
    ASSERT_TRUE(FetchUrl(client, origin.url("/direct"), buffer).ok);
    EXPECT_EQ(buffer, "direct");
    EXPECT_EQ(proxy.requests().size(), 0);

    // A host that resolves nowhere can only be reached through the proxy.
    DetectProxy(client);
    ASSERT_TRUE(client.hasProxy());
    const FetchResult result = FetchUrl(
        client, QStringLiteral("http://catalogue.vexo.invalid/api/stream/list.xml?limit=100"),
        buffer);
    ASSERT_TRUE(result.ok) << result.errorText.toStdString();
    EXPECT_EQ(buffer, "<streams>via proxy</streams>");
    ASSERT_EQ(proxy.requests().size(), 1);
    const loopback::Request &r = proxy.requests().first();
    EXPECT_EQ(r.requestLine,
              "GET http://catalogue.vexo.invalid/api/stream/list.xml?limit=100 HTTP/1.1");
    EXPECT_EQ(r.header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)");
    EXPECT_EQ(r.header("Accept-Encoding"), "deflate, gzip, identity");

    // Looked up again before the next page: the setting is gone, so the
    // next fetch goes direct.
    qunsetenv("http_proxy");
    DetectProxy(client);
    ASSERT_TRUE(FetchUrl(client, origin.url("/again"), buffer).ok);
    EXPECT_EQ(buffer, "direct");
    EXPECT_EQ(proxy.requests().size(), 1);
    EXPECT_EQ(origin.requests().size(), 2);
}

TEST(ProxyBypass, LoopbackAndTheNoProxyListGoDirect) {
    const struct {
        const char *host;
        const char *noProxy;
        bool bypassed;
    } cases[] = {
        // Loopback never goes through a proxy, whatever the list says.
        {"127.0.0.1", "", true},
        {"127.3.4.5", "", true},
        {"::1", "", true},
        {"[::1]", "", true},
        {"localhost", "", true},
        {"LocalHost.", "", true},
        {"tv.localhost", "", true},
        {"justin.example", "", false},
        {"10.1.2.3", "", false},
        // Names, suffixes with and without a dot or "*.", case, ports.
        {"justin.example", "justin.example", true},
        {"api.justin.example", "justin.example", true},
        {"api.justin.example", ".justin.example", true},
        {"api.justin.example", "*.justin.example", true},
        {"notjustin.example", "justin.example", false},
        {"justin.example", "api.justin.example", false},
        {"API.Justin.Example", "justin.EXAMPLE", true},
        {"justin.example", "justin.example:8080", true},
        {"veetle.example", "localhost, 127.0.0.1 ,veetle.example", true},
        {"veetle.example", "localhost 127.0.0.1", false},
        // Addresses, ranges and the wildcard.
        {"10.1.2.3", "10.1.2.3", true},
        {"10.1.2.3", "10.1.2.4", false},
        {"10.1.2.3", "10.0.0.0/8", true},
        {"11.1.2.3", "10.0.0.0/8", false},
        {"fd00::5", "fd00::/16", true},
        {"fd00::5", "[fd00::5]:3128", true},
        {"fd00::5", "fd00::5", true},
        {"anything.example", "*", true},
        {"anything.example", "", false},
        {"", "*", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.host) + " / " + c.noProxy);
        EXPECT_EQ(ProxyBypassedFor(QString::fromLatin1(c.host), QString::fromLatin1(c.noProxy)),
                  c.bypassed);
    }
}

TEST(ProxyFetch, NoProxyAndLoopbackTargetsGoDirect) {
    ProxyEnvironment env;
    loopback::Server proxy;
    proxy.reply(loopback::simple(200, "OK", "via proxy"));
    loopback::Server origin;
    origin.reply(loopback::simple(200, "OK", "direct"));
    env.set("http_proxy", proxy.url("/").toLatin1());
    VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
    client.setReadTimeout(2000);
    DetectProxy(client);
    ASSERT_TRUE(client.hasProxy());

    // The bundled service on loopback: direct, even without a no_proxy list.
    QByteArray buffer;
    ASSERT_TRUE(FetchUrl(client, origin.url("/list"), buffer).ok);
    EXPECT_EQ(buffer, "direct");
    ASSERT_TRUE(FetchUrl(client, origin.url("/list").replace("127.0.0.1", "localhost"), buffer));
    EXPECT_EQ(buffer, "direct");

    // A host the list names goes direct (and, with no network here, fails),
    // while any other still uses the proxy.
    env.set("no_proxy", "localhost,.vexo.invalid");
    EXPECT_FALSE(FetchUrl(client, QStringLiteral("http://api.vexo.invalid/list"), buffer).ok);
    EXPECT_EQ(proxy.requests().size(), 0);
    ASSERT_TRUE(FetchUrl(client, QStringLiteral("http://api.other.invalid/list"), buffer).ok);
    EXPECT_EQ(buffer, "via proxy");
    env.set("no_proxy", "");
    env.set("NO_PROXY", "*");
    EXPECT_FALSE(FetchUrl(client, QStringLiteral("http://api.other.invalid/x"), buffer).ok);
    EXPECT_EQ(proxy.requests().size(), 1);
    EXPECT_EQ(origin.requests().size(), 2);
}

TEST(ProxyFetch, AnIpv6LiteralProxyIsUsed) {
    ProxyEnvironment env;
    LogCapture log;
    loopback::Server proxy{QHostAddress(QHostAddress::LocalHostIPv6)};
    if (!proxy.listening())
        GTEST_SKIP() << "no IPv6 loopback here";
    proxy.reply(loopback::simple(200, "OK", "via v6 proxy"));
    env.set("http_proxy", QStringLiteral("http://[::1]:%1/").arg(proxy.port()).toLatin1());
    EXPECT_EQ(GetSystemProxy(), QStringLiteral("http=[::1]:%1").arg(proxy.port()));
    VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
    client.setReadTimeout(2000);
    DetectProxy(client);
    ASSERT_TRUE(client.hasProxy());
    EXPECT_TRUE(log.text().contains(
        QStringLiteral("Inf - ProxyFound: [::1]:%1").arg(proxy.port()).toLatin1()));
    QByteArray buffer;
    const FetchResult r = FetchUrl(client, QStringLiteral("http://api.vexo.invalid/x"), buffer);
    ASSERT_TRUE(r.ok) << r.errorText;
    EXPECT_EQ(buffer, "via v6 proxy");
    ASSERT_EQ(proxy.requests().size(), 1);
    EXPECT_EQ(proxy.requests().first().requestLine, "GET http://api.vexo.invalid/x HTTP/1.1");
}
