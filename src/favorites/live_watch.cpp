#include "favorites/live_watch.h"

#include "core/addresses.h"
#include "core/http_fetch.h"
#include "core/log.h"
#include "core/system_proxy.h"
#include "justin/justin_query.h"

#include <QTimer>

LiveWatch::LiveWatch(VexoHttpClient &http, const AddressTable &addresses, const ConfigStore &config,
                     std::function<QStringList()> favoriteNames, QObject *parent)
    : QObject(parent), http_(http), addresses_(addresses), config_(config),
      favoriteNames_(std::move(favoriteNames)) {
    live_.ok = true;
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("LiveCheckTimer"));
    connect(timer_, &QTimer::timeout, this, &LiveWatch::checkNow);
}

LiveWatch::~LiveWatch() {
    for (const Running &r : std::as_const(running_))
        delete r.fetch;
}

void LiveWatch::start() {
    timer_->start(LiveCheckIntervalMs(config_));
    // The favorites view entered at the start may have asked already.
    if (!checking())
        checkNow();
}

void LiveWatch::checkNow() {
    if (checking()) {
        again_ = true;
        return;
    }
    const QStringList names = favoriteNames_();
    announcer_.keepOnly(names);
    // The interval counts from the last check, whoever asked for it.
    if (timer_->isActive())
        timer_->start(LiveCheckIntervalMs(config_));
    const QList<JustinQuery::LiveCheckRequest> requests =
        JustinQuery::buildLiveCheckRequests(addresses_.JustinApiBase(), names);
    if (requests.isEmpty()) {
        live_ = LiveStreams();
        live_.ok = true;
        emit checked();
        return;
    }
    // The catalogue's own settings, as the list's download sets them.
    DetectProxy(http_);
    http_.setNoCacheHeaders();
    http_.setUserAgent(QStringLiteral("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)"));
    http_.setReadTimeout(10000);
    http_.setTransferDeadline(30000);
    answered_.clear();
    found_ = LiveStreams();
    found_.ok = true;
    for (const JustinQuery::LiveCheckRequest &request : requests) {
        auto *fetch = new PendingFetch(http_, request.url, this);
        running_.append({fetch, request.names});
        connect(fetch, &PendingFetch::finished, this, [this, fetch] {
            for (qsizetype i = 0; i < running_.size(); ++i) {
                if (running_[i].fetch != fetch)
                    continue;
                const LiveStreams reply =
                    fetch->result().ok ? ParseLiveStreams(fetch->body()) : LiveStreams();
                if (reply.ok) {
                    answered_ += running_[i].names;
                    found_.merge(reply);
                } else {
                    WriteLog(QStringLiteral("Err - Live check failed: ") +
                             (fetch->result().ok ? QStringLiteral("not a stream list")
                                                 : fetch->result().errorText));
                    // No answer: these favorites keep what was known of them.
                    for (const QString &name : std::as_const(running_[i].names))
                        if (const LiveStream *known = live_.find(name))
                            found_.byName.insert(known->login.toCaseFolded(), *known);
                }
                running_.removeAt(i);
                break;
            }
            fetch->deleteLater();
            finishWhenAllEnded();
        });
    }
}

void LiveWatch::finishWhenAllEnded() {
    if (checking())
        return;
    live_ = found_;
    const QStringList announce = announcer_.update(answered_, live_);
    emit checked();
    QList<LiveStream> streams;
    for (const QString &name : announce)
        if (const LiveStream *s = live_.find(name))
            streams.append(*s);
    if (!streams.isEmpty())
        emit wentLive(streams);
    if (std::exchange(again_, false))
        checkNow();
}
