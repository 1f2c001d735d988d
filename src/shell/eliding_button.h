#pragma once

#include <QPushButton>

// A push button that gives way when its row has no room for every caption:
// it may shrink below its caption's width and then shows the caption elided,
// with the whole caption as its tooltip. With room enough it is an ordinary
// button.
class ElidingButton : public QPushButton {
    Q_OBJECT
public:
    explicit ElidingButton(QWidget *parent = nullptr);

    // Captions the button shows by turns (in English; each is translated
    // when measured): it keeps the width of the widest, so the bar neither
    // jumps nor starts eliding when the caption changes.
    void setCaptionKeys(const QStringList &keys);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // True while the caption does not fit and shows elided.
    bool elided() const;
    // What hovering shows: the whole caption while elided, else the
    // button's own tooltip.
    QString hoverText() const { return elided() ? text() : toolTip(); }

protected:
    QSize sizeFor(const QString &caption) const;
    QSize captionSizeHint() const { return QPushButton::sizeHint(); }

    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QStringList captionKeys_;
};
