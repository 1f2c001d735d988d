/*
 * Maps a widget's centre to screen coordinates for the pointer and shows any tooltip there at
 * once, without the hover delay.
 */
#include "core/point_at_control.h"

#include <QCursor>
#include <QToolTip>
#include <QWidget>

void PointAtControl(QWidget *control) {
    if (!control)
        return;
    const QPoint origin = control->mapToGlobal(QPoint(1, 1));
    const QPoint target = origin + QPoint(control->width() / 2, control->height() / 2);
    QCursor::setPos(target);
    if (!control->toolTip().isEmpty())
        QToolTip::showText(target, control->toolTip(), control);
}
