/*
 * Draws the small ship picture in two layers. ShipOutline paints the bare hull once,
 * ShipMarkerPlaces turns offsets in metres into pixel points, and PaintShipDiagram draws the
 * markers at those points on a copy of the hull. The points travel in an array indexed by
 * ShipMarker, so the order in which they are filled in must match that enum.
 */
#include "setup/ShipDiagram.h"

#include <QPainter>
#include <QPolygon>

namespace {

// Half of the 58 pixel width; an offset of 0 to starboard lands here.
constexpr int kCentreLine = 29;

QPoint At(const ShipMarkers& m, ShipMarker which)
{
    return m[static_cast<std::size_t>(which)];
}

} // namespace

QImage ShipOutline()
{
    // A pointed bow, parallel sides, a square stern.
    QImage image(kShipPictureWidth, kShipPictureHeight, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the fill must come before any painting.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(210, 220, 230));
    const QPolygon hull({QPoint(kCentreLine, 0), QPoint(kShipPictureWidth - 4, 40),
                         QPoint(kShipPictureWidth - 2, 60),
                         QPoint(kShipPictureWidth - 2, kShipPictureHeight - 2),
                         QPoint(1, kShipPictureHeight - 2), QPoint(1, 60), QPoint(3, 40)});
    p.drawPolygon(hull);
    return image;
}

std::optional<ShipMarkers> ShipMarkerPlaces(const TSetupParameters& s, int anchorBow, int anchorStbd)
{
    const int length = s.boat_length;
    const int width = s.boat_width;
    if (length == 0 || width == 0)
        return std::nullopt;
    // Multiplying before dividing keeps the fraction until the end. With a length of 100 and a
    // beam of 20, bow 20 gives y = 20 * 145 / 100 = 29, and stbd -5 gives -290 / 20 = -14, so x =
    // 15. Nothing is clamped: a bow distance beyond the length falls below the picture.
    auto at = [&](int bow, int stbd) {
        return QPoint(stbd * kShipPictureWidth / width + kCentreLine, bow * kShipPictureHeight / length);
    };
    return ShipMarkers{
        at(s.conn_bow, s.conn_stbd),     at(s.gps_bow1, s.gps_stbd1),
        at(s.gps_bow2, s.gps_stbd2),     QPoint(kCentreLine, s.dpt_bow * kShipPictureHeight / length),
        at(s.radar_bow1, s.radar_stbd1), at(s.radar_bow2, s.radar_stbd2),
        at(anchorBow, anchorStbd)};
}

QImage PaintShipDiagram(const QImage& outline, const ShipMarkers& m)
{
    // Painting detaches this shared copy, so the outline stays bare for the next drawing.
    QImage picture = outline;
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    auto circle = [&](QPoint c, int r) { p.drawEllipse(QRect(c.x() - r, c.y() - r, 2 * r, 2 * r)); };
    const QPoint c = At(m, ShipMarker::Conning);
    circle(c, 5);
    circle(c, 3);
    // Position sensor 2 is sensor 1's cross moved one pixel right and down.
    for (int shift : {0, 1}) {
        const QPoint g = At(m, shift ? ShipMarker::Gps2 : ShipMarker::Gps1);
        const int x = g.x() + shift;
        const int y = g.y() + shift;
        p.drawLine(x - 6, y, x + 7, y);
        p.drawLine(x, y - 6, x, y + 7);
    }
    const QPoint t = At(m, ShipMarker::Transducer);
    // x = 25 with width 8 centres the circle on 29, so it must move along with kCentreLine.
    p.drawEllipse(QRect(25, t.y() - 4, 8, 8));
    const QPoint r1 = At(m, ShipMarker::Radar1);
    p.drawLine(r1.x() - 7, r1.y(), r1.x() + 7, r1.y());
    circle(r1, 3);
    const QPoint r2 = At(m, ShipMarker::Radar2);
    p.drawLine(r2.x() - 6, r2.y() + 1, r2.x() + 8, r2.y() + 1);
    // A QRect made from two points includes both corners, so this one is 7 pixels wide, against 6
    // for radar 1.
    p.drawEllipse(QRect(QPoint(r2.x() - 2, r2.y() - 2), QPoint(r2.x() + 4, r2.y() + 4)));
    const QPoint a = At(m, ShipMarker::Anchor);
    p.drawLine(a.x(), a.y() - 6, a.x(), a.y() + 6);
    p.drawLine(a.x() - 4, a.y() - 4, a.x() + 4, a.y() - 4);
    p.drawLine(a.x() - 1, a.y(), a.x() + 2, a.y());
    // The crown: the lower half of the circle of radius 6.
    p.drawArc(QRect(a.x() - 6, a.y() - 6, 12, 12), 180 * 16, 180 * 16);
    p.end();
    return picture;
}
