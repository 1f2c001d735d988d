#pragma once

#include <QObject>
#include <QRect>

class QWebEngineFullScreenRequest;
class QWebEngineView;
class QWidget;

struct FullScreenControls {
    QWidget *window;
    QWebEngineView *playerView;
};

// The picture's own full screen, as in any desktop video player: asked for
// by the page (the video's full-screen control), a double-click on the
// picture or F11; Escape, F11, a double-click or the page's own exit bring
// back the window as it was, its geometry, state and every panel. The
// window's display modes are another thing and stay as they are. Only the
// player view may ask: the chat and advertisement pages get no full screen.
class PictureFullScreen : public QObject {
    Q_OBJECT
public:
    explicit PictureFullScreen(FullScreenControls ui, QObject *parent = nullptr);

    bool isActive() const { return active_; }
    void enter();
    void leave();
    void toggle() { active_ ? leave() : enter(); }

signals:
    void changed(bool active);
    // Everything around the picture goes while it is full screen, and comes
    // back as it was after (the layout's to do).
    void surroundingsHidden();
    void surroundingsRestored();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pageRequest(QWebEngineFullScreenRequest request);

    FullScreenControls ui_;
    bool active_ = false;
    // Whether the page itself is in its full-screen state, which our own
    // leaving must end too.
    bool pageFullScreen_ = false;
    // What leaving puts back.
    struct Before {
        Qt::WindowStates states;
        QRect geometry;
        QSize maximumSize;
    } before_;
};
