#include "shell/app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap paintIcon(int size) {
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are in 256ths of the side. At size 32 the factor is 0.125, so the
    // 224 wide body covers 28 pixels.
    p.scale(size / 256.0, size / 256.0);
    // The gradient runs from the top of the body, 36, to its bottom, 36 + 160 = 196. Move both
    // together.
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
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. This
    // starts at the top and, the span being negative, sweeps 60 degrees clockwise.
    p.drawArc(QRectF(156, 70, 60, 60), 90 * 16, -60 * 16);
    return pix;
}

} // namespace

QIcon VexoAppIcon() {
    // Painted on the first call and shared afterwards. That call must come after the application
    // object exists, since QPixmap needs it.
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            i.addPixmap(paintIcon(size));
        return i;
    }();
    return icon;
}
