#include "ui/list_panel.h"

#include "ui/control_maker.h"

#include <QTabWidget>
#include <QVBoxLayout>

ListPanel::ListPanel(ControlMaker &m, QWidget *window) : QFrame(window) {
    m.adopt(this, QStringLiteral("Panel3"));
    setFixedWidth(kListMinWidth);
    auto *pl = new QVBoxLayout(this);
    pl->setContentsMargins(0, 0, 0, 0);
    tabs_ = m.make<QTabWidget>(QStringLiteral("PageControl1"), this);
    pl->addWidget(tabs_);
}

void ListPanel::addPage(QWidget *page, const QString &caption) {
    tabs_->addTab(page, caption);
}

void ListPanel::settle(QWidget *justinPage, QWidget *veetlePage) {
    // Both pages' tabs stay in sight in a narrow list: they shorten, and say
    // their whole caption on hover, rather than hide one behind arrows.
    tabs_->setElideMode(Qt::ElideRight);
    tabs_->setUsesScrollButtons(false);
    // Both lists one click away from the first start: the Justin.tv page's
    // tab shows beside the Veetle one, which is in front.
    tabs_->setTabVisible(tabs_->indexOf(justinPage), true);
    tabs_->setCurrentWidget(veetlePage);
}
