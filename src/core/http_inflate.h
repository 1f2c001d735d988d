#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Inflates a body sent with the "gzip" or "deflate" content encoding
// ("deflate" may be zlib-wrapped or raw). Returns false on corrupt or
// truncated data or when the result would exceed `maxSize` bytes.
bool InflateBody(const QByteArray &body, bool gzip, qint64 maxSize, QByteArray &out,
                 QString *errorText = nullptr);
