#include "window/full_screen.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

PictureFullScreen::PictureFullScreen(QWidget *window, QAction *toggleEntry, QObject *parent)
    : QObject(parent), window_(window) {
    connect(toggleEntry, &QAction::triggered, this, &PictureFullScreen::toggle);
    // F11 and Escape work wherever the focus is, the pages' own included:
    // the application's events are watched.
    qApp->installEventFilter(this);
}

void PictureFullScreen::pageRequest(bool on) {
    pageFullScreen_ = on;
    if (on)
        enter();
    else
        leave();
}

void PictureFullScreen::enter() {
    if (active_)
        return;
    QWidget *w = window_;
    before_.states = w->windowState();
    before_.geometry = w->geometry();
    before_.maximumSize = w->maximumSize();
    emit surroundingsHidden();
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    active_ = true;
    w->showFullScreen();
    emit changed(true);
}

void PictureFullScreen::leave() {
    if (!active_)
        return;
    active_ = false;
    // A page that went full screen itself hears that it is over.
    if (pageFullScreen_) {
        pageFullScreen_ = false;
        emit pageFullScreenEnded();
    }
    QWidget *w = window_;
    emit surroundingsRestored();
    w->setMaximumSize(before_.maximumSize);
    if (before_.states & Qt::WindowMaximized) {
        w->showMaximized();
    } else {
        w->showNormal();
        w->setGeometry(before_.geometry);
    }
    emit changed(false);
}

bool PictureFullScreen::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != window_)
            break;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F11 && !(key->modifiers() & ~Qt::KeypadModifier)) {
            toggle();
            return true;
        }
        if (key->key() == Qt::Key_Escape && active_) {
            leave();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
