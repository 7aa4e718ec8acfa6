#include "ui/task_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace vonalor {

namespace {

// Drawn rather than taken from the style: every style, the offscreen one too, shows the same.
QPixmap draw(int number) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (number) {
    case 0: { // dial: a green handset
        p.setPen(QPen(QColor(0x1e, 0x8c, 0x2e), 3, Qt::SolidLine, Qt::RoundCap));
        QPainterPath handset;
        handset.moveTo(3, 5);
        handset.quadTo(3, 13, 13, 12);
        p.drawPath(handset);
        p.setPen(QPen(QColor(0x1e, 0x8c, 0x2e), 1.5));
        p.drawArc(QRectF(8, 1, 6, 6), 0, 90 * 16);
        p.drawArc(QRectF(6, -1, 10, 10), 0, 90 * 16);
        break;
    }
    case 1: // hang up: a red disc with a bar
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc8, 0x1e, 0x1e));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 7, 8, 2.5));
        break;
    case 2: // switch off: the power sign
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(2.5, 3, 11, 11), 120 * 16, 300 * 16);
        p.drawLine(QPointF(8, 1.5), QPointF(8, 7.5));
        break;
    case 3: { // hibernate: a crescent moon
        QPainterPath moon;
        moon.addEllipse(QRectF(2, 2, 12, 12));
        QPainterPath bite;
        bite.addEllipse(QRectF(6, 0, 11, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2a, 0x4c, 0xa8));
        p.drawPath(moon.subtracted(bite));
        break;
    }
    case 4: // start a program: a window with its title bar
        p.setPen(QPen(QColor(0x20, 0x40, 0x80), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x40, 0x80));
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        p.setBrush(QColor(0x1e, 0x8c, 0x2e));
        p.drawPolygon(QPolygonF({QPointF(6, 7.5), QPointF(6, 12.5), QPointF(10.5, 10)}));
        break;
    case 5: // open a page: a globe
        p.setPen(QPen(QColor(0x1f, 0x6f, 0xb5), 1.2));
        p.setBrush(QColor(0xd8, 0xec, 0xfb));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
        break;
    default:
        break;
    }
    return pixmap;
}

} // namespace

QIcon taskPicture(int number) {
    if (number < 0 || number > 5)
        return {};
    static std::array<QIcon, 6> pictures;
    QIcon& picture = pictures[static_cast<std::size_t>(number)];
    if (picture.isNull())
        picture = QIcon(draw(number));
    return picture;
}

} // namespace vonalor
