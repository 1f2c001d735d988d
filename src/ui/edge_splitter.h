#pragma once

#include <QWidget>

// A thin bar between an edge panel and the player area; dragging it changes
// the panel's width. `panelOnLeft` says on which side of the bar the panel is.
class EdgeSplitter : public QWidget {
    Q_OBJECT
public:
    EdgeSplitter(const QString &name, QWidget *parent);

    void setPanel(QWidget *panel, bool panelOnLeft, int minimumWidth);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *panel_ = nullptr;
    bool panelOnLeft_ = true;
    int minimumWidth_ = 0;
    int pressX_ = 0;
    int startWidth_ = 0;
    bool dragging_ = false;
};
