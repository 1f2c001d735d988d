#pragma once

#include "catalogue.h"
#include "core/version.h"
#include "http_server.h"
#include "service_addresses.h"

#include <QElapsedTimer>

namespace vexosvc {

// What every request handler may read; built once before the first request.
struct ServiceContext {
    ServiceAddresses addresses;
    Catalogue catalogue;
    QString mediaRoot; // canonical folder, or empty when no media folder was given
    int chatIntervalMs = VEXO_CHAT_INTERVAL_MS;
    QElapsedTimer running; // since the start: the catalogue's timetable counts from it
    // Off, a stream with a timetable stays on the air (the tests' services,
    // whose lists must not change under them, and a bare context).
    bool timetable = false;

    qint64 secondsRunning() const { return running.isValid() ? running.elapsed() / 1000 : 0; }
    bool isLive(const JustinStream &s) const {
        return timetable ? s.liveAt(secondsRunning()) : s.live;
    }
};

HttpResponse handleRequest(const ServiceContext &ctx, int role, const HttpRequest &request);

HttpResponse handleProduct(const ServiceContext &ctx, const HttpRequest &request);
HttpResponse handleAdHost(const ServiceContext &ctx, const HttpRequest &request);
HttpResponse handleAdClick(const ServiceContext &ctx, const HttpRequest &request);
HttpResponse handleFlashPlayer(const ServiceContext &ctx, const HttpRequest &request);
HttpResponse handleFacebook(const ServiceContext &ctx, const HttpRequest &request);
HttpResponse handleJustinApi(const ServiceContext &ctx, const HttpRequest &request);
HttpResponse handleJustinSite(const ServiceContext &ctx, const HttpRequest &request);
HttpResponse handleVeetle(const ServiceContext &ctx, const HttpRequest &request);

} // namespace vexosvc
