#pragma once

#include <QList>
#include <QString>

class QComboBox;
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

// Shows the entries of a drop-down list in the current language. The English
// text each entry was made with is kept beside it, so that the next
// language finds its key again; the chosen entry stays chosen.
void TranslateItems(QComboBox *box);
