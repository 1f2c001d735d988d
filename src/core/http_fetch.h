#pragma once

#include "core/http_client.h"

#include <QByteArray>
#include <QString>

// Outcome of one fetch. On failure the destination is left as it was.
struct FetchResult {
    bool ok = false;
    int httpStatus = 0; // 0 when no response status arrived
    QString errorText;
    explicit operator bool() const { return ok; }
};

// A file destination: the body is written to a temporary file beside it and
// renamed over `path` only when the whole fetch succeeded.
struct FetchToFile {
    QString path;
};

// One blocking GET with the client's current settings. While it waits, a
// nested event loop keeps timers and user input running, so a handler may
// start another fetch meanwhile. Fails on connection errors, read timeouts,
// transfers that outlast the client's deadline,
// any status outside 2xx (redirects are not followed), bodies that cannot
// be inflated and inflated bodies above the client's cap. Only http and
// https addresses are fetched.
FetchResult FetchUrl(VexoHttpClient &client, const QString &url, QByteArray &buffer);
FetchResult FetchUrl(VexoHttpClient &client, const QString &url, const FetchToFile &file);
// Text in the charset the response names, UTF-8 when it names none.
FetchResult FetchUrl(VexoHttpClient &client, const QString &url, QString &text);
