#include "shell/full_screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>

PictureFullScreen::PictureFullScreen(FullScreenControls ui, QObject *parent)
    : QObject(parent), ui_(std::move(ui)) {
    QWebEnginePage *page = ui_.playerView->page();
    page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    connect(page, &QWebEnginePage::fullScreenRequested, this, &PictureFullScreen::pageRequest);
    // F11 and Escape work wherever the focus is, the page's own included;
    // double-clicks land on the widget that renders the page, which the view
    // makes anew now and then: the application's events are watched.
    qApp->installEventFilter(this);
}

void PictureFullScreen::pageRequest(QWebEngineFullScreenRequest request) {
    request.accept();
    pageFullScreen_ = request.toggleOn();
    if (request.toggleOn())
        enter();
    else
        leave();
}

void PictureFullScreen::enter() {
    if (active_)
        return;
    QWidget *w = ui_.window;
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
        ui_.playerView->page()->triggerAction(QWebEnginePage::ExitFullScreen);
    }
    QWidget *w = ui_.window;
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
        if (!widget || widget->window() != ui_.window)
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
    case QEvent::MouseButtonDblClick:
        if (watched == ui_.playerView->focusProxy() &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            toggle();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
