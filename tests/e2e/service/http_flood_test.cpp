// The real service flooded: clients that pipeline and never read, a full
// service turning requests away, and more connections than it has descriptors.
#include "raw_http_client.h"
#include "service_process.h"
#include "test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <sys/resource.h>
#include <vector>

using namespace svctest;

namespace {

qint64 residentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

int openDescriptors(qint64 pid) {
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size());
}

} // namespace

TEST(HttpFloodTest, ClientsThatPipelineAndNeverReadStayCheapAndLoseTheirSlotsAtTheWriteTimeout) {
    constexpr int Clients = 300;
    ServiceProcess service;
    QString error;
    ASSERT_TRUE(service.start({QStringLiteral("--max-connections"), QString::number(Clients),
                               QStringLiteral("--write-timeout"), QStringLiteral("2000")},
                              &error))
        << error.toStdString();
    const QString listing =
        service.value(QStringLiteral("VeetleSiteBase")) + "/channel-listing-cross-site.js";
    // Whatever is built once for every client is there before the baseline.
    ASSERT_EQ(httpGet(listing).status, 200);
    const qint64 before = residentKiB(service.pid());
    ASSERT_GT(before, 0);
    qint64 peak = before;
    const auto sample = [&] { peak = qMax(peak, residentKiB(service.pid())); };

    QByteArray pipeline;
    for (int i = 0; i < 30; ++i)
        pipeline += "GET /channel-listing-cross-site.js HTTP/1.1\r\nHost: x\r\n\r\n";
    const quint16 port = service.port(QStringLiteral("VeetleSiteBase"));
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < Clients; ++i) {
        clients.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(clients.back()->connectTo(port, 4096));
        ASSERT_TRUE(clients.back()->send(pipeline));
    }
    const auto count = [&](bool (RawClient::*test)() const) {
        int n = 0;
        for (const auto &c : clients)
            n += (c.get()->*test)() ? 1 : 0;
        return n;
    };
    // Every one is being answered, so every slot is taken...
    EXPECT_TRUE(testenv::waitUntil(
        [&] {
            sample();
            return count(&RawClient::answered) == Clients;
        },
        30000));
    // ...until the service gives up on them, none having read a byte.
    EXPECT_TRUE(testenv::waitUntil(
        [&] {
            sample();
            return count(&RawClient::closedByPeer) == Clients;
        },
        30000))
        << count(&RawClient::closedByPeer) << " of " << Clients << " cut off";
    sample();
    EXPECT_LT(peak - before, 40 * 1024) << "KiB grown while the clients held on, from " << before;
    // Their slots are free again, though they still hold their ends open.
    EXPECT_EQ(httpGet(listing).status, 200);
}

TEST(HttpFloodTest, AFullServiceReadsEachRequestAndAnswersItWithACompleteServiceUnavailable) {
    ServiceProcess service;
    QString error;
    // The two holding the places are being answered, so neither may be evicted.
    ASSERT_TRUE(service.start({QStringLiteral("--max-connections"), QStringLiteral("2"),
                               QStringLiteral("--write-timeout"), QStringLiteral("60000"),
                               QStringLiteral("--veetle-channels"), QStringLiteral("4000")},
                              &error))
        << error.toStdString();
    const quint16 port = service.port(QStringLiteral("VeetleSiteBase"));
    // Two clients that do not read a listing far bigger than the buffers on the way.
    RawClient holders[2];
    for (RawClient &h : holders) {
        ASSERT_TRUE(h.connectTo(port, 4096));
        ASSERT_TRUE(h.send("GET /channel-listing-cross-site.js HTTP/1.1\r\nHost: x\r\n"
                           "Accept-Encoding: identity\r\nConnection: close\r\n\r\n"));
        ASSERT_TRUE(testenv::waitUntil([&h] { return h.answered(); }, 10000));
    }
    constexpr int Attempts = 20;
    for (int i = 0; i < Attempts; ++i) {
        SCOPED_TRACE(i);
        RawClient c;
        ASSERT_TRUE(c.connectTo(port));
        ASSERT_TRUE(c.send("GET /blank.html?attempt=" + QByteArray::number(i) +
                           " HTTP/1.1\r\nHost: x\r\n\r\n"));
        const RawClient::Reply r = c.readToEnd(10000);
        EXPECT_FALSE(r.reset);
        EXPECT_TRUE(r.closed);
        EXPECT_TRUE(r.bytes.startsWith("HTTP/1.1 503 Service Unavailable\r\n"))
            << r.bytes.left(100).toStdString();
        EXPECT_TRUE(r.bytes.contains("\r\nConnection: close\r\n"));
        QByteArray body;
        const qint64 declared = declaredLength(r.bytes, &body);
        EXPECT_EQ(declared, body.size());
        EXPECT_TRUE(body.startsWith("503 Service Unavailable"));
    }
    // Each refused request was read whole: the log names it with its status.
    int logged = 0;
    EXPECT_TRUE(testenv::waitUntil(
        [&] {
            logged = 0;
            for (const QString &line : service.logLines())
                if (line.contains(QLatin1String("/blank.html?attempt=")) &&
                    line.endsWith(QLatin1String("\t503")))
                    ++logged;
            return logged == Attempts;
        },
        5000))
        << logged;
    // The two holding the slots get the whole of their answer.
    for (RawClient &h : holders) {
        const RawClient::Reply r = h.readToEnd(20000);
        QByteArray body;
        const qint64 declared = declaredLength(r.bytes, &body);
        EXPECT_EQ(rawStatus(r.bytes), 200);
        EXPECT_EQ(declared, body.size());
    }
}

