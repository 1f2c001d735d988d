#include "favorites/favorites_store.h"

#include <algorithm>

namespace {
ushort upperAscii(ushort c) {
    return c >= 'a' && c <= 'z' ? ushort(c - ('a' - 'A')) : c;
}

bool titleLess(const QString &a, const QString &b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const ushort x = upperAscii(a.at(i).unicode());
        const ushort y = upperAscii(b.at(i).unicode());
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}
} // namespace

void SortFavorites(JustinChannels &favorites) {
    std::sort(favorites.begin(), favorites.end(), [](const JustinChannel &a, const JustinChannel &b) {
        return titleLess(a.Title(), b.Title());
    });
}

QString DefaultFavoriteTitle(int position) {
    return QStringLiteral("Channel ") + QString::number(position);
}
