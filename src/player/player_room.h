#pragma once

#include <QObject>
#include <QString>

#include "player/like_prompt.h"

#include <functional>

class AddressTable;
class ConfigStore;
class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;
class QWebEngineView;
class QWidget;
struct MainState;

struct PlayerControls {
    QWidget *window;
    QWebEngineView *WebBrowser1;
    QFrame *Panel6;      // the cover
    QFrame *Wait_Panel2; // the waiting box on it
    QLabel *JvLabel5;
    QLabel *JvImage5;
    QFrame *AdPanel;
    QWebEngineView *AdBrowser;
    QTimer *load_panel;
    QTimer *timer_veetle;
    QListWidget *chlist;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QLabel *Label4;
    QPushButton *Button4;
    QAction *ShowChat1;
};

// The player view: Justin.tv playback through the service's embed page, Play
// and Stop, the black cover and its timer, the page styling after each load,
// and the navigation filter with the application's link schemes.
class PlayerRoom : public QObject {
    Q_OBJECT
public:
    PlayerRoom(PlayerControls ui, MainState &state, ConfigStore &config,
               const AddressTable &addresses, QObject *parent = nullptr);

    void PlayJustinChannel(const QString &name);
    // A search result: the caption and the error line name `title`; the
    // share text stays as it is.
    void PlaySearchResult(const QString &name, const QString &title);
    void chlistDblClick();
    void PlayClick();
    void StopClick();
    void load_panelTimer();
    void WebBrowser1NavigateComplete2(const QString &url, bool loaded);
    // Starts a system move of the window unless it is maximised; true when
    // it asked for one.
    bool WebBrowser1DragOver();
    // Every navigation of the player view, and every link of our schemes,
    // passes here; false cancels it.
    bool WebBrowser1BeforeNavigate2(const QString &url, bool isMainFrame = true);
    void showCover();
    // Drags over `view` move the window too (the chat view).
    void watchDrags(QWebEngineView *view);

    // The coin of the like-image prompt and the pointer move; tests replace
    // them.
    void setCoin(std::function<bool()> coin) { like_.coin = std::move(coin); }
    void setPointAt(std::function<void(QWidget *)> pointAt) { like_.pointAt = std::move(pointAt); }

signals:
    void justinChannelStarted(const QString &name);
    void veetlePlayRequested();                 // Play on the Veetle tab
    void veetleLinkFollowed(const QString &id); // "veet://"
    void justinTopPageRequested(int page);      // "page://"
    void veetleTopPageRequested(int page);      // "pagev://"
    void adReloadRequested(bool veetle);
    void windowMoveRequested();
    void nowPlaying(const QString &title, const QString &broadcaster);
    void playbackStopped(); // Stop, or the channel's page failed

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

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
    LikePrompt like_;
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
