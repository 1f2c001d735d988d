/*
 * Draws a window's extra text buttons in one child widget and turns mouse input on it into clicks.
 * The collection owns the buttons and stores their rectangles in window coordinates; the strip
 * reads them through a reference when it paints and hit-tests. Setters that affect the look end in
 * changed(), which calls Place() to lay out the buttons and repaint at once. A press marks a
 * button as held, moves switch its pressed look, and the release calls Click() if the pointer is
 * still over it.
 */
#include "components/caption_buttons.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

namespace {

constexpr int kButtonWidth = 18; // the caption-button width the buttons are made for

// The strip that shows the buttons and takes the mouse for them.
class CaptionStrip : public QWidget {
public:
    CaptionStrip(TKorvel_CButtons &buttons, QWidget *window) : QWidget(window), buttons_(buttons) {
        setObjectName(QStringLiteral("KorvelCaptionButtons"));
        setAttribute(Qt::WA_TranslucentBackground);
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        for (int i = 0; i < buttons_.Count(); ++i) {
            TKorvel_CButton *b = buttons_.Item(i);
            // Later buttons are placed further left, so as the window narrows they reach the left
            // edge first and drop out of the painting first.
            if (!b->Visible() || b->rect.left() <= 4)
                continue;
            // The rectangles are in window coordinates but the painter starts at the strip's
            // corner: a button at x 300 in a strip at x 280 is drawn at 20.
            const QRect r = b->rect.translated(-pos());
            qDrawWinButton(&p, r, palette(), b->pressed, nullptr);
            p.fillRect(r.adjusted(2, 2, -2, -2), b->Color());
            QFont f = b->Font();
            p.setFont(f);
            QRect text = r.translated(2, 0);
            if (!b->pressed)
                text.translate(-1, -1);
            if (b->Enabled()) {
                p.setPen(palette().color(QPalette::ButtonText));
                p.drawText(text, Qt::AlignCenter, b->Caption());
            } else {
                p.setPen(Qt::white);
                p.drawText(text.translated(1, 1), Qt::AlignCenter, b->Caption());
                p.setPen(Qt::gray);
                p.drawText(text, Qt::AlignCenter, b->Caption());
            }
        }
    }
    void mousePressEvent(QMouseEvent *e) override {
        if (e->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(e);
        const QPoint at = e->position().toPoint() + pos();
        for (int i = 0; i < buttons_.Count(); ++i) {
            TKorvel_CButton *b = buttons_.Item(i);
            if (b->Visible() && b->rect.contains(at) && b->Enabled()) {
                // held lasts until the release and remembers where the press began; pressed
                // follows the pointer and sets the look.
                b->held = b->pressed = true;
                update();
            }
        }
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override { mousePressEvent(e); }
    void mouseMoveEvent(QMouseEvent *e) override {
        const QPoint at = e->position().toPoint() + pos();
        for (int i = 0; i < buttons_.Count(); ++i) {
            TKorvel_CButton *b = buttons_.Item(i);
            if (!b->held)
                continue;
            const bool over = b->rect.contains(at);
            if (over != b->pressed) {
                b->pressed = over;
                update();
            }
        }
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() != Qt::LeftButton)
            return QWidget::mouseReleaseEvent(e);
        const QPoint at = e->position().toPoint() + pos();
        // Clicks are collected first and raised after the loop, so no handler runs while the
        // buttons are still being walked by index or still look pressed.
        QList<TKorvel_CButton *> clicked;
        for (int i = 0; i < buttons_.Count(); ++i) {
            TKorvel_CButton *b = buttons_.Item(i);
            b->pressed = false;
            if (b->held && b->rect.contains(at))
                clicked << b;
            b->held = false;
        }
        update();
        for (TKorvel_CButton *b : clicked)
            b->Click();
    }

private:
    TKorvel_CButtons &buttons_;
};

} // namespace

// ---------------------------------------------------------------- one button

TKorvel_CButton::TKorvel_CButton(TKorvel_CButtons &owner)
    : owner_(owner), color_(QApplication::palette().color(QPalette::Button)),
      font_(owner.window() ? owner.window()->font() : QApplication::font()) {}

void TKorvel_CButton::SetColor(const QColor &c) {
    color_ = c;
    owner_.changed();
}
void TKorvel_CButton::SetDropDownmenu(QMenu *menu) {
    // The menu takes no part in layout or painting, so changed() is not needed. The QPointer does
    // not own the menu and turns null when it is deleted.
    menu_ = menu;
}
void TKorvel_CButton::SetWidth(int width) {
    if (width < 0)
        return;
    // This is the part added to the caption-button width by PlaceCaptionButtons, so with the
    // normal frame a width of 0 still gives a button 16 or 18 pixels wide.
    width_ = width;
    owner_.changed();
}
void TKorvel_CButton::SetEnabled(bool on) {
    enabled_ = on;
    owner_.changed();
}
void TKorvel_CButton::SetVisible(bool on) {
    visible_ = on;
    owner_.changed();
}
// Replaces any width set before, so a caller that wants its own width must call SetWidth
// afterwards, as Assign does.
void TKorvel_CButton::SetCaption(const QString &caption) {
    caption_ = caption;
    const QFont f = owner_.window() ? owner_.window()->font() : QApplication::font();
    width_ = QFontMetrics(f).horizontalAdvance(caption) + 2;
    owner_.changed();
}
QFont TKorvel_CButton::Font() const {
    // Half the caption-button width, whatever was set.
    QFont f = font_;
    f.setPixelSize((kButtonWidth + 1) / 2);
    return f;
}
void TKorvel_CButton::SetFont(const QFont &font) {
    font_ = font;
    owner_.changed();
}

void TKorvel_CButton::Click() {
    if (menu_ && owner_.window()) {
        const QWidget *w = owner_.window();
        // rect.bottom() is the last row inside the button, so + 1 opens the menu just beneath it.
        // popup() returns at once, so OnClick runs with the menu still open.
        menu_->popup(w->mapToGlobal(QPoint(rect.left(), rect.bottom() + 1)));
    }
    if (enabled_ && OnClick)
        OnClick(this);
}

// ---------------------------------------------------------------- the collection

TKorvel_CButtons::TKorvel_CButtons(QWidget *window) : window_(window) {}

TKorvel_CButtons::~TKorvel_CButtons() {
    // The strip refers to this collection and must not outlive it. If the window has already
    // deleted its child, the QPointer is null and the delete does nothing.
    delete strip_.data();
}

QWidget *TKorvel_CButtons::strip() const {
    return strip_.data();
}

// The returned pointer stays valid while more buttons are added, because the vector moves
// unique_ptrs and not the buttons. It ends with Delete, Assign or the collection.
TKorvel_CButton *TKorvel_CButtons::Add() {
    items_.push_back(std::make_unique<TKorvel_CButton>(*this));
    changed();
    return items_.back().get();
}

void TKorvel_CButtons::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    items_.erase(items_.begin() + index);
    changed();
}

