#include "ui/list_pages.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>

#include <algorithm>

ListPages::ListPages(QTabWidget *pages, QWidget *justinPage, QWidget *veetlePage, QObject *parent)
    : QObject(parent), pages_(pages), justinPage_(justinPage), veetlePage_(veetlePage) {
    connect(pages_, &QTabWidget::currentChanged, this, &ListPages::frontChanged);
    veetlePage_->installEventFilter(this);
    for (QWidget *page : {justinPage_, veetlePage_}) {
        QLayout *layout = page->layout();
        for (int i = 0; layout && i < layout->count(); ++i) {
            auto *frame = qobject_cast<QFrame *>(layout->itemAt(i)->widget());
            // A list is a frame too, and is as wide as the panel lets it be;
            // so is a text that wraps.
            const auto *text = qobject_cast<QLabel *>(frame);
            if (frame && !qobject_cast<QAbstractScrollArea *>(frame) && !(text && text->wordWrap()))
                rows_.append(frame);
        }
    }
}

bool ListPages::eventFilter(QObject *watched, QEvent *event) {
    if (watched == veetlePage_ && event->type() == QEvent::Show)
        emit veetleShown();
    return QObject::eventFilter(watched, event);
}

bool ListPages::justinInFront() const {
    return pages_->currentWidget() == justinPage_;
}

bool ListPages::veetleInFront() const {
    return pages_->currentWidget() == veetlePage_;
}

void ListPages::bringJustinForward() {
    pages_->setTabVisible(pages_->indexOf(justinPage_), true);
    pages_->setCurrentWidget(justinPage_);
}

void ListPages::tipTabsWithCaptions() {
    for (int i = 0; i < pages_->count(); ++i)
        pages_->setTabToolTip(i, pages_->tabText(i));
}

int ListPages::widthRowsNeedIn(const QWidget *panel) const {
    if (rows_.isEmpty())
        return 0;
    // What the panel adds around a row: its narrowest margin around a row laid
    // out on the page in front (before the first layout, a small guess). A
    // page out of sight keeps the widths of its last layout, and a row that
    // does not stretch leaves room beside it; counted as border, either would
    // make the panel grow by as much again each time it is fitted.
    const QWidget *front = pages_->currentWidget();
    int chrome = -1;
    for (const QWidget *row : rows_) {
        if (row->width() > 0 && front && front->isAncestorOf(row)) {
            const int around = panel->width() - row->width();
            chrome = chrome < 0 ? around : std::min(chrome, around);
        }
    }
    if (chrome < 0)
        chrome = 12;
    int widest = 0;
    for (const QWidget *row : rows_)
        widest = std::max(widest, row->sizeHint().width());
    return widest + chrome;
}
