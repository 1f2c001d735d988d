#pragma once

#include "core/justin_channel.h"
#include "core/veetle_channel.h"

#include <QString>

// Window state that several subsystems share. A plain struct so logic can
// take it by reference without knowing the window.
struct MainState {
    bool StartingUp = false;
    bool FirstShowDone = false;
    bool SkinsEnabled = false;
    QString CurrentLanguage;
    QString PreviewCategory;
    QString JustinLanguage;
    bool FavoritesMode = false;
    QString CurrentChannel;
    QString ShareText;
    QList<JustinChannel> JustinChannels;
    QList<VeetleChannel> VeetleChannels;
    // The Veetle list's HD box: HD channels play their view page directly.
    bool VeetleHd = true;
    struct VeetleListingCache VeetleListingCache;
};