void TKorvel_CButtons::Assign(const TKorvel_CButtons &other) {
    items_.clear();
    for (const auto &o : other.items_) {
        // The setters below call Place() while b is not yet in the list, so each run lays out just
        // the buttons copied so far; the changed() after the loop takes in the last one.
        auto b = std::make_unique<TKorvel_CButton>(*this);
        b->SetColor(o->Color());
        b->SetDropDownmenu(o->DropDownmenu());
        b->SetEnabled(o->Enabled());
        b->SetVisible(o->Visible());
        b->SetFont(o->Font());
        b->SetCaption(o->Caption());
        b->SetWidth(o->Width());
        b->OnClick = o->OnClick;
        items_.push_back(std::move(b));
    }
    changed();
}

CaptionMetrics TKorvel_CButtons::Metrics() {
    // Inside the client area: no frame, and the window manager's own
    // buttons are outside it.
    CaptionMetrics m;
    m.buttonWidth = kButtonWidth;
    m.captionHeight = 22;
    m.frameWidth = 0;
    m.frameHeight = 0;
    m.smallButtonWidth = 12;
    m.smallCaptionHeight = 17;
    return m;
}

void TKorvel_CButtons::SetFrameStyle(const FrameStyle &style) {
    style_ = style;
    Place();
}

void TKorvel_CButtons::changed() {
    Place();
}

void TKorvel_CButtons::Place() {
    if (!window_)
        return;
    if (items_.empty()) {
        if (strip_)
            strip_->hide();
        return;
    }
    FrameStyle clientStyle = style_;
    // The standard buttons are the window manager's, outside our area.
    clientStyle.sysMenu = false;
    // Hidden buttons are measured too and keep their slot, so hiding one leaves a gap and does not
    // move the others.
    QList<int> widths;
    for (const auto &b : items_)
        widths << b->Width();
    const QList<QRect> rects =
        PlaceCaptionButtons(window_->width(), Metrics(), clientStyle, widths);
    QRect all;
    for (int i = 0; i < Count(); ++i) {
        items_[i]->rect = rects.at(i);
        all = all.united(rects.at(i));
    }
    // Created with the first button, and again if the earlier strip was destroyed.
    if (!strip_)
        strip_ = new CaptionStrip(*this, window_);
    strip_->setGeometry(all);
    strip_->show();
    strip_->raise();
    // A new colour can leave the geometry as it was, in which case setGeometry alone would not
    // repaint.
    strip_->update();
}
