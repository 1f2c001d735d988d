#pragma once

#include <QList>
#include <QString>

class QObject;

// A window that lists its components in creation order, the order the
// language walk follows.
class ComponentOwner {
public:
    virtual ~ComponentOwner() = default;
    virtual const QList<QObject *> &components() const = 0;
};

// Applies `section` of `language`'s file to the captions of `window`'s
// components, through the main window's ini-file control.
void LoadLanguage(QObject *window, const QString &section, const QString &language);
