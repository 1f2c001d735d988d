#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTimer;

// Makes a window's controls with the names the product uses and records
// each in the window's list of components as it is made: creation order is
// the order the language walk follows, so whoever builds a part of the
// window builds it through the one maker, in its place.
class ControlMaker {
public:
    // `window` parents the popup menus; `components` is the window's own
    // list and outlives the maker.
    ControlMaker(QWidget *window, QList<QObject *> &components)
        : window_(window), components_(components) {}

    QWidget *window() const { return window_; }

    template <typename T> T *make(const QString &name, QWidget *parent) {
        T *w = new T(parent);
        w->setObjectName(name);
        components_.append(w);
        return w;
    }
    // Something made elsewhere (a panel that is itself the widget, a view
    // the web page makes) takes its place in the list under `name`.
    template <typename T> T *adopt(T *object, const QString &name) {
        if (object->objectName() != name)
            object->setObjectName(name);
        components_.append(object);
        return object;
    }
    QFrame *panel(const QString &name, QWidget *parent);
    QAction *action(QMenu *menu, const QString &name, const QString &caption,
                    const QKeySequence &shortcut = {}, bool visible = true);
    QAction *separator(QMenu *menu, const QString &name = {});
    // A context menu of the window's.
    QMenu *popupMenu(const QString &name);
    QMenu *submenu(QMenu *menu, const QString &name, const QString &caption, bool visible = true);
    // A list's waiting panel ("Retrieving channels", "Please wait...").
    QFrame *listWaitPanel(QWidget *parent, const QString &name, const QString &firstName,
                          QLabel **first, const QString &secondName, QLabel **second);

    // A named timer for the room that owns it. It has no caption, so it is
    // not recorded here: the window appends the timers after the rooms.
    static QTimer *timer(const QString &name, int ms, QObject *parent);

private:
    QWidget *window_;
    QList<QObject *> &components_;
};
