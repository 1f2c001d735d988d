#include "core/link_handoff.h"

#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

TEST(LinkHandoff, WhatALinkFromTheDesktopMayBe) {
    const QByteArray longest = "vexo://" + QByteArray(LinkHandoff::MaxLinkBytes - 7, 'a');
    const struct {
        QByteArray line;
        const char *problem; // empty: taken
    } cases[] = {
        {"vexo://somebody", ""},
        {"veet://4f2a77c1", ""},
        {"vexo://%C3%A9t%C3%A9", ""},
        {"vexo://\xc3\xa9t\xc3\xa9", ""},
        {longest, ""},
        {longest + "a", "longer than 2048 bytes"},
        {"", "empty"},
        {"vexo://a\rb", "holds a control character"},
        {QByteArray("vexo://a\0b", 10), "holds a control character"},
        {"vexo://a\tb", "holds a control character"},
        {"vexo://\xc3", "not UTF-8"},
        {"vexo://\xff\xfe", "not UTF-8"},
        {"http://example.com/", "not a vexo:// or veet:// link"},
        {"page://2", "not a vexo:// or veet:// link"},
        {"VEXO://somebody", "not a vexo:// or veet:// link"},
        {" vexo://somebody", "not a vexo:// or veet:// link"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.left(40).toStdString());
        EXPECT_EQ(LinkHandoff::problemWith(c.line), QString::fromLatin1(c.problem));
    }
    // What a log line shows of a link: one line, and not all of a long one.
    const QString shown = LinkHandoff::forLog("vexo://a\nb\x01" + QString(500, 'x'));
    EXPECT_FALSE(shown.contains('\n'));
    EXPECT_TRUE(shown.startsWith("vexo://a?b?x"));
    EXPECT_LT(shown.size(), 260);
    EXPECT_TRUE(shown.endsWith("(511 characters)"));
}

namespace {

class LinkServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("Tamsel_Vexo_Player.link");
        QObject::connect(&server_, &LinkServer::refused, &server_,
                         [this](const QString &why) { refusals_ << why; });
    }
    void listen() {
        QString problem;
        ASSERT_TRUE(server_.listen(path_, true, &problem)) << problem.toStdString();
    }
    // Sends raw bytes (closing after them when `close`) and returns the
    // answer, served by this thread's event loop.
    QByteArray exchange(const QByteArray &bytes, bool close = false) {
        QLocalSocket socket;
        socket.connectToServer(path_);
        EXPECT_TRUE(socket.waitForConnected(2000));
        socket.write(bytes);
        socket.flush();
        if (close) {
            socket.disconnectFromServer();
            testenv::waitUntil([&] { return !refusals_.isEmpty(); }, 5000);
            return {};
        }
        QByteArray answer;
        testenv::waitUntil(
            [&] {
                answer += socket.readAll();
                return answer.contains('\n') || socket.state() == QLocalSocket::UnconnectedState;
            },
            5000);
        return answer + socket.readAll();
    }
    QTemporaryDir dir_;
    QString path_;
    LinkServer server_;
    QStringList refusals_;
};

} // namespace

