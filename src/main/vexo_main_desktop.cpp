// The window as the desktop reaches it from outside: the media controls on
// the session bus and channel links handed over by the desktop.
#include "main/vexo_main.h"

#include "core/log.h"
#include "favorites/favorites_room.h"
#include "favorites/favorites_store.h"
#include "favorites/live_watch.h"
#include "justin/justin_list_room.h"
#include "main/live_notices.h"
#include "player/player_room.h"
#include "promo/promo_room.h"
#include "veetle/veetle_list_room.h"
#include "veetle/veetle_player_room.h"
#include "window/desktop_room.h"
#include "window/media_controls.h"
#include "window/media_sound.h"
#include "window/recent_room.h"
#include "window/sound_room.h"
#include "window/tray_room.h"

#include <QDBusConnection>
#include <QTimer>

#include <memory>

void TVexo_Main::setupDesktop() {
    desktop_ = new DesktopRoom({justinLines_, veetleLines_, listPages_}, addresses_, this);
    auto *media = new MediaControls(this);

    // What plays, as the rooms tell it.
    connect(player_, &PlayerRoom::nowPlaying, media,
            [media](const QString &title, const QString &broadcaster) {
                media->setPlaying(title, broadcaster, QString());
            });
    connect(veetlePlayer_, &VeetlePlayerRoom::nowPlaying, media,
            [media](const QString &title, const QString &logo) {
                media->setPlaying(title, QStringLiteral("Veetle"), logo);
            });
    connect(player_, &PlayerRoom::playbackStopped, media, &MediaControls::setStopped);
    connect(promo_, &PromoRoom::playerViewTaken, media, &MediaControls::setStopped);
    connect(desktop_, &DesktopRoom::navigationChanged, media,
            [media](bool canPlay, bool canNext, bool canPrevious) {
                media->setCanPlay(canPlay);
                media->setNavigation(canNext, canPrevious);
            });

    // The media controls' buttons are the window's own commands.
    connect(media, &MediaControls::playRequested, player_, &PlayerRoom::play);
    connect(media, &MediaControls::stopRequested, player_, &PlayerRoom::stop);
    connect(media, &MediaControls::nextRequested, desktop_, &DesktopRoom::next);
    connect(media, &MediaControls::previousRequested, desktop_, &DesktopRoom::previous);
    connect(desktop_, &DesktopRoom::playSelectedRequested, player_, &PlayerRoom::play);
    connect(media, &MediaControls::raiseRequested, tray_, &TrayRoom::showWindow);
    connect(media, &MediaControls::quitRequested, this, &TVexo_Main::closeQuietly);
    connect(media, &MediaControls::openUriRequested, desktop_, &DesktopRoom::followLink);
    // The volume is the player's sound level, whoever changes it.
    ConnectSoundToMediaControls(sound_->level(), *media);

    // A link runs as if clicked in the player view, once the start's lists
    // have loaded: each load's handler has returned (the connections below
    // come after the window's own) and none is still running.
    connect(desktop_, &DesktopRoom::frontRequested, tray_, &TrayRoom::showWindow);
    // A channel watched before plays again as its link would.
    connect(recent_, &RecentRoom::linkWanted, desktop_, &DesktopRoom::followLink);
    connect(desktop_, &DesktopRoom::linkFollowed, player_,
            [this](const QString &link) { player_->allowNavigation(link); });
    auto justinListed = std::make_shared<bool>(false);
    desktop_->setListsSettled([this, justinListed] {
        return *justinListed && !justin_->firstLoadTimer()->isActive() && !justin_->loading() &&
               !veetleList_->loadTimer()->isActive() && !veetleList_->busy();
    });
    connect(justin_->firstLoadTimer(), &QTimer::timeout, desktop_, [this, justinListed] {
        *justinListed = true;
        desktop_->listsMaySettle();
    });
    connect(veetleList_->loadTimer(), &QTimer::timeout, desktop_, &DesktopRoom::listsMaySettle);

    // The favorites' live check: the marks in the favorites view, and the
    // desktop's word when one goes live (a silent start's too).
    liveWatch_ = new LiveWatch(
        liveCheckHttp, addresses_, config_,
        [this] {
            QStringList names;
            for (const JustinChannel &c : ReadFavorites(fav_inifile))
                names << c.Name();
            return names;
        },
        this);
    connect(liveWatch_, &LiveWatch::checked, favorites_,
            [this] { favorites_->markLive(liveWatch_->live()); });
    connect(favorites_, &FavoritesRoom::liveCheckWanted, liveWatch_, &LiveWatch::checkNow);
    connect(favorites_, &FavoritesRoom::playRequested, player_, &PlayerRoom::playSearchResult);
    liveNotices_ = new LiveNotices(*liveWatch_, *favorites_, *tray_, config_,
                                   QDBusConnection::sessionBus(), this);
    // From the event loop: the window is made by then, shown or not.
    QTimer::singleShot(0, liveWatch_, &LiveWatch::start);

    QString problem;
    const QString name = media->publish(QDBusConnection::sessionBus(), &problem);
    if (name.isEmpty())
        WriteLog(QStringLiteral("Inf - No desktop media controls (session bus: ") + problem +
                 QStringLiteral(")"));
    else if (name != QLatin1String(MediaControls::BusName))
        WriteLog(QStringLiteral("Inf - Desktop media controls as ") + name);
}
