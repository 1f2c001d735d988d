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

    // Keeps the buttons of `row` apart when the row is narrower than their
    // captions: their padding shrinks, and each gives way no further than the
    // beginning (or last word) of its caption that no other button shares.
    static void compactRow(QWidget *row);
    // Narrow padding (set by the row); the hint with the usual padding stays
    // known, so that the row can tell when it has room again.
    void setCompact(bool on);
    int normalWidthHint() const { return compact_ ? normalWidth_ : sizeHint().width(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // True while the caption does not fit and shows elided.
    bool elided() const;
    // The caption as it shows now: whole, or its beginning and an ellipsis.
    QString shownCaption() const;
    // What hovering shows: the whole caption while elided, else the
    // button's own tooltip.
    QString hoverText() const { return elided() ? text() : toolTip(); }

protected:
    QSize sizeFor(const QString &caption) const;
    QSize captionSizeHint() const { return QPushButton::sizeHint(); }

    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Space kept between the caption and the button's padding.
    static constexpr int kInnerMargin = 1;
    int chromeWidth() const;
    int captionRoom() const;
    // The part of the caption that tells it from the row's others: its
    // beginning, or its end.
    struct Short {
        QString text;
        bool atStart;
    };
    Short shortest() const;
    QStringList captionKeys_;
    bool compact_ = false;
    int normalWidth_ = 0;
};