TEST_F(LinkServerTest, AWellFormedLinkReachesTheAcceptorWhoseWordIsTheAnswer) {
    listen();
    QStringList followed;
    bool follow = true;
    server_.setAcceptor([&](const QString &link) {
        followed << link;
        return follow;
    });
    EXPECT_EQ(exchange("vexo://somebody\n"), "OK\n");
    follow = false;
    EXPECT_EQ(exchange("vexo://\n"), "REFUSED\n");
    EXPECT_EQ(followed, (QStringList{"vexo://somebody", "vexo://"}));
    EXPECT_TRUE(refusals_.isEmpty()) << refusals_.join("; ").toStdString();

    // The socket file is its owner's alone.
    const QFileInfo socket(path_);
    ASSERT_TRUE(socket.exists());
    EXPECT_EQ(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}

TEST_F(LinkServerTest, LinesThatAreNoLinkAreRefusedAndSaidWhy) {
    listen();
    QStringList followed;
    server_.setAcceptor([&](const QString &link) {
        followed << link;
        return true;
    });
    const QByteArray tooLong = "vexo://" + QByteArray(3000, 'a') + "\n";
    const struct {
        const char *label;
        QByteArray bytes;
        const char *why;
    } cases[] = {
        {"two lines", "vexo://one\nvexo://two\n", "more than one line: vexo://one"},
        {"too long", tooLong, "a link longer than 2048 bytes: vexo://aaa"},
        {"foreign scheme", "http://example.com/\n", "not a vexo:// or veet:// link: http://"},
        {"command scheme", "page://3\n", "not a vexo:// or veet:// link: page://3"},
        {"control character", "vexo://a\rb\n", "holds a control character: vexo://a?b"},
        {"not UTF-8", "vexo://\xff\n", "not UTF-8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        refusals_.clear();
        EXPECT_EQ(exchange(c.bytes), "REFUSED\n");
        ASSERT_EQ(refusals_.size(), 1);
        EXPECT_TRUE(refusals_.first().startsWith(c.why)) << refusals_.first().toStdString();
    }
    {
        SCOPED_TRACE("no end of line");
        refusals_.clear();
        exchange("vexo://unfinished", true);
        ASSERT_EQ(refusals_.size(), 1);
        EXPECT_EQ(refusals_.first(), "a link without its end of line: vexo://unfinished");
    }
    EXPECT_TRUE(followed.isEmpty()) << followed.join("; ").toStdString();
    // The server still takes a good one afterwards.
    EXPECT_EQ(exchange("veet://4f2a77c1\n"), "OK\n");
    EXPECT_EQ(followed, QStringList{"veet://4f2a77c1"});
}

TEST_F(LinkServerTest, LinksThatArriveBeforeTheWindowWaitForIt) {
    listen();
    QLocalSocket socket;
    socket.connectToServer(path_);
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write("vexo://early\n");
    socket.flush();
    // Served, but nobody there to follow it yet: no answer.
    testenv::waitUntil([] { return false; }, 300);
    EXPECT_EQ(socket.bytesAvailable(), 0);
    QStringList followed;
    server_.setAcceptor([&](const QString &link) {
        followed << link;
        return true;
    });
    EXPECT_EQ(followed, QStringList{"vexo://early"});
    ASSERT_TRUE(testenv::waitUntil([&] { return socket.bytesAvailable() >= 3; }, 5000));
    EXPECT_EQ(socket.readAll(), "OK\n");
}

TEST_F(LinkServerTest, ASecondStartFindsTheListenerAndAStaleSocketIsReplaced) {
    // What a crashed player leaves behind: a socket file nobody listens on.
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path_);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
        ASSERT_TRUE(QFileInfo::exists(path_));
    }
    QString detail;
    EXPECT_EQ(LinkHandoff::sendLink({path_}, "vexo://x", &detail, 300),
              LinkHandoff::Delivery::NoPlayer);
    EXPECT_TRUE(detail.contains(path_)) << detail.toStdString();

    listen();
    QStringList followed;
    server_.setAcceptor([&](const QString &link) {
        followed << link;
        return link != "vexo://refused";
    });
    // The sending side blocks, so it runs in a child process of its own
    // while this one serves.
    const QString missing = dir_.filePath("nobody-here.link");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QString d;
        const auto first = LinkHandoff::sendLink({missing, path_}, "vexo://somebody", &d, 5000);
        const auto second = LinkHandoff::sendLink({path_}, "vexo://refused", &d, 5000);
        ::_exit(first == LinkHandoff::Delivery::Delivered &&
                        second == LinkHandoff::Delivery::Refused
                    ? 0
                    : 1);
    }
    int status = -1;
    ASSERT_TRUE(
        testenv::waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 15000));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(followed, (QStringList{"vexo://somebody", "vexo://refused"}));
}

TEST_F(LinkServerTest, OnlyTheSameUserIsHeard) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's connection takes root";
    listen();
    QStringList followed;
    server_.setAcceptor([&](const QString &link) {
        followed << link;
        return true;
    });
    auto connectAsNobody = [this] {
        return testenv::runUnprivileged([this] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray native = QFile::encodeName(path_);
            std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
                return errno == EACCES ? 2 : 3;
            const char line[] = "vexo://from-another-user\n";
            return ::write(fd, line, sizeof line - 1) == ssize_t(sizeof line - 1) ? 0 : 4;
        });
    };
    // The socket's own permission bits keep the other user out...
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther);
    EXPECT_EQ(connectAsNobody(), 2);
    // ... and with them opened wide, the kernel's word on who connected does.
    QFile::setPermissions(path_, QFile::Permissions(0x7777));
    EXPECT_EQ(connectAsNobody(), 0);
    ASSERT_TRUE(testenv::waitUntil([&] { return !refusals_.isEmpty(); }, 5000));
    EXPECT_EQ(refusals_, QStringList{"a connection of user 65534"});
    EXPECT_TRUE(followed.isEmpty());
}
