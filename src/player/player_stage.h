#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QUrl>

#include "player/like_prompt.h"
#include "player/vexo_web_page.h"

#include <functional>

class ConfigStore;
class QFrame;
class QWidget;
class QLabel;
class QTimer;
class QVariant;
class QWebEngineLoadingInfo;
class QWebEngineView;

// What the stage is made of: what sits in the window's player area (the
// layout room places the area itself). Nothing else drives these.
struct PlayerStageWidgets {
    QWebEngineView *view;   // the page that plays, filling the player area
    QFrame *cover;          // black, over the view while a page loads
    QFrame *waitBox;        // the waiting box on the cover
    QLabel *waitText;       // its caption ("Loading channel")
    QLabel *likeImage;      // the like image on the cover
    QFrame *adStrip;        // the advertisement strip on the cover
    QWebEngineView *adView; // its page
    QLabel *soundLevel;     // the sound's level, over the picture for a moment
};

// The player area: the page that plays, the cover over it with its waiting
// box and like image, and the advertisement strip. Justin.tv playback,
// Veetle playback and the previews ask it to load, to cover and to uncover;
// it alone touches the widgets, so what the user sees in the area has one
// author.
// A black background with white text for a widget of the player area.
void PaintBlack(QWidget *widget);
// How a view's renderer ended, for the log: "crashed (exit code 11)".
QString RendererEndWords(int status, int exitCode);

class PlayerStage : public QObject {
    Q_OBJECT
public:
    PlayerStage(PlayerStageWidgets widgets, const ConfigStore &config, QObject *parent = nullptr);
    // Takes the cover away once a page has shown ("load_panel"); the window
    // lists it among its components.
    QTimer *coverTimer() const { return coverTimer_; }

    // ---- the page
    // A page of its own, with nothing of the page before left in the view.
    void load(const QUrl &url);
    // A navigation of the page's own kind (a command address the page
    // understands), which keeps the page's state.
    void navigate(const QUrl &url);
    QUrl url() const;
    bool isLoading() const;
    QSize pictureSize() const;
    void showOwnPage(const QString &html);
    void setNavigationFilter(VexoWebPage::NavigationFilter filter);
    void runScript(const QString &script);
    // In the page's own script world, as a script address would run there,
    // but without a navigation: nothing reports a load, nothing is cut short.
    void runPageScript(const QString &script);
    void evaluate(const QString &script, std::function<void(const QVariant &)> done);

    // ---- the cover
    // The waiting box says `caption`; the like image may be pointed at.
    void announce(const QString &caption);
    // The cover with its waiting box, over the view at once.
    void cover();
    // The cover alone, as it is (a menu entry brings it back).
    void raiseCover();
    void hideWaitBox();
    // The cover goes after `ms`, unless asked for again meanwhile.
    void uncoverAfter(int ms);
    // The cover and the strip go now.
    void uncover();
    // The cover goes as soon as the page now loaded shows its picture (with
    // `pageIsPicture`, as soon as it has drawn), or when its timer says, if
    // that comes first. A new cover calls it off.
    void uncoverOnPicture(bool pageIsPicture);
    bool isCovered() const;

    // ---- the advertisement strip
    void setAdNavigationFilter(VexoWebPage::NavigationFilter filter);
    void loadAd(const QUrl &url);
    void runAdScript(const QString &script);
    void showAdStrip();
    void hideAdStrip();
    // Whether the user's own act in the strip, or in the player view, is
    // what asks for something (see VexoWebPage::takeUserAct); the act is
    // used up.
    bool adStripActedOn();
    bool viewActedOn();
    // The strip hidden until a channel shows it; its page starts
    // loading once the window has painted for the first time.
    void prepareAdStrip(const QUrl &page);
    // Each time the window shows: the cover and the view's page black, so
    // that nothing white shows before a page draws (the area is black by
    // design).
    void blackenArea();
    // Tells a page that went full screen itself that the full screen is over.
    void endPageFullScreen();
    int coverWidth() const;
    // The waiting box in the middle of the cover, the strip under it.
    void placeOnCover();
    // The sound's level in the picture's top left corner.
    void placeSoundLevel();

    // ---- the sound
    // Every page of the view plays at this level: `script` (SoundScript)
    // runs in the program's world of each document as it is made (frames
    // included), again after each load and now on the page shown; `muted`
    // is also the page's own audio mute, which reaches the sound no media
    // element of a document carries.
    void setSound(const QString &script, bool muted);
    // Says `text` ("Volume 55%") over the picture, for a moment.
    void showSoundLevel(const QString &text);

    // The coin of the like-image prompt and its hint; tests replace them.
    void setCoin(std::function<bool()> coin) { like_.coin = std::move(coin); }
    void setLikeHint(std::function<void(QWidget *)> hint) { like_.hint = std::move(hint); }

signals:
    void loadingChanged(const QWebEngineLoadingInfo &info);
    void adLoaded(const QString &url);
    void likeClicked();
    void areaResized();
    void pictureDragged();
    // A right click on the picture or the cover, at this point on the
    // screen.
    void menuWanted(const QPoint &globalPos);
    // The picture's full screen: the page's own control asked for it or for
    // its end (the request is answered already), or the picture was
    // double-clicked.
    void pageFullScreenRequested(bool on);
    void pictureDoubleClicked();
    // A load of the player view finished (its inner widget may be new).
    void loadFinished();
    // The process that drew the player view's page is gone (a
    // QWebEnginePage::RenderProcessTerminationStatus, and its exit code).
    void rendererEnded(int status, int exitCode);
    // The picture the stage watched for showed, and the cover went for it.
    void pictureShown();
    // The mouse wheel turned over the picture or the cover (the vertical
    // angle, in eighths of a degree, positive away from the user); the page
    // does not scroll for it.
    void pictureWheeled(int angleDelta);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PlayerStageWidgets ui_;
    QTimer *coverTimer_ = nullptr;
    QTimer *soundLevelTimer_ = nullptr;
    QString soundScript_;
    const ConfigStore &config_;
    LikePrompt like_;
    // The watch whose report takes the cover away; 0 while nothing is
    // watched.
    quint64 watch_ = 0;
    quint64 watches_ = 0;
};
