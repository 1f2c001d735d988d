#pragma once

#include <QString>

class QObject;

// What a person reads on a component: a label's, button's, check box's or
// menu entry's text, a submenu's title, a tab page's tab text. Panels, lists
// and web views have no caption.
bool HasCaption(const QObject *component);
QString CaptionOf(const QObject *component);
void SetCaption(QObject *component, const QString &caption);
