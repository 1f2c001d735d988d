#pragma once

#include <QList>
#include <QObject>

class QTabWidget;
class QWidget;

// The list panel's two pages, Justin.tv and Veetle, as the rooms see them:
// which is in front, bringing the Justin.tv one forward, and the width their
// rows need. The tab widget and the pages are touched here only; the rows
// (their rooms' frames) are only measured.
class ListPages : public QObject {
    Q_OBJECT
public:
    ListPages(QTabWidget *pages, QWidget *justinPage, QWidget *veetlePage,
              QObject *parent = nullptr);

    bool justinInFront() const;
    bool veetleInFront() const;
    // The Justin.tv page in front (its tab shown, should anything have
    // hidden it).
    void bringJustinForward();
    // Each tab says its whole caption on hover, for when the tab is too
    // narrow to show it.
    void tipTabsWithCaptions();
    // What `panel`, which holds the pages, must be wide for every row above
    // and below a list (a caption, a drop-down) to show whole.
    int widthRowsNeedIn(const QWidget *panel) const;

signals:
    void frontChanged();
    // The Veetle page came into sight (it loads its list on first sight).
    void veetleShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTabWidget *pages_;
    QWidget *justinPage_;
    QWidget *veetlePage_;
    // The rows of both pages (the frames their layouts hold), the Veetle
    // page's last row last.
    QList<QWidget *> rows_;
};
