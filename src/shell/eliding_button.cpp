/*
 * Lets a push button shrink below its caption and shortens the text it draws. The measure is
 * captionSizeHint(), the plain button's hint for the current text: elided() compares the width
 * with it, and painting and tooltip follow elided(). sizeHint() may be larger, as it also covers
 * the captions in captionKeys_.
 */
#include "shell/eliding_button.h"

#include "shell/language.h"

#include <QHelpEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>

ElidingButton::ElidingButton(QWidget *parent) : QPushButton(parent) {
    // A push button's usual Minimum policy would stop the layout at sizeHint(); Preferred lets it
    // go down to minimumSizeHint().
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

void ElidingButton::setCaptionKeys(const QStringList &keys) {
    captionKeys_ = keys;
    // Tells the layout that the size hint has changed, or it would go on using the old one.
    updateGeometry();
}

QSize ElidingButton::sizeFor(const QString &caption) const {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = caption;
    return style()->sizeFromContents(QStyle::CT_PushButton, &option,
                                     option.fontMetrics.size(Qt::TextShowMnemonic, option.text),
                                     this);
}

QSize ElidingButton::sizeHint() const {
    QSize hint = captionSizeHint();
    for (const QString &key : captionKeys_)
        hint = hint.expandedTo(sizeFor(Translate(key)));
    return hint;
}

QSize ElidingButton::minimumSizeHint() const {
    // Room for a letter and an ellipsis.
    return sizeFor(QStringLiteral("M\u2026"));
}

bool ElidingButton::elided() const {
    return width() < captionSizeHint().width();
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
    const int room =
        fontMetrics().horizontalAdvance(text()) - (captionSizeHint().width() - width());
    // For a caption 100 wide, a hint of 120 and a button of 90, 30 are lacking and 70 remain for
    // the text. qMax keeps a very narrow button from giving a negative width.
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
