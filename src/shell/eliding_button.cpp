#include "shell/eliding_button.h"

#include <QHelpEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

ElidingButton::ElidingButton(QWidget *parent) : QPushButton(parent) {
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

QSize ElidingButton::minimumSizeHint() const {
    // Room for a letter and an ellipsis.
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = QStringLiteral("M\u2026");
    return style()->sizeFromContents(QStyle::CT_PushButton, &option,
                                     option.fontMetrics.size(Qt::TextShowMnemonic, option.text),
                                     this);
}

bool ElidingButton::elided() const {
    return width() < sizeHint().width();
}

void ElidingButton::paintEvent(QPaintEvent *event) {
    if (!elided()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The caption gets what the button lacks taken off its own width.
    const int room = fontMetrics().horizontalAdvance(text()) - (sizeHint().width() - width());
    option.text = fontMetrics().elidedText(text(), Qt::ElideRight, qMax(0, room));
    painter.drawControl(QStyle::CE_PushButton, option);
}

bool ElidingButton::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip && elided()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QPushButton::event(event);
}
