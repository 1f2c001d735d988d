/*
 * Produces compressed test data with zlib, using a buffer sized for the worst case and then cut to
 * the bytes written.
 */
#pragma once

#include <QByteArray>

#include <zlib.h>

namespace testenv {

// `data` compressed in one go. windowBits: 31 gzip, 15 zlib-wrapped deflate,
// -15 raw deflate.
inline QByteArray compress(const QByteArray &data, int windowBits, int level = 6,
                           int memLevel = 8) {
    // Zeroed zalloc, zfree and opaque make zlib use its default allocator.
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, windowBits, memLevel, Z_DEFAULT_STRATEGY);
    // The bound depends on the settings given to deflateInit2, so it is asked for afterwards; with
    // that much room a single Z_FINISH call needs no loop.
    QByteArray out(qsizetype(deflateBound(&zs, uLong(data.size())) + 64), '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

} // namespace testenv
