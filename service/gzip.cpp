/*
 * Packs a whole buffer with a single zlib call, keeping no state between calls.
 */
#include "gzip.h"

#include <zlib.h>

namespace vexosvc {

QByteArray gzipCompress(const QByteArray &data, int level) {
    z_stream zs{};
    // 15 + 16: largest window, gzip wrapper instead of zlib's.
    if (deflateInit2(&zs, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out;
    // Sized for the worst case, because deflate runs once and the output never grows.
    out.resize(int(deflateBound(&zs, uLong(data.size()))) + 32);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    const qsizetype written = out.size() - qsizetype(zs.avail_out);
    // Frees zlib's state before the result check, so both outcomes release it.
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return {};
    out.truncate(written);
    return out;
}

} // namespace vexosvc
