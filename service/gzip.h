#pragma once

#include <QByteArray>

namespace vexosvc {

// A gzip member (RFC 1952) holding `data`; empty on failure.
QByteArray gzipCompress(const QByteArray &data, int level = 6);

} // namespace vexosvc
