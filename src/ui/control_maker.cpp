#include "ui/control_maker.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

QFrame *ControlMaker::panel(const QString &name, QWidget *parent) {
    return make<QFrame>(name, parent);
}

QAction *ControlMaker::action(QMenu *menu, const QString &name, const QString &caption,
                              const QKeySequence &shortcut, bool visible) {
    auto *a = new QAction(caption, menu);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    a->setVisible(visible);
    menu->addAction(a);
    components_.append(a);
    return a;
}

QAction *ControlMaker::separator(QMenu *menu, const QString &name) {
    QAction *a = menu->addSeparator();
    if (!name.isEmpty())
        a->setObjectName(name);
    components_.append(a);
    return a;
}

QMenu *ControlMaker::popupMenu(const QString &name) {
    auto *m = new QMenu(window_);
    m->setObjectName(name);
    components_.append(m);
    return m;
}

QMenu *ControlMaker::submenu(QMenu *menu, const QString &name, const QString &caption,
                             bool visible) {
    auto *m = new QMenu(caption, menu);
    m->setObjectName(name);
    menu->addMenu(m);
    m->menuAction()->setVisible(visible);
    components_.append(m);
    return m;
}

QFrame *ControlMaker::listWaitPanel(QWidget *parent, const QString &name, const QString &firstName,
                                    QLabel **first, const QString &secondName, QLabel **second) {
    QFrame *box = panel(name, parent);
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    box->setFixedSize(150, 56);
    auto *lay = new QVBoxLayout(box);
    *first = make<QLabel>(firstName, box);
    (*first)->setText(QStringLiteral("Retrieving channels"));
    *second = make<QLabel>(secondName, box);
    (*second)->setText(QStringLiteral("Please wait..."));
    for (QLabel *l : {*first, *second}) {
        l->setAlignment(Qt::AlignCenter);
        lay->addWidget(l);
    }
    return box;
}

QTimer *ControlMaker::timer(const QString &name, int ms, QObject *parent) {
    auto *t = new QTimer(parent);
    t->setObjectName(name);
    t->setInterval(ms);
    return t;
}
