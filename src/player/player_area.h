#pragma once

#include "player/player_stage.h"

#include <QFrame>
#include <QList>

class ControlMaker;
class QLabel;
class QProgressBar;
class QToolButton;
class QWebEngineView;

// The window's player area (the page that plays, the black cover over it
// with its waiting box and like image, the advertisement strip): it builds
// its controls; the stage, the display room and the promo room drive them.
class PlayerArea : public QFrame {
    Q_OBJECT
public:
    PlayerArea(ControlMaker &m, QWidget *parent);

    QWebEngineView *view() const { return view_; }
    QFrame *cover() const { return cover_; }
    QFrame *waitBox() const { return waitBox_; }
    QLabel *waitText() const { return waitText_; }
    QLabel *likeImage() const { return likeImage_; }
    QFrame *adStrip() const { return adStrip_; }
    QWebEngineView *adView() const { return adView_; }
    // What the stage is made of (the stage makes its cover timer itself).
    PlayerStageWidgets stageWidgets() const;
    // The status strip, empty in the design (the display room's bar label).
    QLabel *statusLabel() const { return statusLabel_; }
    // Facebook, Twitter, Digg, Stumble Upon, in that order.
    QList<QToolButton *> shareButtons() const { return shareButtons_; }
    QLabel *coverTitle() const { return coverTitle_; }
    QLabel *waitHint() const { return waitHint_; }
    QProgressBar *busyBar() const { return busyBar_; }
    QLabel *shareTitle() const { return shareTitle_; }
    QLabel *soundLevel() const { return soundLevel_; }

private:
    void buildCover(ControlMaker &m);
    void buildWaitBox(ControlMaker &m);
    void buildAdStrip(ControlMaker &m);
    void buildSoundLevel(ControlMaker &m);

    QLabel *statusLabel_ = nullptr;
    QWebEngineView *view_ = nullptr;
    QFrame *cover_ = nullptr;
    QLabel *coverTitle_ = nullptr;
    QLabel *likeImage_ = nullptr;
    QFrame *waitBox_ = nullptr;
    QLabel *waitHint_ = nullptr;
    QLabel *waitText_ = nullptr;
    QProgressBar *busyBar_ = nullptr;
    QLabel *shareTitle_ = nullptr;
    QList<QToolButton *> shareButtons_;
    QFrame *adStrip_ = nullptr;
    QWebEngineView *adView_ = nullptr;
    QLabel *soundLevel_ = nullptr;
};