TEST(HttpFloodTest, AFloodPastEveryLimitNeitherStarvesTheOtherRolesNorRunsOutOfDescriptors) {
    constexpr int Flood = 400;
    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
    if (original.rlim_max != RLIM_INFINITY && original.rlim_max < rlim_t(Flood + 256))
        GTEST_SKIP() << "needs " << Flood + 256 << " file descriptors";
    // The service starts with fewer descriptors than the flood would take.
    rlimit low = original;
    low.rlim_cur = 128;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    ServiceProcess service;
    QString error;
    const bool started =
        service.start({QStringLiteral("--max-connections"), QStringLiteral("20")}, &error);
    ::setrlimit(RLIMIT_NOFILE, &original);
    ASSERT_TRUE(started) << error.toStdString();

    const quint16 port = service.port(QStringLiteral("ServiceBase"));
    std::vector<std::unique_ptr<RawClient>> flood;
    // A connection may time out while the service is busy; many only do when
    // it has stopped accepting, and then the flood is long enough.
    for (int i = 0, unconnected = 0; i < Flood && unconnected < 10; ++i) {
        flood.push_back(std::make_unique<RawClient>());
        if (!flood.back()->connectTo(port, 0, 1000))
            ++unconnected;
    }
    // 20 served, 64 being refused, the rest waiting in the kernel's queue.
    EXPECT_LE(openDescriptors(service.pid()), 20 + 64 + 64);
    const HttpResult other =
        httpGet(service.value(QStringLiteral("VeetleSiteBase")) + QStringLiteral("/"));
    EXPECT_EQ(other.status, 200) << other.error.toStdString();
    flood.clear();
    EXPECT_TRUE(testenv::waitUntil(
        [&] {
            return httpGet(service.value(QStringLiteral("ServiceBase")) + "/blank.html").status ==
                   200;
        },
        20000));
}

TEST(HttpFloodTest, AClientIsServedWhileMoreConnectionsThanThereArePlacesDripTheirHeads) {
    constexpr int Drippers = 600; // past the 512 places and the 64 refusals
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < rlim_t(Drippers + 128))
        GTEST_SKIP() << "needs " << Drippers + 128 << " file descriptors";
    ServiceProcess service;
    QString error;
    ASSERT_TRUE(service.start({}, &error)) << error.toStdString();
    const quint16 port = service.port(QStringLiteral("ServiceBase"));
    std::vector<std::unique_ptr<RawClient>> drippers;
    for (int i = 0; i < Drippers; ++i) {
        drippers.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(drippers.back()->connectTo(port));
        ASSERT_TRUE(drippers.back()->send("GET /blank.html HTTP/1.1\r\nX-Drip: "));
    }
    RawClient client;
    ASSERT_TRUE(client.connectTo(port));
    ASSERT_TRUE(client.send("GET /blank.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    // Every dripper keeps sending a byte now and then all the while.
    QElapsedTimer sinceDrip;
    sinceDrip.start();
    EXPECT_TRUE(testenv::waitUntil(
        [&] {
            if (sinceDrip.elapsed() >= 200) {
                for (const auto &d : drippers)
                    d->send("x", 0);
                sinceDrip.restart();
            }
            return client.closedByPeer();
        },
        15000));
    const RawClient::Reply r = client.readToEnd(1000);
    EXPECT_FALSE(r.reset);
    EXPECT_EQ(rawStatus(r.bytes), 200) << r.bytes.left(100).toStdString();
}
