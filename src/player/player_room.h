#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class AddressTable;
class ConfigStore;
class ChannelLines;
class ListPages;
class QAction;
class QPushButton;
class QWidget;
class PlayerStage;
struct MainState;

struct PlayerControls {
    QWidget *window;
    PlayerStage *stage;
    ChannelLines *lines; // the Justin.tv page's
    ListPages *pages;
    // Play and Stop: the bar's buttons and the lists' menu entries.
    QPushButton *playButton;
    QPushButton *stopButton;
    QList<QAction *> playEntries;
    QList<QAction *> stopEntries;
};

// Justin.tv playback through the service's embed page, Play and Stop, when
// the cover goes, the page styling after each load, and the navigation
// filter with the application's link schemes. What shows is the stage's.
class PlayerRoom : public QObject {
    Q_OBJECT
public:
    PlayerRoom(PlayerControls ui, MainState &state, ConfigStore &config,
               const AddressTable &addresses, QObject *parent = nullptr);

    void playJustinChannel(const QString &name);
    // A search result: the caption and the error line name `title`; the
    // share text stays as it is.
    void playSearchResult(const QString &name, const QString &title);
    void playSelectedLine();
    void play();
    void stop();
    void pageLoaded(const QString &url, bool loaded);
    // Starts a system move of the window unless it is maximised; true when
    // it asked for one.
    bool moveWindowByDrag();
    // Every navigation of the player view, and every link of our schemes,
    // passes here; false cancels it.
    bool allowNavigation(const QString &url, bool isMainFrame = true);
    void showCover();

signals:
    void justinChannelStarted(const QString &name);
    void veetlePlayRequested();                 // Play on the Veetle tab
    void veetleLinkFollowed(const QString &id); // "veet://"
    void justinTopPageRequested(int page);      // "page://"
    void veetleTopPageRequested(int page);      // "pagev://"
    void adReloadRequested(bool veetle);
    void adLinkFollowed(const QString &url);
    // The Veetle view page has loaded, or the view has given up a page: the
    // clean-up of the view page starts, or has nothing left to clean.
    void veetleViewPageLoaded();
    void pageFailed();
    void windowMoveRequested();
    void nowPlaying(const QString &title, const QString &broadcaster);
    void playbackStopped(); // Stop, or the channel's page failed

private:
    void followJustinLink(const QString &name);
    // A page of our own in place of the engine's error page.
    void showFailure(bool channel, const QString &what);
    void startJustin(const QString &name, const QString &line, bool share);
    // The text a caption names for `name`: its list line when that line is
    // selected, else the name itself.
    QString lineTextFor(const QString &name) const;

    PlayerControls ui_;
    MainState &state_;
    ConfigStore &config_;
    const AddressTable &addresses_;
    // A playback whose page has not loaded yet, with what to put back if it
    // fails.
    struct Pending {
        QString url;
        QString line;
        QString caption;
        QString shareText;
    };
    Pending pending_;
    // The newest page the view was let through to (its address as the filter
    // saw it).
    QString lastNavigation_;
};
