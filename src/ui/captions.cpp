#include "ui/captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace {
// A tab page is the widget inside a QTabWidget's stack; its caption is the
// tab's text.
QTabWidget *tabOwner(const QObject *page, int *index) {
    const auto *w = qobject_cast<const QWidget *>(page);
    if (!w || !w->parentWidget())
        return nullptr;
    auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
    if (!tabs)
        return nullptr;
    const int i = tabs->indexOf(const_cast<QWidget *>(w));
    if (i < 0)
        return nullptr;
    *index = i;
    return tabs;
}
} // namespace

bool HasCaption(const QObject *c) {
    int index = -1;
    return qobject_cast<const QLabel *>(c) || qobject_cast<const QAbstractButton *>(c) ||
           qobject_cast<const QAction *>(c) || qobject_cast<const QMenu *>(c) ||
           qobject_cast<const QGroupBox *>(c) || tabOwner(c, &index);
}

QString CaptionOf(const QObject *c) {
    int index = -1;
    if (auto *l = qobject_cast<const QLabel *>(c))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(c))
        return b->text();
    if (auto *a = qobject_cast<const QAction *>(c))
        return a->isSeparator() ? QStringLiteral("-") : a->text();
    if (auto *m = qobject_cast<const QMenu *>(c))
        return m->title();
    if (auto *g = qobject_cast<const QGroupBox *>(c))
        return g->title();
    if (QTabWidget *tabs = tabOwner(c, &index))
        return tabs->tabText(index);
    return {};
}

void SetCaption(QObject *c, const QString &caption) {
    int index = -1;
    if (auto *l = qobject_cast<QLabel *>(c))
        l->setText(caption);
    else if (auto *b = qobject_cast<QAbstractButton *>(c))
        b->setText(caption);
    else if (auto *a = qobject_cast<QAction *>(c))
        a->setText(caption);
    else if (auto *m = qobject_cast<QMenu *>(c))
        m->setTitle(caption);
    else if (auto *g = qobject_cast<QGroupBox *>(c))
        g->setTitle(caption);
    else if (QTabWidget *tabs = tabOwner(c, &index))
        tabs->setTabText(index, caption);
}
