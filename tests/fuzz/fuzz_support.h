#pragma once

// What every fuzz target shares: a check that stops the run with a message
// libFuzzer keeps beside the crashing input, a temporary folder of this
// process, and small helpers to cut the input into parts.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond);       \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

#define FUZZ_CHECK_EQ(a, b)                                                                        \
    do {                                                                                           \
        if (!((a) == (b))) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s == %s\n  left:  %s\n  right: %s\n",   \
                         __FILE__, __LINE__, #a, #b, qPrintable(fuzzsupport::show(a)),             \
                         qPrintable(fuzzsupport::show(b)));                                        \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace fuzzsupport {

inline QString show(const QString &s) {
    return s.left(300);
}
inline QString show(const QByteArray &b) {
    return QString::fromLatin1(b.left(300).toPercentEncoding(" /:=[]<>\"'"));
}
template <typename T> QString show(const T &v) {
    return QString::number(v);
}
inline QString show(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// A folder of this process only (under TMPDIR), removed when it ends.
inline QString tempDir() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vexo-fuzz-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder: %s\n", qPrintable(dir.errorString()));
        std::abort();
    }
    return dir.path();
}

// A query value the way vexo-service reads it (percent-decoding, then
// UTF-8). QUrlQuery's own decoding keeps noncharacters such as U+3FFFF
// encoded, which no reader of ours does.
inline QString queryValueAsServed(const QUrl &url, const QString &key) {
    const QString raw = QUrlQuery(url).queryItemValue(key, QUrl::FullyEncoded);
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw.toLatin1()));
}

// The input as a queue of parts: each part is the bytes up to the next
// separator byte sequence, so seeds stay readable files.
class Parts {
public:
    Parts(const uint8_t *data, size_t size, QByteArray separator = "\n--\n")
        : bytes_(reinterpret_cast<const char *>(data), qsizetype(size)),
          separator_(std::move(separator)) {}

    bool atEnd() const { return pos_ > bytes_.size(); }
    QByteArray next() {
        if (atEnd())
            return {};
        const qsizetype at = bytes_.indexOf(separator_, pos_);
        const qsizetype end = at < 0 ? bytes_.size() : at;
        const QByteArray part = bytes_.mid(pos_, end - pos_);
        pos_ = at < 0 ? bytes_.size() + 1 : at + separator_.size();
        return part;
    }
    QByteArray rest() {
        if (atEnd())
            return {};
        const QByteArray r = bytes_.mid(pos_);
        pos_ = bytes_.size() + 1;
        return r;
    }

private:
    QByteArray bytes_;
    QByteArray separator_;
    qsizetype pos_ = 0;
};

} // namespace fuzzsupport
