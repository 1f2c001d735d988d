// The request log of the real vexo-service: what a client sends cannot start
// a line, split a field or turn a line backwards.
#include "service_fixture.h"

#include "test_env.h"

#include <QDateTime>

using namespace svctest;

class RequestLogTest : public BuiltinService {};

TEST_F(RequestLogTest, OutsideTextIsWrittenWithVisibleEscapes) {
    const QByteArray marker = QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    // Raw UTF-8 in the target and the User-Agent: the line separator, NEL and
    // the right-to-left override; a tab and DEL in the referer.
    const QByteArray target = "/x" + marker +
                              "\xE2\x80\xA8"
                              "a\xC2\x85"
                              "b\xE2\x80\xAE"
                              "c";
    const QByteArray request = "GET " + target +
                               " HTTP/1.1\r\nUser-Agent: agent\xE2\x80\xAE"
                               "gnp.exe\xE2\x80\xA8next\r\nReferer: r\te\x7f"
                               "f\r\nConnection: close\r\n\r\n";
    rawExchange(service_->port(QStringLiteral("ServiceBase")), request);
    QString mine;
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            for (const QString &line : service_->logLines())
                if (line.contains(QString::fromLatin1(marker)))
                    mine = line;
            return !mine.isEmpty();
        },
        5000));
    for (const QChar c : mine)
        EXPECT_TRUE(c == QLatin1Char('\t') ||
                    (c.unicode() >= 0x20 && c.unicode() != 0x7f && c.unicode() < 0x80))
            << "U+" << QString::number(c.unicode(), 16).toStdString();
    const QStringList fields = mine.split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 8) << mine.toStdString();
    EXPECT_EQ(fields[3], "/x" + QString::fromLatin1(marker) + "\\u2028a\\u0085b\\u202ec");
    EXPECT_EQ(fields[4], "agent\\u202egnp.exe\\u2028next");
    EXPECT_EQ(fields[5], "r\\te\\u007ff");
}
