#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class AddressTable;
class ConfigStore;
class ChannelLines;
class ListPages;
class QAction;
class QWebEngineLoadingInfo;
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
    // How long a page of the player view may take to load before it counts
    // as failed; 0 waits for ever. The window sets it.
    void setPageDeadline(int ms);
    // The fixed texts of our own Top Channels page in sight, in the chosen
    // language (again after a change of language).
    void retranslatePage();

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
    // A Justin.tv channel is started (the caption names it from here on).
    void nowPlaying(const QString &title, const QString &broadcaster);
    // Stop, or the page in the view given up: the caption names nothing.
    void playbackStopped();

private:
    void followJustinLink(const QString &name);
    void loadingChanged(const QWebEngineLoadingInfo &info);
    // The page the view was sent to is given up (it failed, took too long,
    // or its renderer died): the caption goes and our failure page shows.
    void givePageUp(const QString &url);
    void pageTookTooLong();
    // The Veetle channel a page of the view plays, or nothing.
    QString veetleChannelOf(const QString &url) const;
    void rendererEnded(int status, int exitCode);
    // A page of our own in place of the engine's error page.
    void showFailure(bool channel, const QString &what);
    // Play while the failure page shows: what failed, once more. False when
    // nothing is to be tried again.
    bool retryFailed();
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
        QString shareText;
    };
    Pending pending_;
    // The Justin.tv channel the view was last sent to, as it was started.
    struct Justin {
        QString url;
        QString name;
        QString line;
        bool share = false;
    };
    Justin justin_;
    // What Play tries again while the failure page shows: a Justin.tv
    // channel, a Veetle channel (by its id), or a page (by its address).
    struct Retry {
        enum class Kind { None, Justin, Veetle, Page } kind = Kind::None;
        Justin justin;
        QString veetleId;
        QString url;
    };
    Retry retry_;
    // What the failure page says, to show it again should its renderer die.
    struct Failure {
        bool shown = false;
        bool channel = false;
        QString what;
    };
    Failure failure_;
    // The newest page the view was let through to (its address as the filter
    // saw it).
    QString lastNavigation_;
    bool topChannelsShown_ = false;
    // A page given up: the engine's own late word on it is not heard.
    QString abandoned_;
    QTimer pageDeadline_;
    // Renderers that died since a page last loaded: one that dies at every
    // page is not started again and again.
    int rendererDeaths_ = 0;
};
