#include "ui/line_logos.h"

#include "core/http_client.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QTimer>
#include <QUrl>

namespace {
constexpr int kAtOnce = 4;
constexpr int kWantedAtMost = 64; // older wishes are for lines long scrolled past
constexpr qint64 kBytesAtMost = 256 * 1024;
constexpr int kIconsAtMost = 5000; // then the cache starts again
constexpr int kTransferMs = 10000;
} // namespace

LineLogos::LineLogos(QObject *parent)
    : QObject(parent),
      http_(std::make_unique<VexoHttpClient>(QStringLiteral("Logos"), false, true)),
      tell_(new QTimer(this)) {
    QPixmap blank(kSide, kSide);
    blank.fill(Qt::transparent);
    blank_ = QIcon(blank);
    tell_->setSingleShot(true);
    tell_->setInterval(100);
    connect(tell_, &QTimer::timeout, this, &LineLogos::arrived);
}

LineLogos::~LineLogos() = default;

QIcon LineLogos::icon(const QString &address) {
    if (address.isEmpty())
        return blank_;
    const auto known = icons_.constFind(address);
    if (known != icons_.constEnd())
        return *known;
    if (!running_.contains(address)) {
        wanted_.removeOne(address);
        wanted_.append(address);
        while (wanted_.size() > kWantedAtMost)
            wanted_.removeFirst();
        // After the paint that asked: the lines in sight all ask first.
        QTimer::singleShot(0, this, &LineLogos::startFetches);
    }
    return blank_;
}

void LineLogos::startFetches() {
    while (running_.size() < kAtOnce && !wanted_.isEmpty()) {
        const QString address = wanted_.takeLast();
        const QUrl url(address);
        if (!url.isValid() ||
            (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
            icons_.insert(address, blank_);
            continue;
        }
        QNetworkRequest request(url);
        request.setTransferTimeout(kTransferMs);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = http_->manager()->get(request);
        running_.insert(address);
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
            if (received > kBytesAtMost)
                reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this,
                [this, reply, address] { finished(reply, address); });
    }
}

void LineLogos::finished(QNetworkReply *reply, const QString &address) {
    reply->deleteLater();
    running_.remove(address);
    QIcon icon = blank_;
    if (reply->error() == QNetworkReply::NoError) {
        const QByteArray bytes = reply->read(kBytesAtMost + 1);
        QImage image;
        if (bytes.size() <= kBytesAtMost && image.loadFromData(bytes) && !image.isNull()) {
            // Drawn once at twice the size, for screens of double density.
            icon = QIcon(QPixmap::fromImage(
                image.scaled(2 * kSide, 2 * kSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
    }
    if (icons_.size() >= kIconsAtMost)
        icons_.clear();
    icons_.insert(address, icon);
    if (!tell_->isActive())
        tell_->start();
    startFetches();
}
