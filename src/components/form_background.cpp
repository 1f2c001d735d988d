/*
 * Holds the settings of a window background and paints it as a gradient, a tiled, centred or
 * stretched picture, or a brush pattern. The three settings objects live inside the background
 * object and refer back to it, so each change they accept reaches OnChanged through changed().
 * Paint() chooses by the background style and turns the figures and positions worked out in
 * form_logic into QPainter calls.
 */
#include "components/form_background.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace {

// Taken from the active group when a settings object is built; a later palette change does not
// alter colours already stored.
QColor paletteColor(QPalette::ColorRole role) {
    return QGuiApplication::palette().color(QPalette::Active, role);
}

Rgb toRgb(const QColor &c) {
    return Rgb{c.red(), c.green(), c.blue()};
}

QColor toColor(const Rgb &c) {
    return QColor(c.r, c.g, c.b);
}

} // namespace

// ---------------------------------------------------------------- settings

TKorvel_FormGradient::TKorvel_FormGradient(TKorvel_FormBackground &owner)
    : owner_(owner), begin_(paletteColor(QPalette::Dark)), end_(paletteColor(QPalette::Light)) {}

void TKorvel_FormGradient::SetBeginColor(const QColor &c) {
    begin_ = c;
    owner_.changed();
}
void TKorvel_FormGradient::SetEndColor(const QColor &c) {
    end_ = c;
    owner_.changed();
}
void TKorvel_FormGradient::SetFillStyle(TKorvel_FormFillStyle s) {
    style_ = s;
    owner_.changed();
}
void TKorvel_FormGradient::SetColorCount(int count) {
    // The count applies to each pair of neighbouring colours, so 32 with one colour in between
    // gives 64 steps. A refused value raises no change. The step formula divides by count - 1,
    // hence at least 2.
    if (count < 2 || count > 255)
        return;
    count_ = count;
    owner_.changed();
}
void TKorvel_FormGradient::SetColorsInBetween(const QStringList &colors) {
    between_ = colors;
    owner_.changed();
}

TKorvel_FormTexture::TKorvel_FormTexture(TKorvel_FormBackground &owner)
    : owner_(owner), background_(paletteColor(QPalette::Button)) {}

void TKorvel_FormTexture::SetImage(const QImage &image) {
    image_ = image;
    owner_.changed();
}
void TKorvel_FormTexture::SetImageStyle(TKorvel_FormImageStyle s) {
    style_ = s;
    owner_.changed();
}
// An empty optional turns the colour replacement off.
void TKorvel_FormTexture::SetTransparentColor(std::optional<QColor> c) {
    transparent_ = c;
    owner_.changed();
}
void TKorvel_FormTexture::SetTransparentBackground(const QColor &c) {
    background_ = c;
    owner_.changed();
}

TKorvel_FormBrushFill::TKorvel_FormBrushFill(TKorvel_FormBackground &owner)
    : owner_(owner), color_(paletteColor(QPalette::Button)) {}

void TKorvel_FormBrushFill::SetBrushStyle(Qt::BrushStyle s) {
    style_ = s;
    owner_.changed();
}
void TKorvel_FormBrushFill::SetBrushColor(const QColor &c) {
    color_ = c;
    owner_.changed();
}

// The parts only store the reference here, since this object is not complete yet; their setters
// use it later.
TKorvel_FormBackground::TKorvel_FormBackground()
    : gradient_(*this), texture_(*this), brushFill_(*this) {}

void TKorvel_FormBackground::SetBackgroundStyle(TKorvel_FormBackStyle s) {
    style_ = s;
    changed();
}

void TKorvel_FormBackground::changed() {
    // Calling an empty std::function would throw, so a background without a listener is checked
    // for.
    if (OnChanged)
        OnChanged();
}

// ---------------------------------------------------------------- painting

bool TKorvel_FormBackground::Paint(QPainter &painter, int w, int h,
                                   const QColor &windowColor) const {
    if (w <= 0 || h <= 0)
        return false;
    switch (style_) {
    case bNormal:
        return false;
    case bGradient: {
        // Begin and end colour are both in the list whatever the texts say, which gives
        // GradientFigures the two colours it needs at least.
        QList<Rgb> colors{toRgb(gradient_.BeginColor())};
        for (const QString &text : gradient_.ColorsInBetween())
            if (const auto c = ParseColorText(text))
                colors << *c;
        colors << toRgb(gradient_.EndColor());
        // Drawn off-screen and copied in one piece, so the window never
        // shows a half-drawn gradient.
        QImage picture(w, h, QImage::Format_RGB32);
        // A new QImage has undefined pixels. The first figure is a fill of the whole area, so each
        // pixel gets a value before the other figures go on top.
        QPainter p(&picture);
        for (const GradientFigure &f :
             GradientFigures(gradient_.FillStyle(), colors, gradient_.ColorCount(), w, h)) {
            const QColor c = toColor(f.color);
            switch (f.kind) {
            case GradientFigure::Fill:
            case GradientFigure::Rect:
                p.fillRect(f.rect, c);
                break;
            case GradientFigure::Ellipse:
                // An outline would draw a ring of the last pen's colour around each step.
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                p.drawEllipse(f.rect);
                break;
            case GradientFigure::Line:
                p.setPen(QPen(c, f.pen));
                p.drawLine(f.from, f.to);
                break;
            }
        }
        // The painter must let go of the picture before it is drawn onto the window.
        p.end();
        painter.drawImage(0, 0, picture);
        return true;
    }
    case bTexture: {
        if (texture_.Image().isNull())
            return false;
        // ARGB32 stores each pixel as one QRgb, which the scan-line loop relies on. Writing to
        // this copy leaves the stored image as it was.
        QImage picture = texture_.Image().convertToFormat(QImage::Format_ARGB32);
        if (const auto key = texture_.TransparentColor()) {
            // Alpha is forced to opaque on both sides, so only red, green and blue are compared:
            // with a pure red key, the half-transparent pixel 0x80FF0000 matches too and becomes
            // the opaque replacement.
            const QRgb from = key->rgb() | 0xFF000000;
            const QRgb to = texture_.TransparentBackground().rgb() | 0xFF000000;
            for (int y = 0; y < picture.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
                for (int x = 0; x < picture.width(); ++x)
                    if ((line[x] | 0xFF000000) == from)
                        line[x] = to;
            }
        }
        const int iw = picture.width();
        const int ih = picture.height();
        switch (texture_.ImageStyle()) {
        case isTile: {
            const TextureTiling t = TileCount(w, h, iw, ih);
            for (int row = 0; row < t.rows; ++row)
                for (int col = 0; col < t.columns; ++col)
                    painter.drawImage(col * iw, row * ih, picture);
            break;
        }
        case isStretched:
            painter.drawImage(QRect(0, 0, w, h), picture);
            break;
        case isCenter:
            painter.setBackground(windowColor);
            painter.drawImage(CenteredImagePosition(w, h, iw, ih), picture);
            break;
        }
        return true;
    }
    case bBrushFillUseCurrent:
    case bBrushFillFormColor:
        // The base colour goes down first because pattern brushes leave gaps through which it
        // shows; a solid brush covers it completely.
        painter.fillRect(QRect(0, 0, w, h),
                         style_ == bBrushFillUseCurrent ? QColor(Qt::white) : windowColor);
        painter.fillRect(QRect(0, 0, w, h),
                         QBrush(brushFill_.BrushColor(), brushFill_.BrushStyle()));
        return true;
    }
    return false;
}
