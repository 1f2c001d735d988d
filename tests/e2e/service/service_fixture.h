#pragma once

#include "service_process.h"

#include <QDomDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace svctest {

// One service per test suite: the tests only read from it, so they stay
// independent of each other's order.
class BuiltinService : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service_ = new ServiceProcess;
        startError_.clear();
        if (!service_->start({QStringLiteral("--chat-interval"), QStringLiteral("100")},
                             &startError_))
            startError_ = startError_.isEmpty() ? QStringLiteral("start failed") : startError_;
    }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(startError_.isEmpty()) << startError_.toStdString(); }

    static QString at(const QString &name, const QString &path = QString()) {
        return service_->value(name) + path;
    }

    static inline ServiceProcess *service_ = nullptr;
    static inline QString startError_;
};

// The elements of one tag in document order, as the player's DOM reader lists them.
inline QStringList elementTexts(const QDomDocument &doc, const QString &tag) {
    QStringList out;
    const QDomNodeList nodes = doc.elementsByTagName(tag);
    for (int i = 0; i < nodes.size(); ++i)
        out << nodes.at(i).toElement().text();
    return out;
}

// Every href value of a page, in order (HTML entities for & decoded).
inline QStringList hrefs(const QByteArray &html) {
    QStringList out;
    static const QRegularExpression re(QStringLiteral("href=\"([^\"]*)\""));
    auto it = re.globalMatch(QString::fromUtf8(html));
    while (it.hasNext())
        out << it.next().captured(1).replace(QLatin1String("&amp;"), QLatin1String("&"));
    return out;
}

} // namespace svctest
