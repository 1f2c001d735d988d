#include "favorites/favorites_store.h"

#include "core/text_compare.h"

#include <algorithm>

void SortFavorites(JustinChannels &favorites) {
    std::sort(favorites.begin(), favorites.end(),
              [](const JustinChannel &a, const JustinChannel &b) {
                  return TitleLessAsciiUpper(a.Title(), b.Title());
              });
}

QString DefaultFavoriteTitle(int position) {
    return QStringLiteral("Channel ") + QString::number(position);
}
