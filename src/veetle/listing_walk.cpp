#include "veetle/listing_walk.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Where the array should open: after a byte-order mark and white space.
qsizetype arrayOpening(const char *p, qsizetype n) {
    qsizetype i = 0;
    if (n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        i = 3;
    while (i < n && (p[i] == ' ' || p[i] == '\t' || p[i] == '\r' || p[i] == '\n'))
        ++i;
    return i < n && p[i] == '[' ? i : -1;
}

// Where the walk is between bytes.
struct WalkState {
    qsizetype depth = 0;
    bool inString = false;
    bool escaped = false; // the byte before, inside a string, escapes this one
};

// Takes byte `c` at offset `at`; true when it closes the array.
inline bool step(WalkState &s, char c, qsizetype at, std::vector<qsizetype> *separators) {
    if (s.inString) {
        if (s.escaped)
            s.escaped = false;
        else if (c == '\\')
            s.escaped = true;
        else if (c == '"')
            s.inString = false;
        return false;
    }
    switch (c) {
    case '"':
        s.inString = true;
        break;
    case '[':
    case '{':
        ++s.depth;
        break;
    case ']':
    case '}':
        return --s.depth == 0;
    case ',':
        if (s.depth == 1 && separators)
            separators->push_back(at);
        break;
    default:
        break;
    }
    return false;
}

// Bit i of each mask says whether byte i of a 64-byte block is that byte.
struct BlockBytes {
    quint64 quote = 0;
    quint64 backslash = 0;
    quint64 open = 0;  // [ or {
    quint64 close = 0; // ] or }
    quint64 comma = 0;
};

BlockBytes classify(const char *block) {
    BlockBytes b;
#if defined(__SSE2__)
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + 16 * k));
        // '[' and '{' differ only in 0x20, as do ']' and '}'.
        const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
        const auto bits = [k](__m128i equal) {
            return quint64(quint32(_mm_movemask_epi8(equal))) << (16 * k);
        };
        b.quote |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')));
        b.backslash |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
        b.open |= bits(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{')));
        b.close |= bits(_mm_cmpeq_epi8(folded, _mm_set1_epi8('}')));
        b.comma |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(',')));
    }
#else
    for (int i = 0; i < 64; ++i) {
        const quint64 bit = quint64(1) << i;
        switch (block[i]) {
        case '"':
            b.quote |= bit;
            break;
        case '\\':
            b.backslash |= bit;
            break;
        case '[':
        case '{':
            b.open |= bit;
            break;
        case ']':
        case '}':
            b.close |= bit;
            break;
        case ',':
            b.comma |= bit;
            break;
        default:
            break;
        }
    }
#endif
    return b;
}

// Bit i: the parity of the set bits 0..i.
inline quint64 prefixXor(quint64 x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// The bits below bit k (k from 0 to 64).
inline quint64 below(int k) {
    return k >= 64 ? ~quint64(0) : (quint64(1) << k) - 1;
}

} // namespace

ListingArrayBounds WalkListingArrayBytewise(QByteArrayView document,
                                            std::vector<qsizetype> *separators) {
    const char *p = document.data();
    const qsizetype n = document.size();
    const qsizetype start = arrayOpening(p, n);
    if (start < 0)
        return {};
    WalkState state;
    for (qsizetype i = start; i < n; ++i)
        if (step(state, p[i], i, separators))
            return {start, i + 1};
    return {};
}

// A listing is mostly strings, and the bytes that matter are few: 64 bytes
// are looked at together, the quotes among them say which bytes lie inside a
// string, and only the brackets and commas outside strings are visited. A
// block with a backslash is walked a byte at a time, as escapes are rare.
ListingArrayBounds WalkListingArray(QByteArrayView document, std::vector<qsizetype> *separators) {
    const char *p = document.data();
    const qsizetype n = document.size();
    const qsizetype start = arrayOpening(p, n);
    if (start < 0)
        return {};
    WalkState state;
    char last[64];
    for (qsizetype i = start; i < n; i += 64) {
        const qsizetype length = std::min<qsizetype>(64, n - i);
        const char *block = p + i;
        if (length < 64) {
            // Zero bytes are none of those the walk looks for.
            std::memset(last, 0, sizeof last);
            std::memcpy(last, block, size_t(length));
            block = last;
        }
        // The walk reads faster than memory comes unasked.
        if (n - i > 2048)
            __builtin_prefetch(p + i + 2048);
        const BlockBytes b = classify(block);
        if (b.backslash || state.escaped) {
            for (qsizetype j = 0; j < length; ++j)
                if (step(state, block[j], i + j, separators))
                    return {start, i + j + 1};
            continue;
        }
        // Inside a string: from its opening quote up to its closing one.
        const quint64 inside = prefixXor(b.quote) ^ (state.inString ? ~quint64(0) : 0);
        state.inString = inside >> 63;
        // Depth changes only at brackets, which are few: between two of them
        // the commas are the array's own when the depth is one.
        quint64 brackets = (b.open | b.close) & ~inside;
        const quint64 commas = b.comma & ~inside;
        int from = 0;
        for (;;) {
            const int j = brackets ? __builtin_ctzll(brackets) : 64;
            if (state.depth == 1 && separators)
                for (quint64 left = commas & below(j) & ~below(from); left; left &= left - 1)
                    separators->push_back(i + __builtin_ctzll(left));
            if (j == 64)
                break;
            if (b.open & (quint64(1) << j)) {
                ++state.depth;
            } else if (--state.depth == 0) {
                return {start, i + j + 1};
            }
            brackets &= brackets - 1;
            from = j + 1;
        }
    }
    return {};
}
