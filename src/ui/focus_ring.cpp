#include "ui/focus_ring.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

FocusRing::FocusRing(QWidget *target) : QWidget(target->parentWidget()), target_(target) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    target->installEventFilter(this);
    // Into the full screen and out of it.
    if (target->window() != target)
        target->window()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusRing::follow);
}

void FocusRing::follow() {
    const QWidget *focus = QApplication::focusWidget();
    // In the full screen the picture is all there is: no frame over it.
    const bool inside = target_ && target_->isVisible() && !target_->window()->isFullScreen() &&
                        focus && (focus == target_ || target_->isAncestorOf(focus));
    if (inside) {
        setGeometry(target_->geometry());
        raise();
    }
    setVisible(inside);
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event) {
    if (watched == target_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                               event->type() == QEvent::Hide || event->type() == QEvent::Show))
        follow();
    else if (target_ && watched == target_->window() && event->type() == QEvent::WindowStateChange)
        follow();
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent *) {
    QPainter p(this);
    QPen pen(palette().color(QPalette::Highlight), 3);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}
