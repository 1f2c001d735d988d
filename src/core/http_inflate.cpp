/*
 * Inflates a whole compressed body held in memory, 64 KiB of output at a time. For deflate, a look
 * at the first two bytes tells a zlib-wrapped stream from a raw one. The output collects in a
 * local buffer that reaches `out` only on success, so a failed call leaves `out` untouched.
 */
#include "core/http_inflate.h"

#include <zlib.h>

#include <algorithm>

bool InflateBody(const QByteArray &body, bool gzip, qint64 maxSize, QByteArray &out,
                 QString *errorText) {
    auto fail = [&](const QString &why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    if (body.isEmpty()) {
        out.clear();
        return true;
    }

    int windowBits = 15 + 16; // gzip wrapper
    if (!gzip) {
        // "deflate" is meant to be zlib-wrapped, but many servers send the
        // raw stream; the zlib header is recognisable by its check bits.
        const auto b0 = static_cast<unsigned char>(body.at(0));
        const auto b1 = body.size() > 1 ? static_cast<unsigned char>(body.at(1)) : 0u;
        // The bytes 0x78 0x9c pass: the low nibble is 8, the high one 7, and 0x789c is 30876, or
        // 31 * 996.
        const bool zlibHeader =
            body.size() > 1 && (b0 & 0x0f) == 8 && (b0 >> 4) <= 7 && ((b0 << 8) | b1) % 31 == 0;
        windowBits = zlibHeader ? 15 : -15;
    }

    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK)
        return fail(QStringLiteral("Cannot start inflating the body"));
    struct Ender {
        z_stream *zs;
        ~Ender() { inflateEnd(zs); }
    } ender{&zs};

    const auto *input = reinterpret_cast<const Bytef *>(body.constData());
    qsizetype fed = 0;
    QByteArray result;
    constexpr int kChunk = 64 * 1024;
    unsigned char chunk[kChunk];

    for (;;) {
        if (zs.avail_in == 0 && fed < body.size()) {
            // avail_in is only a uInt, so a larger body goes in as parts of at most 1 GiB.
            const qsizetype part = std::min<qsizetype>(body.size() - fed, 1 << 30);
            zs.next_in = const_cast<Bytef *>(input + fed);
            zs.avail_in = uInt(part);
            fed += part;
        }
        zs.next_out = chunk;
        zs.avail_out = kChunk;
        const int ret = inflate(&zs, Z_NO_FLUSH);
        if (ret == Z_NEED_DICT || ret == Z_DATA_ERROR || ret == Z_MEM_ERROR ||
            ret == Z_STREAM_ERROR)
            return fail(QStringLiteral("Corrupt %1 body").arg(gzip ? "gzip" : "deflate"));

        const qsizetype produced = kChunk - qsizetype(zs.avail_out);
        // Tested before the append, so `result` never grows past the cap; exactly maxSize bytes
        // still pass.
        if (qint64(result.size()) + produced > maxSize)
            return fail(QStringLiteral("Inflated body exceeds %1 bytes").arg(maxSize));
        result.append(reinterpret_cast<const char *>(chunk), produced);

        const bool inputLeft = zs.avail_in > 0 || fed < body.size();
        if (ret == Z_STREAM_END) {
            // A gzip body may hold several members one after the other.
            if (gzip && inputLeft) {
                if (zs.avail_in == 0) {
                    const qsizetype part = std::min<qsizetype>(body.size() - fed, 1 << 30);
                    zs.next_in = const_cast<Bytef *>(input + fed);
                    zs.avail_in = uInt(part);
                    fed += part;
                }
                if (zs.avail_in >= 2 && zs.next_in[0] == 0x1f && zs.next_in[1] == 0x8b) {
                    // The reset keeps next_in and avail_in, so the next member is read from where
                    // this one ended and its output joins `result`.
                    inflateReset(&zs);
                    continue;
                }
            }
            break; // trailing padding after the stream is ignored
        }
        // Unused room in the chunk with no input left means inflate wanted more. A completely full
        // chunk may have further output behind it, so it gets another pass.
        if (ret == Z_BUF_ERROR || (!inputLeft && zs.avail_out != 0))
            return fail(QStringLiteral("Truncated %1 body").arg(gzip ? "gzip" : "deflate"));
    }
    out = result;
    return true;
}
