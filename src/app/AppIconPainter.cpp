#include "app/AppIconPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace kestrune::app {

void paintKestruneIcon(QPainter& p, int size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / double(kIconSize), size / double(kIconSize));

    // Body of the drawer unit.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x37, 0x47, 0x4F));
    p.drawRoundedRect(QRectF(4, 6, 40, 26), 3, 3);

    // The open pulse on its face: low, high for a while, low again.
    QPen wave(QColor(0x4F, 0xC3, 0xF7), 2.5);
    wave.setJoinStyle(Qt::MiterJoin);
    wave.setCapStyle(Qt::FlatCap);
    p.setPen(wave);
    p.setBrush(Qt::NoBrush);
    const QPolygonF pulse{{9, 24}, {16, 24}, {16, 13}, {26, 13}, {26, 24}, {39, 24}};
    p.drawPolyline(pulse);

    // The tray, pulled out in front.
    p.setPen(QPen(QColor(0x26, 0x32, 0x38), 1.5));
    p.setBrush(QColor(0xB0, 0xBE, 0xC5));
    p.drawRoundedRect(QRectF(2, 32, 44, 12), 2, 2);

    // Its handle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x26, 0x32, 0x38));
    p.drawRoundedRect(QRectF(18, 36, 12, 3), 1.5, 1.5);
    p.restore();
}

} // namespace kestrune::app
