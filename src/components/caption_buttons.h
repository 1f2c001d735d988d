#pragma once

#include "components/form_logic.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class TKorvel_CButtons;

// One extra text button by the window's caption.
class TKorvel_CButton {
public:
    explicit TKorvel_CButton(TKorvel_CButtons &owner);

    QColor Color() const { return color_; }
    void SetColor(const QColor &c);
    QMenu *DropDownmenu() const { return menu_; }
    void SetDropDownmenu(QMenu *menu);
    int Width() const { return width_; }
    // Negative widths are ignored.
    void SetWidth(int width);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    QString Caption() const { return caption_; }
    // Also sets Width to the text's width in the window's font plus 2.
    void SetCaption(const QString &caption);
    QFont Font() const;
    void SetFont(const QFont &font);

    std::function<void(TKorvel_CButton *)> OnClick;

    // Opens the drop-down menu under the button, then raises OnClick when
    // the button is enabled.
    void Click();

    // State of the mouse on it.
    QRect rect;
    bool held = false;
    bool pressed = false;

private:
    TKorvel_CButtons &owner_;
    QColor color_;
    QPointer<QMenu> menu_;
    int width_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    QString caption_;
    QFont font_;
};

// The buttons of one window, drawn in a strip at the top right of its client
// area (the window manager owns the caption bar itself).
class TKorvel_CButtons {
public:
    explicit TKorvel_CButtons(QWidget *window);
    ~TKorvel_CButtons();

    TKorvel_CButton *Add();
    void Delete(int index);
    int Count() const { return int(items_.size()); }
    TKorvel_CButton *Item(int index) const { return items_.at(index).get(); }
    // Copies the other collection's buttons.
    void Assign(const TKorvel_CButtons &other);

    // The caption bar's measures on this platform, and the frame the
    // buttons are placed by.
    static CaptionMetrics Metrics();
    void SetFrameStyle(const FrameStyle &style);

    // Places every button for the window's current width and repaints.
    void Place();
    void changed();
    QWidget *window() const { return window_; }
    QWidget *strip() const;

private:
    QPointer<QWidget> window_;
    FrameStyle style_;
    std::vector<std::unique_ptr<TKorvel_CButton>> items_;
    QPointer<QWidget> strip_;
};
