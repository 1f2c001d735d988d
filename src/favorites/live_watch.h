#pragma once

#include "favorites/live_favorites.h"
#include "justin/justin_stream_list.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class AddressTable;
class ConfigStore;
class PendingFetch;
class QTimer;
class VexoHttpClient;

// The favorites' live check in the background: every "Settings\LiveCheckSeconds"
// and whenever asked (the favorites view entered), the stream list asked with
// "channel=" for every favorite at once, beside the event loop, so the window
// never waits for it. What it finds is `live()` (the view's marks) and, through
// the announcer, `wentLive` (the desktop's notices).
class LiveWatch : public QObject {
    Q_OBJECT
public:
    // `favoriteNames` gives the names of the favorites now, at every check.
    LiveWatch(VexoHttpClient &http, const AddressTable &addresses, const ConfigStore &config,
              std::function<QStringList()> favoriteNames, QObject *parent = nullptr);
    ~LiveWatch() override;

    // The first check (unless one runs), and the timer from then on.
    void start();
    // A check now; while one runs, another follows it once it has ended.
    void checkNow();
    bool checking() const { return !running_.isEmpty(); }

    // What the checks found: a favorite whose request got no answer keeps
    // what the check before found of it.
    const LiveStreams &live() const { return live_; }
    const LiveAnnouncer &announcer() const { return announcer_; }
    QTimer *timer() const { return timer_; }

signals:
    // A check ended; live() is what it found.
    void checked();
    // Favorites found live that were offline or unknown (never at the first
    // check after the start), each with what the reply said of it.
    void wentLive(const QList<LiveStream> &streams);

private:
    void finishWhenAllEnded();

    VexoHttpClient &http_;
    const AddressTable &addresses_;
    const ConfigStore &config_;
    std::function<QStringList()> favoriteNames_;
    QTimer *timer_ = nullptr;
    LiveAnnouncer announcer_;
    LiveStreams live_;

    struct Running {
        PendingFetch *fetch;
        QStringList names;
    };
    QList<Running> running_;
    QStringList answered_;
    LiveStreams found_;
    bool again_ = false;
};
