#pragma once

#include "core/justin_channel.h"

#include <QString>

// The favorites' order: by title, ASCII letters as capitals, then by
// character code. Equal titles keep no particular order.
void SortFavorites(JustinChannels &favorites);

// The title of the favorite in section `position` (from 0) when its
// "Description" is missing.
QString DefaultFavoriteTitle(int position);
