#include "components/form_store.h"

#include "components/app_settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

int stateCode(const QWidget *w) {
    if (w->isMinimized())
        return 1;
    if (w->isMaximized())
        return 3;
    return 2;
}

// Where the window is now, as the store keeps it.
Placement placementOf(const QWidget *w) {
    const QRect frame = w->frameGeometry();
    Placement p;
    p.width = frame.width();
    p.height = frame.height();
    p.top = frame.top();
    p.left = frame.left();
    p.visible = w->isVisible();
    p.state = stateCode(w);
    return p;
}

} // namespace

QString TKorvel_FormStore::prefix() const {
    return storeKey_ + (owner_.window() ? owner_.window()->objectName() : QString());
}

void TKorvel_FormStore::set(bool &flag, bool on) {
    flag = on;
    if (on && store_ && !owner_.loading_)
        SavePlacement();
}

void TKorvel_FormStore::SavePlacement() {
    QWidget *w = owner_.window();
    if (!store_ || !w)
        return;
    lastSaveFailure_ = ::SavePlacement(*store_, storeKey_, prefix(), flags_, placementOf(w));
}

bool TKorvel_FormStore::RestorePlacement() {
    QWidget *w = owner_.window();
    if (!store_ || !w || !PlacementMarkerPresent(*store_, storeKey_))
        return false;
    const Placement current = placementOf(w);
    const Placement p = ::RestorePlacement(*store_, prefix(), flags_, current);

    QRect wanted(p.left, p.top, p.width, p.height);
    if (flags_.location && w->isWindow()) {
        // A monitor that was there when the window closed may be gone.
        QList<QRect> screens;
        for (QScreen *s : QGuiApplication::screens())
            screens << s->availableGeometry();
        wanted = BringOntoScreens(wanted, screens);
    }
    if (flags_.size || wanted.size() != QSize(p.width, p.height)) {
        const QSize margins = QSize(current.width, current.height) - w->size();
        w->resize(wanted.size() - margins);
        // The frame is known once the window is shown; the outer size is
        // made right then.
        if (!w->isVisible())
            owner_.pendingOuterSize_ = wanted.size();
    }
    if (flags_.location)
        w->move(wanted.topLeft());
    // Showing is the program's decision at start (a hidden start must stay
    // hidden); a shown window is hidden when it was stored hidden.
    if (flags_.visible && w->isVisible() && !p.visible)
        w->hide();
    if (flags_.state && p.state != current.state) {
        Qt::WindowStates s = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
        if (p.state == 1)
            s |= Qt::WindowMinimized;
        else if (p.state == 3)
            s |= Qt::WindowMaximized;
        w->setWindowState(s);
    }
    return true;
}
