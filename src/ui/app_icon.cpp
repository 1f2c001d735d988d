#include "ui/app_icon.h"

#include <QApplication>
#include <QFont>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <map>

namespace {

QPixmap paintIcon(int size) {
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    QLinearGradient body(0, 36, 0, 196);
    body.setColorAt(0, QColor(0x2b, 0x6f, 0xd6));
    body.setColorAt(1, QColor(0x12, 0x3c, 0x86));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(16, 36, 224, 160), 28, 28);
    p.setBrush(QColor(0x0b, 0x1a, 0x33));
    p.drawRoundedRect(QRectF(32, 52, 192, 128), 16, 16);
    QPainterPath play;
    play.moveTo(108, 82);
    play.lineTo(166, 116);
    play.lineTo(108, 150);
    play.closeSubpath();
    p.setBrush(QColor(0xff, 0xb4, 0x28));
    p.drawPath(play);
    p.setBrush(QColor(0x12, 0x3c, 0x86));
    p.drawRoundedRect(QRectF(96, 204, 64, 14), 7, 7);
    QPen arc(QColor(0x7f, 0xc4, 0xff), 8);
    arc.setCapStyle(Qt::RoundCap);
    p.setPen(arc);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(156, 70, 60, 60), 90 * 16, -60 * 16);
    return pix;
}

QPixmap paintShareIcon(int size, const QString &initial, QColor top, QColor bottom) {
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient body(0, 2, 0, 62);
    body.setColorAt(0, top);
    body.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // The share arrow, leaving the tile at its top right.
    QPen arrow(Qt::white, 5);
    arrow.setCapStyle(Qt::RoundCap);
    arrow.setJoinStyle(Qt::RoundJoin);
    p.setPen(arrow);
    p.setBrush(Qt::NoBrush);
    QPainterPath curve;
    curve.moveTo(18, 34);
    curve.cubicTo(20, 20, 32, 15, 46, 15);
    p.drawPath(curve);
    QPainterPath head;
    head.moveTo(39, 8);
    head.lineTo(47, 15);
    head.lineTo(39, 22);
    p.drawPath(head);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(initial.size() > 1 ? 22 : 28);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(8, 30, 48, 30), Qt::AlignCenter, initial);
    return pix;
}

// Paints a share tile at the size it is asked for, when it is first asked:
// the tiles sit on the cover that shows only while a channel loads, and
// painting every size up front was a cost of every start-up.
class ShareIconEngine : public QIconEngine {
public:
    ShareIconEngine(QString initial, QColor top, QColor bottom)
        : initial_(std::move(initial)), top_(top), bottom_(bottom) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override {
        const int side = std::max(1, std::min(size.width(), size.height()));
        QPixmap &cached = cache_[{side, mode == QIcon::Disabled}];
        if (cached.isNull()) {
            cached = paintShareIcon(side, initial_, top_, bottom_);
            if (mode == QIcon::Disabled) {
                QStyleOption option;
                option.palette = QGuiApplication::palette();
                cached =
                    QApplication::style()->generatedIconPixmap(QIcon::Disabled, cached, &option);
            }
        }
        return cached;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int side : {16, 20, 24, 32, 48})
            sizes << QSize(side, side);
        return sizes;
    }

    QIconEngine *clone() const override { return new ShareIconEngine(*this); }

private:
    QString initial_;
    QColor top_, bottom_;
    std::map<std::pair<int, bool>, QPixmap> cache_;
};

} // namespace

QIcon ShareSiteIcon(const QString &initial) {
    struct Colours {
        const char *initial;
        QColor top, bottom;
    };
    static const Colours kColours[] = {
        {"f", QColor(0x4a, 0x6e, 0xb8), QColor(0x2c, 0x46, 0x85)},
        {"t", QColor(0x49, 0xb8, 0xee), QColor(0x1f, 0x86, 0xc2)},
        {"d", QColor(0x3a, 0x3a, 0x3a), QColor(0x12, 0x12, 0x12)},
        {"su", QColor(0xf2, 0x6a, 0x3c), QColor(0xc4, 0x3f, 0x16)},
    };
    for (const Colours &c : kColours) {
        if (initial != QLatin1String(c.initial))
            continue;
        return QIcon(new ShareIconEngine(initial, c.top, c.bottom));
    }
    return {};
}

QIcon VexoAppIcon() {
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            i.addPixmap(paintIcon(size));
        return i;
    }();
    return icon;
}
