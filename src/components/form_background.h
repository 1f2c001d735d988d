#pragma once

#include "components/form_logic.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <functional>
#include <optional>

class QPainter;

// A window's own background: a gradient, a picture or a brush pattern,
// painted under everything else the window draws.
enum TKorvel_FormBackStyle {
    bNormal,
    bGradient,
    bTexture,
    bBrushFillUseCurrent,
    bBrushFillFormColor,
};
enum TKorvel_FormImageStyle { isTile, isCenter, isStretched };

class TKorvel_FormBackground;

class TKorvel_FormGradient {
public:
    explicit TKorvel_FormGradient(TKorvel_FormBackground &owner);
    QColor BeginColor() const { return begin_; }
    void SetBeginColor(const QColor &c);
    QColor EndColor() const { return end_; }
    void SetEndColor(const QColor &c);
    TKorvel_FormFillStyle FillStyle() const { return style_; }
    void SetFillStyle(TKorvel_FormFillStyle s);
    int ColorCount() const { return count_; }
    // Only 2 to 255 are taken; anything else keeps the value.
    void SetColorCount(int count);
    QStringList ColorsInBetween() const { return between_; }
    // Texts that name no colour are left out when painting.
    void SetColorsInBetween(const QStringList &colors);

private:
    TKorvel_FormBackground &owner_;
    QColor begin_;
    QColor end_;
    TKorvel_FormFillStyle style_ = Horizontal;
    int count_ = 32;
    QStringList between_;
};

class TKorvel_FormTexture {
public:
    explicit TKorvel_FormTexture(TKorvel_FormBackground &owner);
    const QImage &Image() const { return image_; }
    void SetImage(const QImage &image);
    TKorvel_FormImageStyle ImageStyle() const { return style_; }
    void SetImageStyle(TKorvel_FormImageStyle s);
    std::optional<QColor> TransparentColor() const { return transparent_; }
    void SetTransparentColor(std::optional<QColor> c);
    QColor TransparentBackground() const { return background_; }
    void SetTransparentBackground(const QColor &c);

private:
    TKorvel_FormBackground &owner_;
    QImage image_;
    TKorvel_FormImageStyle style_ = isTile;
    std::optional<QColor> transparent_;
    QColor background_;
};

class TKorvel_FormBrushFill {
public:
    explicit TKorvel_FormBrushFill(TKorvel_FormBackground &owner);
    Qt::BrushStyle BrushStyle() const { return style_; }
    void SetBrushStyle(Qt::BrushStyle s);
    QColor BrushColor() const { return color_; }
    void SetBrushColor(const QColor &c);

private:
    TKorvel_FormBackground &owner_;
    Qt::BrushStyle style_ = Qt::SolidPattern;
    QColor color_;
};

class TKorvel_FormBackground {
public:
    TKorvel_FormBackground();

    TKorvel_FormGradient &Gradient() { return gradient_; }
    TKorvel_FormTexture &Texture() { return texture_; }
    TKorvel_FormBrushFill &BrushFill() { return brushFill_; }
    TKorvel_FormBackStyle BackgroundStyle() const { return style_; }
    void SetBackgroundStyle(TKorvel_FormBackStyle s);

    // Raised on any change of the settings above.
    std::function<void()> OnChanged;
    void changed();

    // Paints the whole w × h area; false when it painted nothing (the
    // window then draws its own background). `windowColor` is the window's
    // background colour.
    bool Paint(QPainter &painter, int w, int h, const QColor &windowColor) const;

private:
    TKorvel_FormGradient gradient_;
    TKorvel_FormTexture texture_;
    TKorvel_FormBrushFill brushFill_;
    TKorvel_FormBackStyle style_ = bNormal;
};
