#pragma once

#include <QObject>
#include <QRect>

class QAction;
class QWidget;

// The picture's own full screen, as in any desktop video player: asked for
// by the page (the video's full-screen control), a double-click on the
// picture or F11; Escape, F11, a double-click or the page's own exit bring
// back the window as it was, its geometry, state and every panel. The
// window's display modes are another thing and stay as they are. (The
// player stage passes on the page's requests and the double-clicks.)
class PictureFullScreen : public QObject {
    Q_OBJECT
public:
    // `toggleEntry`: the menu's "Full Screen".
    PictureFullScreen(QWidget *window, QAction *toggleEntry, QObject *parent = nullptr);

    bool isActive() const { return active_; }
    void enter();
    void leave();
    void toggle() { active_ ? leave() : enter(); }
    // The page asked for its full screen or for its end.
    void pageRequest(bool on);

signals:
    void changed(bool active);
    // Leaving ends the full screen of a page that went full screen itself.
    void pageFullScreenEnded();
    // Everything around the picture goes while it is full screen, and comes
    // back as it was after (the layout's to do).
    void surroundingsHidden();
    void surroundingsRestored();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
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
