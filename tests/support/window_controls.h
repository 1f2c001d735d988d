#pragma once

#include "ui/language_window.h"

#include <QObject>
#include <QString>

#include <cstdio>
#include <cstdlib>

// A control of a window by its object name, the name the language files key
// by: first among the window's components in creation order, else anywhere
// below the window (a room's timer, the tray icon). A name that is not there,
// or a control of another class, ends the test binary naming it: a test
// cannot go on without the control it drives.
template <class T = QObject> T *control(const QObject &window, const char *name) {
    const QString wanted = QString::fromLatin1(name);
    QObject *found = nullptr;
    if (const auto *owner = dynamic_cast<const ComponentOwner *>(&window)) {
        for (QObject *c : owner->components())
            if (c && c->objectName() == wanted) {
                found = c;
                break;
            }
    }
    if (!found)
        found = window.findChild<QObject *>(wanted);
    T *typed = qobject_cast<T *>(found);
    if (!typed) {
        std::fprintf(stderr, "no control \"%s\" of class %s in %s\n", name,
                     T::staticMetaObject.className(), qPrintable(window.objectName()));
        std::abort();
    }
    return typed;
}
