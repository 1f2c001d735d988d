#pragma once

#include <QFrame>

class ControlMaker;
class QTabWidget;

// The channel lists' column: the frame and the tabs the list pages add
// themselves to. It is today's "Panel3"; the pages' waiting boxes are its
// children too, so they float over the tabs.
class ListPanel : public QFrame {
    Q_OBJECT

public:
    static constexpr int kListMinWidth = 195;

    ListPanel(ControlMaker &m, QWidget *window);

    QTabWidget *tabs() const { return tabs_; }
    void addPage(QWidget *page, const QString &caption);
    // Once both pages are in: both tabs in sight, the Veetle page in front.
    void settle(QWidget *justinPage, QWidget *veetlePage);

private:
    QTabWidget *tabs_ = nullptr;
};
