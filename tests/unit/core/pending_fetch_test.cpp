// A fetch beside the event loop: the same answers as a blocking fetch, told
// later from the loop, and a caller that goes or a client that closes ends it
// cleanly.
#include "core/http_fetch.h"

#include "deflate_fixture.h"
#include "loopback_http_server.h"
#include "test_env.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using loopback::Piece;
using loopback::Reply;

namespace {
// How many times a fetch said it finished.
struct Finished {
    explicit Finished(PendingFetch &fetch) {
        QObject::connect(&fetch, &PendingFetch::finished, [this] { ++count; });
    }
    int size() const { return count; }
    bool isEmpty() const { return count == 0; }
    int count = 0;
};
} // namespace

TEST(PendingFetch, AnswersAsTheBlockingFetchDoes) {
    quint16 closedPort;
    {
        loopback::Server gone;
        closedPort = gone.port();
    }
    const QByteArray body = "<streams><stream><login>a</login></stream></streams>";
    const struct {
        const char *label;
        Reply reply;
        bool ok;
        QByteArray body;
    } cases[] = {
        {"a plain body", loopback::simple(200, "OK", body), true, body},
        {"a gzip body, inflated",
         loopback::simple(200, "OK", testenv::compress(body, 31), {{"Content-Encoding", "gzip"}}),
         true, body},
        {"not found", loopback::simple(404, "Not Found", "no"), false, {}},
        {"a redirect, not followed",
         loopback::simple(302, "Found", "", {{"Location", "http://elsewhere/"}}),
         false,
         {}},
        {"a server that stalls past the read timeout", Reply{{}, false}, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        loopback::Server server;
        ASSERT_TRUE(server.listening());
        server.reply(c.reply);
        VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
        client.setReadTimeout(300);

        QByteArray blockingBody;
        const FetchResult blocking = FetchUrl(client, server.url("/list"), blockingBody);

        PendingFetch fetch(client, server.url("/list"));
        Finished finished(fetch);
        ASSERT_TRUE(testenv::waitUntil([&] { return finished.size() == 1; }));
        EXPECT_EQ(fetch.result().ok, c.ok) << fetch.result().errorText.toStdString();
        EXPECT_EQ(fetch.result().ok, blocking.ok);
        EXPECT_EQ(fetch.result().httpStatus, blocking.httpStatus);
        EXPECT_EQ(fetch.result().errorText, blocking.errorText);
        EXPECT_EQ(fetch.body(), c.body);
        EXPECT_EQ(server.requests().size(), 2);
    }

    // Addresses that are never asked: told from the event loop as well.
    for (const QString &address : {QStringLiteral("http://127.0.0.1:%1/").arg(closedPort),
                                   QStringLiteral("file:///etc/passwd")}) {
        SCOPED_TRACE(address.toStdString());
        VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
        PendingFetch fetch(client, address);
        Finished finished(fetch);
        EXPECT_TRUE(finished.isEmpty()) << "told inside the caller's own call";
        ASSERT_TRUE(testenv::waitUntil([&] { return finished.size() == 1; }));
        EXPECT_FALSE(fetch.result().ok);
        EXPECT_FALSE(fetch.result().errorText.isEmpty());
    }
}

TEST(PendingFetch, TheCallerWaitsInNoLoopOfItsOwn) {
    loopback::Server server;
    Reply slow{{Piece{0, "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\n"}},
               true};
    for (const char *part : {"s", "l", "o", "w"})
        slow.pieces.append(Piece{50, part});
    server.reply(slow);
    VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
    client.setReadTimeout(2000);

    // A timer due while the fetch runs does not run inside the call that
    // starts it (a blocking fetch's own loop would run it there).
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    PendingFetch fetch(client, server.url("/slow"));
    EXPECT_FALSE(timerRan);
    Finished finished(fetch);
    ASSERT_TRUE(testenv::waitUntil([&] { return finished.size() == 1; }));
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(fetch.result().ok) << fetch.result().errorText.toStdString();
    EXPECT_EQ(fetch.body(), "slow");
}

TEST(PendingFetch, AClosedClientFailsItAndDeletingItCancels) {
    loopback::Server server;
    server.reply(Reply{{}, false}); // never answers
    {
        auto client = std::make_unique<VexoHttpClient>(VexoHttpClient::mainIdHTTP1());
        client->setReadTimeout(5000);
        PendingFetch fetch(*client, server.url("/"));
        Finished finished(fetch);
        ASSERT_TRUE(testenv::waitUntil([&] { return server.requests().size() == 1; }));
        client.reset();
        ASSERT_TRUE(testenv::waitUntil([&] { return finished.size() == 1; }));
        EXPECT_FALSE(fetch.result().ok);
        EXPECT_EQ(fetch.result().errorText, "The HTTP client was closed during the download");
    }
    {
        VexoHttpClient client = VexoHttpClient::mainIdHTTP1();
        client.setReadTimeout(5000);
        auto fetch = std::make_unique<PendingFetch>(client, server.url("/"));
        bool told = false;
        QObject::connect(fetch.get(), &PendingFetch::finished, [&] { told = true; });
        ASSERT_TRUE(testenv::waitUntil([&] { return server.requests().size() == 2; }));
        fetch.reset();
        // The client lives on and fetches again.
        server.reply(loopback::simple(200, "OK", "again"));
        QByteArray body;
        EXPECT_TRUE(FetchUrl(client, server.url("/"), body).ok);
        EXPECT_EQ(body, "again");
        EXPECT_FALSE(told);
    }
}
