#pragma once

#include "core/justin_channel.h"

#include <QString>
#include <QStringList>

class TKorvel_IniCtrl;

// The favorites' order: by title, ASCII letters as capitals, then by
// character code. Equal titles keep no particular order.
void SortFavorites(JustinChannels &favorites);

// The title of the favorite in section `position` (from 0) when its
// "Description" is missing.
QString DefaultFavoriteTitle(int position);

// The favorites of the file, in their order: each section the store lists
// is a channel of that name with its "Description" as title. The file is
// read once, however many favorites it holds.
JustinChannels ReadFavorites(TKorvel_IniCtrl &store);

// What a pasted channel address gives in the add dialog.
struct ChannelAddress {
    enum class Verdict {
        Ok,
        NotAnAddress, // blank, or no `domain` + "/" in it (exact case)
        NoChannel,    // nothing but blanks or a "#" part after the domain
    };
    Verdict verdict = Verdict::NotAnAddress;
    QString name;
};

// The channel name is what follows the first `domain` + "/" of the address
// with ASCII letters in lower case, up to a "#". Further path parts or a
// query stay part of the name.
ChannelAddress ChannelNameFromAddress(const QString &address, const QString &domain);

// The add dialog's category items, in their order.
const QStringList &FavoriteCategoryItems();
