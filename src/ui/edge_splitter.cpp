#include "ui/edge_splitter.h"

#include <QMouseEvent>

EdgeSplitter::EdgeSplitter(const QString &name, QWidget *parent) : QWidget(parent) {
    setObjectName(name);
    setFixedWidth(4);
    setCursor(Qt::SplitHCursor);
}

void EdgeSplitter::setPanel(QWidget *panel, bool panelOnLeft, int minimumWidth) {
    panel_ = panel;
    panelOnLeft_ = panelOnLeft;
    minimumWidth_ = minimumWidth;
}

void EdgeSplitter::mousePressEvent(QMouseEvent *event) {
    if (!panel_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    pressX_ = int(event->globalPosition().x());
    startWidth_ = panel_->width();
}

void EdgeSplitter::mouseMoveEvent(QMouseEvent *event) {
    if (!dragging_)
        return;
    const int dx = int(event->globalPosition().x()) - pressX_;
    const int width = qMax(minimumWidth_, startWidth_ + (panelOnLeft_ ? dx : -dx));
    panel_->setFixedWidth(width);
}

void EdgeSplitter::mouseReleaseEvent(QMouseEvent *) {
    dragging_ = false;
}
