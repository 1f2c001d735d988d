#pragma once

#include <QMenu>

class ControlMaker;

// The Veetle list's context menu ("PopupMenu5").
class VeetleListMenu : public QMenu {
    Q_OBJECT

public:
    explicit VeetleListMenu(ControlMaker &m);

    QAction *play() const { return play_; }
    QAction *stop() const { return stop_; }

private:
    QAction *play_ = nullptr;
    QAction *stop_ = nullptr;
};
