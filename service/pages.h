#pragma once

#include "http_server.h"

#include <QString>

namespace vexosvc {

struct ServiceContext;

// A plain page in the house style; `bodyHtml` is markup built by our own code
// with every value already escaped.
HttpResponse simplePage(const QString &title, const QString &heading, const QString &subheading,
                        const QString &bodyHtml, const QString &accent = QStringLiteral("#37474f"),
                        int status = 200);
HttpResponse notFoundPage(const QString &what);

struct TestCard {
    QString name;     // big caption
    QString service;  // "Justin.tv", "Veetle"
    QString subtitle; // a line under the service
    int width = 0;    // CSS pixels; 0 fills the window
    int height = 0;
    QString mediaUrl; // plays this instead when set (falls back to the card)
};
QString testCardPage(const TestCard &card);
// The test card script alone, for pages that embed a card of their own.
QString testCardScript();

// Deterministic colour of a channel, so its tile and card match everywhere.
int hueOf(const QString &text);

// Resolves `relative` (below "/media/") to a readable file inside the media
// folder, or returns empty: "..", symbolic links that lead out, folders and
// anything else outside the folder are never served.
QString resolveMediaFile(const QString &mediaRoot, const QString &relative);
// "/media/<file>" with each path segment percent-encoded.
QString mediaUrlPath(const QString &relative);
// Answers "/media/..." requests; other paths are not its business.
bool isMediaPath(const QString &path);
HttpResponse serveMedia(const ServiceContext &ctx, const HttpRequest &request);

} // namespace vexosvc
