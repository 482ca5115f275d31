// Point symbols of our presentation: shapes in millimetres (y downwards), pivot at (0, 0).
#include "platform/chartengine/present/Symbols.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <map>

namespace present {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Buoy and beacon bodies: their outline (filled with the mark's colours).
QPainterPath BodyPath(SymbolId id)
{
    // Each body stands on y = 0 and grows towards negative y, so the pivot is at the foot of the
    // mark. BodyHeightMm depends on this. Ids that are not bodies give an empty path.
    QPainterPath p;
    switch (id) {
    case SymbolId::BuoyConical:
        p.moveTo(-1.6, 0.0);
        p.lineTo(1.6, 0.0);
        p.lineTo(0.0, -4.2);
        p.closeSubpath();
        break;
    case SymbolId::BuoyCan:
        p.addRect(QRectF(-1.5, -3.4, 3.0, 3.4));
        break;
    case SymbolId::BuoySpherical:
        p.moveTo(-1.7, 0.0);
        p.arcTo(QRectF(-1.7, -3.4, 3.4, 3.4), 180.0, -180.0);
        p.closeSubpath();
        break;
    case SymbolId::BuoyPillar:
        p.moveTo(-1.7, 0.0);
        p.lineTo(1.7, 0.0);
        p.lineTo(0.6, -4.6);
        p.lineTo(-0.6, -4.6);
        p.closeSubpath();
        break;
    case SymbolId::BuoySpar:
        p.addRect(QRectF(-0.5, -5.0, 1.0, 5.0));
        break;
    case SymbolId::BuoyBarrel:
        p.addRoundedRect(QRectF(-2.0, -2.4, 4.0, 2.4), 0.8, 0.8);
        break;
    case SymbolId::BuoySuper:
        p.addRect(QRectF(-2.4, -3.0, 4.8, 3.0));
        break;
    case SymbolId::BeaconStake:
        p.addRect(QRectF(-0.35, -5.2, 0.7, 5.2));
        break;
    case SymbolId::BeaconTower:
        p.moveTo(-1.3, 0.0);
        p.lineTo(1.3, 0.0);
        p.lineTo(0.5, -5.2);
        p.lineTo(-0.5, -5.2);
        p.closeSubpath();
        break;
    default:
        break;
    }
    return p;
}

bool IsBody(SymbolId id)
{
    // Relies on the enum keeping all buoys and beacons together in this order. An id inserted
    // between the two ends would be treated as a body.
    return id >= SymbolId::BuoyConical && id <= SymbolId::BeaconTower;
}

bool IsTopmark(SymbolId id)
{
    // Depends on the enum order in the same way as IsBody, from TopmarkNorth to TopmarkCross.
    return id >= SymbolId::TopmarkNorth && id <= SymbolId::TopmarkCross;
}

// The order of the two heights sets the direction, because y grows downwards: Cone(-0.2, -1.6)
// points up and Cone(-1.6, -0.2) points down.
QPainterPath Cone(double baseY, double apexY)
{
    QPainterPath p;
    p.moveTo(-0.9, baseY);
    p.lineTo(0.9, baseY);
    p.lineTo(0.0, apexY);
    p.closeSubpath();
    return p;
}

// Topmark shapes, with their foot at (0, 0).
QPainterPath TopmarkPath(SymbolId id)
{
    // The pairs of cones use two slots, -0.2 to -1.6 below and -1.8 to -3.2 above, with a small
    // gap between them. North has both points up, south both down, east the bases together and
    // west the points together.
    QPainterPath p;
    switch (id) {
    case SymbolId::TopmarkNorth:
        p.addPath(Cone(-0.2, -1.6));
        p.addPath(Cone(-1.8, -3.2));
        break;
    case SymbolId::TopmarkSouth:
        p.addPath(Cone(-1.6, -0.2));
        p.addPath(Cone(-3.2, -1.8));
        break;
    case SymbolId::TopmarkEast:
        p.addPath(Cone(-1.6, -0.2));
        p.addPath(Cone(-1.8, -3.2));
        break;
    case SymbolId::TopmarkWest:
        p.addPath(Cone(-0.2, -1.6));
        p.addPath(Cone(-3.2, -1.8));
        break;
    case SymbolId::TopmarkTwoBalls:
        p.addEllipse(QPointF(0.0, -0.9), 0.7, 0.7);
        p.addEllipse(QPointF(0.0, -2.5), 0.7, 0.7);
        break;
    case SymbolId::TopmarkBall:
        p.addEllipse(QPointF(0.0, -1.0), 0.8, 0.8);
        break;
    // TopmarkCross also ends here with an empty path, because it consists of strokes and not of a
    // filled shape; PaintMm draws it itself.
    default:
        break;
    }
    return p;
}

// A pen of `width` in the painter's units (millimetres).
QPen Pen(QRgb colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    // fromRgba keeps the alpha of the colour, which the plain QRgb constructor of QColor would
    // ignore.
    QPen pen{QColor::fromRgba(colour)};
    pen.setWidthF(width);
    pen.setStyle(style);
    // Round caps also make a single point visible as a dot of the pen's width, which the caution
    // mark uses.
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Fills the body with bands (or stripes) of the mark's colours.
void FillBody(QPainter& p, const QPainterPath& body, const SymbolPaint& paint)
{
    const QRectF r = body.boundingRect();
    // A copy, so that the grey used for a mark without colours can be added without changing the
    // caller's paint.
    std::vector<QRgb> fills = paint.fills;
    if (fills.empty())
        fills.push_back(qRgb(128, 128, 128));
    // The clip and the missing pen must not outlast the fill, because the caller draws the outline
    // next; restore takes both back.
    p.save();
    // Intersecting keeps any clip the painter already has. The rectangles below cover the whole
    // bounding box, and this clip cuts them to the body's shape.
    p.setClipPath(body, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    const double n = static_cast<double>(fills.size());
    for (std::size_t i = 0; i < fills.size(); ++i) {
        p.setBrush(QColor::fromRgba(fills[i]));
        // The fills share the box equally, from left to right as stripes or from top to bottom as
        // bands: three colours on a can 3.4 high give bands of about 1.13 each. The extra 0.01
        // makes neighbours overlap, so no gap shows between them.
        if (paint.verticalStripes)
            p.drawRect(QRectF(r.left() + r.width() * i / n, r.top(), r.width() / n + 0.01, r.height()));
        else
            p.drawRect(QRectF(r.left(), r.top() + r.height() * i / n, r.width(), r.height() / n + 0.01));
    }
    p.restore();
}

// Uses the painter's current pen and brush. Ten corners 36 degrees apart alternate between the
// full radius and 0.45 of it, and the start at -90 degrees puts the first point at the top.
void DrawStar(QPainter& p, QPointF c, double r)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5;
        const double rr = (i % 2 == 0) ? r : r * 0.45;
        star << QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    }
    p.drawPolygon(star);
}

// The outline of a text centred on the origin, one unit high. Kept per drawing thread: making a text's
// outline from the font costs more than painting it.
const QPainterPath& CentredTextOutline(const QString& text)
{
    // One map per thread needs no lock. The returned reference stays valid while the thread lives,
    // since std::map does not move its entries and nothing is erased here. The map grows with each
    // new text, so it suits a small set of fixed texts, such as those used in this code.
    thread_local std::map<QString, QPainterPath> outlines;
    auto it = outlines.find(text);
    if (it != outlines.end())
        return it->second;
    QFont font;
    font.setFamily(QStringLiteral("DejaVu Sans"));
    // The size only sets how finely the outline is made; the scaling below removes it again.
    font.setPixelSize(100);
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF r = path.boundingRect();
    // A text without ink, such as a blank, has a height of zero and would cause a division by
    // zero. Its empty path is stored as it is, and DrawCentredText then draws nothing.
    if (!r.isEmpty()) {
        // QTransform applies the step added last to the points first: the outline is centred on
        // the origin, then scaled. The unit is the height of this text's own ink and not the font
        // size, so "i" and "CG" both fill the height asked for.
        QTransform t;
        t.scale(1.0 / r.height(), 1.0 / r.height());
        t.translate(-r.center().x(), -r.center().y());
        path = t.map(path);
    }
    return outlines.emplace(text, path).first->second;
}

// Leaves the painter without a pen and with a filled brush, so PaintMm draws text as the last part
// of a symbol.
void DrawCentredText(QPainter& p, const QString& text, double heightMm, QRgb colour)
{
    const QPainterPath& outline = CentredTextOutline(text);
    if (outline.isEmpty())
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(colour));
    // Scales the path instead of the painter, so the painter's own transform is unchanged for
    // later drawing.
    p.drawPath(QTransform::fromScale(heightMm, heightMm).map(outline));
}

// Paints in millimetre units (the painter is scaled so that 1 = 1 mm).
void PaintMm(QPainter& p, SymbolId id, const SymbolPaint& paint, double pxPerMm)
{
    // Pens never get thinner than this. At 3 pixels per millimetre one pixel is 0.33, which
    // replaces the 0.25 of the thin pen; at 10 pixels the pen keeps its 0.25 and is 2.5 pixels
    // wide.
    const double hair = 1.0 / pxPerMm; // one pixel
    const QRgb c = paint.colour;
    const QColor colour = QColor::fromRgba(c);
    // Shapes are open outlines unless a case sets a brush. The cases may also rotate or move the
    // painter without undoing it, because PaintSymbol saves and restores it around this call.
    p.setBrush(Qt::NoBrush);
    QPen thin = Pen(c, std::max(hair, 0.25));
    QPen medium = Pen(c, std::max(hair, 0.4));
    QPen dotted = Pen(c, std::max(hair, 0.35), Qt::DotLine);
    switch (id) {
    case SymbolId::None:
        break;
    case SymbolId::Unknown:
        DrawCentredText(p, QStringLiteral("?"), 3.5, c);
        break;
    case SymbolId::LightFlare: {
        QPainterPath flare;
        // The drop starts 0.6 above the pivot and reaches 6.4, so the position itself stays free
        // when it is turned.
        flare.moveTo(0.0, -0.6);
        flare.cubicTo(-1.3, -2.4, -1.3, -5.2, 0.0, -6.4);
        flare.cubicTo(1.3, -5.2, 1.3, -2.4, 0.0, -0.6);
        // Turns about the pivot, clockwise in degrees: at 135 the upright flare points to the
        // lower right.
        p.rotate(paint.rotation);
        p.setPen(Pen(paint.outline, std::max(hair, 0.15)));
        p.setBrush(colour);
        p.drawPath(flare);
        break;
    }
    case SymbolId::BuoyConical:
    case SymbolId::BuoyCan:
    case SymbolId::BuoySpherical:
    case SymbolId::BuoyPillar:
    case SymbolId::BuoySpar:
    case SymbolId::BuoyBarrel:
    case SymbolId::BuoySuper:
    case SymbolId::BeaconStake:
    case SymbolId::BeaconTower: {
        const QPainterPath body = BodyPath(id);
        // The colours go first, then the outline over their edges, then the waterline and the
        // position circle. The brush is cleared in between so that the outline does not paint over
        // the colours.
        FillBody(p, body, paint);
        p.setBrush(Qt::NoBrush);
        p.setPen(Pen(c, std::max(hair, 0.2)));
        p.drawPath(body);
        // Only buoys get a waterline. The test relies on the enum listing the buoys before
        // BeaconStake.
        if (id < SymbolId::BeaconStake)
            p.drawLine(QPointF(-2.4, 0.0), QPointF(2.4, 0.0)); // waterline
        p.drawEllipse(QPointF(0.0, 0.0), 0.45, 0.45);          // position
        if (paint.topmark != SymbolId::None) {
            p.save();
            // Moves the origin to 0.3 above the top of the body, where the topmark has its foot.
            // On a can 3.4 high that is y = -3.7.
            p.translate(0.0, -BodyHeightMm(id) - 0.3);
            p.setPen(Pen(paint.topmarkColour, std::max(hair, 0.3)));
            // A short staff from the top of the body to just inside the topmark, so the topmark
            // does not float.
            p.drawLine(QPointF(0.0, 0.3), QPointF(0.0, -0.2));
            // TopmarkPath is empty for the cross, so it is drawn here with two strokes in the
            // topmark's colour. The same strokes appear in the case for the cross on its own.
            if (paint.topmark == SymbolId::TopmarkCross) {
                p.setPen(Pen(paint.topmarkColour, std::max(hair, 0.45)));
                p.drawLine(QPointF(-0.9, -0.3), QPointF(0.9, -2.1));
                p.drawLine(QPointF(-0.9, -2.1), QPointF(0.9, -0.3));
            } else {
                p.setPen(Pen(paint.outline, std::max(hair, 0.1)));
                p.setBrush(QColor::fromRgba(paint.topmarkColour));
                p.drawPath(TopmarkPath(paint.topmark));
            }
            p.restore();
        }
        break;
    }
    // A topmark on its own has its foot at the pivot and takes the symbol's main colour, without
    // the outline it gets on a body.
    case SymbolId::TopmarkNorth:
    case SymbolId::TopmarkSouth:
    case SymbolId::TopmarkEast:
    case SymbolId::TopmarkWest:
    case SymbolId::TopmarkTwoBalls:
    case SymbolId::TopmarkBall:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(TopmarkPath(id));
        break;
    case SymbolId::TopmarkCross:
        p.setPen(medium);
        p.drawLine(QPointF(-0.9, -0.3), QPointF(0.9, -2.1));
        p.drawLine(QPointF(-0.9, -2.1), QPointF(0.9, -0.3));
        break;
    case SymbolId::IsolatedDanger:
        p.setPen(Pen(c, std::max(hair, 0.45)));
        // This form of drawEllipse takes radii, so the circle is 5.2 across. The same holds for
        // the other circles given by their centre.
        p.drawEllipse(QPointF(0.0, 0.0), 2.6, 2.6);
        p.drawLine(QPointF(-1.5, -1.5), QPointF(1.5, 1.5));
        p.drawLine(QPointF(-1.5, 1.5), QPointF(1.5, -1.5));
        break;
    case SymbolId::RockCovers:
        p.setPen(medium);
        // Three strokes through the centre, 60 degrees apart, make a star with six arms.
        for (int i = 0; i < 3; ++i) {
            const double a = i * kPi / 3;
            p.drawLine(QPointF(-1.5 * std::cos(a), -1.5 * std::sin(a)),
                       QPointF(1.5 * std::cos(a), 1.5 * std::sin(a)));
        }
        break;
    // Both rocks share the upright cross; the one awash adds a dot in each of its four corners.
    case SymbolId::RockAwash:
    case SymbolId::RockSubmerged:
        p.setPen(medium);
        p.drawLine(QPointF(-1.5, 0.0), QPointF(1.5, 0.0));
        p.drawLine(QPointF(0.0, -1.5), QPointF(0.0, 1.5));
        if (id == SymbolId::RockAwash) {
            p.setBrush(colour);
            p.setPen(Qt::NoPen);
            for (QPointF d : {QPointF(-0.8, -0.8), QPointF(0.8, -0.8), QPointF(-0.8, 0.8), QPointF(0.8, 0.8)})
                p.drawEllipse(d, 0.28, 0.28);
        }
        break;
    case SymbolId::Obstruction:
        p.setPen(dotted);
        p.drawEllipse(QPointF(0.0, 0.0), 2.0, 2.0);
        // Without this the small dot in the centre would get the dotted pen around it.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(0.0, 0.0), 0.35, 0.35);
        break;
    case SymbolId::FoulGround:
        p.setPen(thin);
        p.drawLine(QPointF(-1.2, -0.5), QPointF(1.2, -0.5));
        p.drawLine(QPointF(-1.2, 0.5), QPointF(1.2, 0.5));
        p.drawLine(QPointF(-0.5, -1.2), QPointF(-0.5, 1.2));
        p.drawLine(QPointF(0.5, -1.2), QPointF(0.5, 1.2));
        break;
    case SymbolId::DangerCircle:
        p.setPen(dotted);
        p.drawEllipse(QPointF(0.0, 0.0), 3.0, 3.0);
        break;
    case SymbolId::WreckDangerous:
    case SymbolId::WreckNonDangerous:
        // The two wrecks differ only in line width. At 2.5 pixels per millimetre or less both pens
        // are one pixel wide and the symbols look the same.
        p.setPen(id == SymbolId::WreckDangerous ? medium : thin);
        p.drawLine(QPointF(-2.4, 0.0), QPointF(2.4, 0.0));
        p.drawLine(QPointF(0.0, -1.2), QPointF(0.0, 1.2));
        p.drawLine(QPointF(-1.0, -0.8), QPointF(-1.0, 0.8));
        p.drawLine(QPointF(1.0, -0.8), QPointF(1.0, 0.8));
        break;
    case SymbolId::WreckHull: {
        QPainterPath hull;
        hull.moveTo(-2.4, -0.3);
        hull.lineTo(2.4, -0.3);
        hull.quadTo(1.8, 1.2, 0.0, 1.2);
        // The last curve returns to the start and closes the hull, so it can be filled. The mast
        // is a separate stroke.
        hull.quadTo(-1.8, 1.2, -2.4, -0.3);
        p.setPen(thin);
        p.setBrush(colour);
        p.drawPath(hull);
        p.drawLine(QPointF(0.0, -0.3), QPointF(0.0, -1.8));
        break;
    }
    case SymbolId::LandPoint:
        p.setPen(Pen(paint.outline, std::max(hair, 0.15)));
        p.setBrush(colour);
        p.drawEllipse(QPointF(0.0, 0.0), 0.9, 0.9);
        break;
    case SymbolId::BuiltUpPoint:
        // The ring is drawn before the brush is set; after it, the ring would be filled and hide
        // the dot.
        p.setPen(thin);
        p.drawEllipse(QPointF(0.0, 0.0), 1.4, 1.4);
        p.setBrush(colour);
        p.drawEllipse(QPointF(0.0, 0.0), 0.4, 0.4);
        break;
    case SymbolId::ShorelinePoint:
        p.setPen(thin);
        p.setBrush(colour);
        p.drawRect(QRectF(-0.6, -0.6, 1.2, 1.2));
        break;
    case SymbolId::TrafficArrow: {
        QPainterPath arrow;
        // The arrow points up and reaches 5 to either side of the pivot, so the rotation below
        // turns it about its middle. It is only an outline, as no brush is set.
        arrow.moveTo(-0.8, 5.0);
        arrow.lineTo(0.8, 5.0);
        arrow.lineTo(0.8, -1.5);
        arrow.lineTo(2.2, -1.5);
        arrow.lineTo(0.0, -5.0);
        arrow.lineTo(-2.2, -1.5);
        arrow.lineTo(-0.8, -1.5);
        arrow.closeSubpath();
        p.rotate(paint.rotation);
        p.setPen(medium);
        p.drawPath(arrow);
        break;
    }
    case SymbolId::CautionMark: {
        QPainterPath triangle;
        triangle.moveTo(0.0, -2.6);
        triangle.lineTo(2.4, 1.6);
        triangle.lineTo(-2.4, 1.6);
        triangle.closeSubpath();
        p.setPen(thin);
        p.drawPath(triangle);
        p.setPen(medium);
        p.drawLine(QPointF(0.0, -1.2), QPointF(0.0, 0.3));
        // A point drawn with a round cap becomes a dot as wide as the medium pen, the foot of the
        // exclamation mark.
        p.drawPoint(QPointF(0.0, 1.0));
        break;
    }
    case SymbolId::EntryProhibited:
        p.setPen(medium);
        p.drawEllipse(QPointF(0.0, 0.0), 2.0, 2.0);
        p.drawLine(QPointF(-1.3, 0.0), QPointF(1.3, 0.0));
        break;
    case SymbolId::RestrictedArea:
        p.setPen(medium);
        p.drawLine(QPointF(-1.4, -1.2), QPointF(1.4, -1.2));
        p.drawLine(QPointF(0.0, -1.2), QPointF(0.0, 1.6));
        break;
    case SymbolId::PositionDot:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(0.0, 0.0), 0.45, 0.45);
        break;
    case SymbolId::PositionCircle:
        // The order matters as in BuiltUpPoint: the open ring first, then the filled dot without a
        // pen.
        p.setPen(thin);
        p.drawEllipse(QPointF(0.0, 0.0), 1.2, 1.2);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(0.0, 0.0), 0.3, 0.3);
        break;
    case SymbolId::Building:
        p.setPen(thin);
        p.drawRect(QRectF(-1.0, -1.0, 2.0, 2.0));
        break;
    case SymbolId::ReligiousBuilding:
        p.setPen(thin);
        p.drawEllipse(QPointF(0.0, 0.0), 1.2, 1.2);
        p.drawLine(QPointF(0.0, -1.2), QPointF(0.0, -3.2));
        p.drawLine(QPointF(-0.7, -2.5), QPointF(0.7, -2.5));
        break;
    case SymbolId::Tower: {
        QPainterPath tower;
        // The path is left open at the foot, where its ends meet the level of the top of the base
        // circle. That circle, centred on the pivot, marks the position; the chimney, mast,
        // monument and other landmarks below use the same one.
        tower.moveTo(-1.0, -0.9);
        tower.lineTo(-0.6, -3.0);
        tower.lineTo(0.6, -3.0);
        tower.lineTo(1.0, -0.9);
        p.setPen(thin);
        p.drawPath(tower);
        p.drawEllipse(QPointF(0.0, 0.0), 0.9, 0.9);
        break;
    }
    case SymbolId::Chimney: {
        QPainterPath chimney;
        chimney.moveTo(-0.8, -0.9);
        chimney.lineTo(-0.4, -2.8);
        chimney.lineTo(0.4, -2.8);
        chimney.lineTo(0.8, -0.9);
        p.setPen(thin);
        p.drawPath(chimney);
        p.drawEllipse(QPointF(0.0, 0.0), 0.9, 0.9);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right. This arc
        // starts at the left and runs 150 degrees clockwise over the top.
        p.drawArc(QRectF(0.0, -3.6, 1.6, 1.2), 180 * 16, -150 * 16); // smoke
        break;
    }
    case SymbolId::Mast:
        p.setPen(thin);
        p.drawEllipse(QPointF(0.0, 0.0), 0.9, 0.9);
        p.drawLine(QPointF(0.0, -0.9), QPointF(0.0, -3.2));
        p.drawLine(QPointF(-0.6, -2.2), QPointF(0.0, -3.2));
        p.drawLine(QPointF(0.6, -2.2), QPointF(0.0, -3.2));
        break;
    case SymbolId::Monument: {
        QPainterPath monument;
        monument.moveTo(-0.9, -0.9);
        monument.lineTo(0.0, -3.0);
        monument.lineTo(0.9, -0.9);
        p.setPen(thin);
        p.drawPath(monument);
        p.drawEllipse(QPointF(0.0, 0.0), 0.9, 0.9);
        break;
    }
    case SymbolId::Windmill:
        p.setPen(thin);
        p.drawEllipse(QPointF(0.0, 0.0), 0.9, 0.9);
        p.drawLine(QPointF(-1.4, -3.2), QPointF(1.4, -0.6));
        p.drawLine(QPointF(-1.4, -0.6), QPointF(1.4, -3.2));
        break;
    case SymbolId::Dome:
        p.setPen(thin);
        p.drawEllipse(QPointF(0.0, 0.0), 0.9, 0.9);
        // From 0 to 180 degrees, the upper half of the circle, which ends at y = -1.2 just above
        // the base.
        p.drawArc(QRectF(-1.4, -2.6, 2.8, 2.8), 0, 180 * 16);
        break;
    case SymbolId::DishAerial:
        p.setPen(thin);
        p.drawEllipse(QPointF(0.0, 0.0), 0.9, 0.9);
        // From 200 to 340 degrees, the lower part of the ellipse, which makes a bowl open to the
        // top.
        p.drawArc(QRectF(-1.6, -3.6, 3.2, 2.4), 200 * 16, 140 * 16);
        p.drawLine(QPointF(0.0, -0.9), QPointF(0.0, -2.4));
        break;
    case SymbolId::Dolphin:
        p.setPen(thin);
        p.setBrush(colour);
        p.drawRect(QRectF(-0.8, -0.8, 1.6, 1.6));
        break;
    case SymbolId::Pile:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(0.0, 0.0), 0.55, 0.55);
        break;
    case SymbolId::DaymarkSquare:
    case SymbolId::DaymarkTriangle:
    case SymbolId::DaymarkTriangleDown: {
        // On a short post above the position, like a board on a pile.
        QPainterPath board;
        // Each of the three boards has its lower edge or point at y = -1.4, where the post drawn
        // below ends. A new shape has to keep to that height.
        if (id == SymbolId::DaymarkSquare) {
            board.addRect(QRectF(-1.1, -3.6, 2.2, 2.2));
        } else if (id == SymbolId::DaymarkTriangle) {
            board.moveTo(-1.3, -1.4);
            board.lineTo(1.3, -1.4);
            board.lineTo(0.0, -3.8);
            board.closeSubpath();
        } else {
            board.moveTo(-1.3, -3.8);
            board.lineTo(1.3, -3.8);
            board.lineTo(0.0, -1.4);
            board.closeSubpath();
        }
        // The boards are filled like buoy bodies, so the mark's bands or stripes appear on them
        // too. The outline follows, with the brush cleared.
        FillBody(p, board, paint);
        p.setBrush(Qt::NoBrush);
        p.setPen(Pen(c, std::max(hair, 0.2)));
        p.drawPath(board);
        p.drawLine(QPointF(0.0, 0.0), QPointF(0.0, -1.4));
        p.drawEllipse(QPointF(0.0, 0.0), 0.35, 0.35);
        break;
    }
    case SymbolId::FogSignal:
        p.setPen(thin);
        // Three arcs of growing radius, each from 20 to 70 degrees, spread to the upper right of
        // the position dot.
        for (double r : {1.2, 2.0, 2.8})
            p.drawArc(QRectF(-r, -r, 2 * r, 2 * r), 20 * 16, 50 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(0.0, 0.0), 0.35, 0.35);
        break;
    case SymbolId::RadioStation:
        p.setPen(medium);
        p.drawEllipse(QPointF(0.0, 0.0), 2.2, 2.2);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(0.0, 0.0), 0.35, 0.35);
        break;
    case SymbolId::RadarBeacon:
        p.setPen(medium);
        p.drawEllipse(QPointF(0.0, 0.0), 3.0, 3.0);
        p.setPen(thin);
        // The inner ring has the radius of the RadioStation ring, so the two symbols coincide
        // there when drawn at one place.
        p.drawEllipse(QPointF(0.0, 0.0), 2.2, 2.2);
        break;
    case SymbolId::CoastGuard:
        p.setPen(thin);
        p.drawEllipse(QPointF(0.0, 0.0), 0.35, 0.35);
        // Moves the origin up so that the letters stand above the position circle. Anything added
        // to this case after this line would be moved as well.
        p.translate(0.0, -1.8);
        DrawCentredText(p, QStringLiteral("CG"), 1.6, c);
        break;
    case SymbolId::PilotBoarding: {
        QPolygonF diamond({QPointF(0.0, -2.4), QPointF(1.6, 0.0), QPointF(0.0, 2.4), QPointF(-1.6, 0.0)});
        p.setPen(medium);
        p.drawPolygon(diamond);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(0.0, 0.0), 0.35, 0.35);
        break;
    }
    case SymbolId::Platform:
        p.setPen(medium);
        p.drawRect(QRectF(-1.3, -1.3, 2.6, 2.6));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(0.0, 0.0), 0.4, 0.4);
        break;
    case SymbolId::WaterTurbulence:
        p.setPen(thin);
        // Three equal waves one unit apart. In each, the control points first pull up and then
        // down in both halves, which gives two full swings.
        for (double y : {-1.0, 0.0, 1.0}) {
            QPainterPath wave;
            wave.moveTo(-2.0, y);
            wave.cubicTo(-1.3, y - 0.7, -0.7, y + 0.7, 0.0, y);
            wave.cubicTo(0.7, y - 0.7, 1.3, y + 0.7, 2.0, y);
            p.drawPath(wave);
        }
        break;
    case SymbolId::Kelp: {
        QPainterPath frond;
        frond.moveTo(0.0, 1.6);
        frond.cubicTo(-1.0, 0.6, 1.0, -0.4, 0.0, -1.6);
        // Each frond starts again from the root at (0, 1.6); without the move it would continue
        // from the tip of the one before.
        frond.moveTo(0.0, 1.6);
        frond.cubicTo(-1.8, 0.8, -0.6, -0.6, -1.6, -1.2);
        frond.moveTo(0.0, 1.6);
        frond.cubicTo(1.8, 0.8, 0.6, -0.6, 1.6, -1.2);
        p.setPen(thin);
        p.drawPath(frond);
        break;
    }
    case SymbolId::SandWave: {
        QPainterPath wave;
        wave.moveTo(-2.4, 0.5);
        // Three humps of 1.6 run from -2.4 to 2.4. The control point at -1.1 is not reached: a
        // quadratic curve passes halfway to it, so the crests lie at -0.3.
        for (int i = 0; i < 3; ++i) {
            const double x = -2.4 + 1.6 * i;
            wave.quadTo(x + 0.8, -1.1, x + 1.6, 0.5);
        }
        p.setPen(thin);
        p.drawPath(wave);
        break;
    }
    case SymbolId::HillTop: {
        QPainterPath top;
        top.moveTo(-1.2, 0.6);
        top.lineTo(0.0, -1.2);
        top.lineTo(1.2, 0.6);
        p.setPen(thin);
        p.drawPath(top);
        break;
    }
    case SymbolId::Information:
        p.setPen(thin);
        p.drawRect(QRectF(-1.3, -1.6, 2.6, 3.2));
        // Drawn after the frame, because the text call replaces the pen and the brush.
        DrawCentredText(p, QStringLiteral("i"), 2.2, c);
        break;
    case SymbolId::CableMark: {
        QPainterPath cable;
        cable.moveTo(-2.6, 0.0);
        // Four half waves of 1.3 join -2.6 to 2.6. Even ones bend up and odd ones down, and with
        // controls at 1.2 the curve swings 0.6 to each side.
        for (int i = 0; i < 4; ++i) {
            const double x = -2.6 + 1.3 * i;
            cable.quadTo(x + 0.65, i % 2 == 0 ? -1.2 : 1.2, x + 1.3, 0.0);
        }
        p.setPen(medium);
        p.drawPath(cable);
        break;
    }
    case SymbolId::Fish: {
        QPainterPath fish;
        fish.moveTo(-1.8, 0.0);
        fish.quadTo(-0.2, -1.3, 1.3, 0.0);
        fish.quadTo(-0.2, 1.3, -1.8, 0.0);
        // The tail is a subpath of its own, so closeSubpath joins its last corner to (1.3, 0) and
        // leaves the body alone.
        fish.moveTo(1.3, 0.0);
        fish.lineTo(2.2, -0.8);
        fish.lineTo(2.2, 0.8);
        fish.closeSubpath();
        p.setPen(thin);
        p.drawPath(fish);
        break;
    }
    case SymbolId::Aeroplane: {
        QPainterPath plane;
        plane.moveTo(0.0, -2.4);
        // Each moveTo lifts the pen: first the fuselage, then the wings, then the tail, all
        // stroked as one path.
        plane.lineTo(0.0, 2.2);
        plane.moveTo(-2.2, -0.2);
        plane.lineTo(0.0, -0.8);
        plane.lineTo(2.2, -0.2);
        plane.moveTo(-0.9, 2.0);
        plane.lineTo(0.0, 1.6);
        plane.lineTo(0.9, 2.0);
        p.setPen(medium);
        p.drawPath(plane);
        break;
    }
    case SymbolId::Tree:
        p.setPen(thin);
        p.drawEllipse(QPointF(0.0, -1.6), 1.0, 1.0);
        p.drawLine(QPointF(0.0, -0.6), QPointF(0.0, 0.4));
        break;
    case SymbolId::MagneticVariation: {
        QPainterPath arrow;
        arrow.moveTo(0.0, 2.2);
        arrow.lineTo(0.0, -2.2);
        arrow.moveTo(-0.8, -1.2);
        arrow.lineTo(0.0, -2.2);
        arrow.lineTo(0.8, -1.2);
        p.setPen(thin);
        p.drawPath(arrow);
        p.drawEllipse(QPointF(0.0, 0.6), 0.9, 0.9);
        break;
    }
    case SymbolId::Anchor: {
        QPainterPath anchor;
        // Shank, stock and arms are separate strokes of one path; the ring at the top is added
        // afterwards as a circle.
        anchor.moveTo(0.0, -2.2);
        anchor.lineTo(0.0, 2.0);
        anchor.moveTo(-1.0, -1.3);
        anchor.lineTo(1.0, -1.3);
        anchor.moveTo(-1.8, 0.8);
        anchor.quadTo(-1.4, 2.2, 0.0, 2.0);
        anchor.quadTo(1.4, 2.2, 1.8, 0.8);
        p.setPen(medium);
        p.drawPath(anchor);
        p.drawEllipse(QPointF(0.0, -2.6), 0.4, 0.4);
        break;
    }
    case SymbolId::QualityStars: {
        p.setPen(Pen(c, std::max(hair, 0.12)));
        // A count of zero or less means that there are no stars to show, and the letter U takes
        // their place.
        if (paint.count <= 0) {
            DrawCentredText(p, QStringLiteral("U"), 2.2, c);
            break;
        }
        const double step = 1.4;
        // Centres the row on the pivot: three stars stand at -1.4, 0 and 1.4. Six reach from -3.5
        // to 3.5 and, with their radius of 0.6, stay within the half width of 4.5 that
        // SymbolBounds gives.
        const double x0 = -(paint.count - 1) * step / 2.0;
        for (int i = 0; i < paint.count; ++i)
            DrawStar(p, QPointF(x0 + i * step, 0.0), 0.6);
        break;
    }
    }
}

} // namespace

double BodyHeightMm(SymbolId id)
{
    const QPainterPath body = BodyPath(id);
    // The bodies grow towards negative y, so the negated top of the box is the height: 3.4 for the
    // can. An id without a body gives 0.
    return body.isEmpty() ? 0.0 : -body.boundingRect().top();
}

QRectF SymbolBounds(SymbolId id, QPointF at, double pxPerMm, bool withTopmark)
{
    // Distances from the pivot in millimetres; the values here apply to each symbol without a
    // branch of its own below.
    double top = 3.2, bottom = 3.2, half = 3.2;
    if (IsBody(id)) {
        // The topmark starts 0.3 above the body and is up to 3.2 high; 3.8 leaves a little room
        // for the pen. A pillar of 4.6 with a topmark thus reaches 8.4 above the pivot.
        top = BodyHeightMm(id) + (withTopmark ? 3.8 : 0.3);
        bottom = 0.6;
        half = 2.5;
    } else if (id == SymbolId::LightFlare || id == SymbolId::TrafficArrow) {
        // These two turn about the pivot, so the reach is the same on all sides. The tip of the
        // flare lies 6.4 away, whatever its angle.
        top = bottom = half = 6.5;
    } else if (IsTopmark(id)) {
        top = 3.4;
        bottom = 0.2;
        half = 1.0;
    } else if (id == SymbolId::QualityStars) {
        half = 4.5;
        top = bottom = 1.0;
    } else if (id >= SymbolId::DaymarkSquare && id <= SymbolId::DaymarkTriangleDown) {
        top = 4.0;
        bottom = 0.5;
        half = 1.5;
    }
    // The place is already in pixels, and only the distances are converted from millimetres.
    return QRectF(at.x() - half * pxPerMm, at.y() - top * pxPerMm, 2 * half * pxPerMm,
                  (top + bottom) * pxPerMm);
}

void PaintSymbol(QPainter& painter, SymbolId id, QPointF at, double pxPerMm, const SymbolPaint& paint)
{
    // Written as a negated comparison so that a NaN scale is turned away along with zero and
    // negative ones.
    if (id == SymbolId::None || !(pxPerMm > 0.0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Translate has to come before scale: the place is in pixels, while the shapes that follow are
    // in millimetres about the pivot.
    painter.translate(at);
    painter.scale(pxPerMm, pxPerMm);
    PaintMm(painter, id, paint, pxPerMm);
    painter.restore();
}

SymbolSprites::Sprite SymbolSprites::Make(SymbolId id, double pxPerMm, const SymbolPaint& paint)
{
    // A canvas that holds the symbol turned any way, with room to spare, trimmed to what was painted.
    const QRectF b = SymbolBounds(id, QPointF(0.0, 0.0), pxPerMm, paint.topmark != SymbolId::None);
    // The farthest edge of the bounds from the pivot. A corner can lie up to 1.42 times as far
    // away, which the factor 1.5 below covers for every rotation. At 10 pixels per millimetre a
    // flare has a reach of 65, r becomes 130 and the canvas 261 pixels wide.
    const double reach = std::max({-b.left(), b.right(), -b.top(), b.bottom()});
    const int r = static_cast<int>(std::ceil(reach * 1.5 + 3.0 * pxPerMm)) + 2;
    // The odd size gives r pixels on either side of the pivot pixel at (r, r).
    QImage canvas(2 * r + 1, 2 * r + 1, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the trimming below would take them for parts of the
    // symbol.
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&canvas);
        PaintSymbol(p, id, QPointF(r, r), pxPerMm, paint);
    }
    // The limits start inside out, so the first painted pixel sets all four. If right is still -1
    // after the scan, nothing was painted.
    int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    Sprite s;
    // The sprite then has a null image. Paint stores it like any other, so an empty symbol is not
    // rendered again each time, and skips the drawing.
    if (right < 0)
        return s;
    // Both limits are inclusive, hence the + 1. The copy holds only the trimmed part, and the
    // large canvas is freed on return.
    s.image = canvas.copy(left, top, right - left + 1, bottom - top + 1);
    // The way from the pivot to the trimmed image's top left corner, usually negative. Paint adds
    // it to the place.
    s.offset = QPoint(left - r, top - r);
    return s;
}

void SymbolSprites::Paint(QPainter& painter, SymbolId id, QPointF at, double pxPerMm,
                          const SymbolPaint& paint)
{
    if (id == SymbolId::None || !(pxPerMm > 0.0))
        return;
    // The key is made of the raw bytes of everything that changes the picture. A new field of
    // SymbolPaint that PaintMm reads must be added here too, or symbols that differ only in that
    // field would share one sprite. The fields are added singly, since the bytes of the whole
    // struct would include padding and the vector's pointers.
    std::string key;
    const auto add = [&key](const auto& value) {
        key.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    add(id);
    add(pxPerMm);
    add(paint.colour);
    add(paint.outline);
    add(paint.verticalStripes);
    add(paint.topmark);
    add(paint.topmarkColour);
    add(paint.rotation);
    add(paint.count);
    // The fills come last because their number varies. All parts before them have a fixed size, so
    // two different paints cannot run together into the same key.
    for (QRgb fill : paint.fills)
        add(fill);
    // The cache of one chart view stays small; a view whose symbols never repeat starts again.
    if (sprites_.size() >= 4096)
        sprites_.clear();
    // The lookup follows the clearing above, so the entry used below cannot be removed before it
    // is drawn.
    auto it = sprites_.find(key);
    if (it == sprites_.end())
        it = sprites_.emplace(std::move(key), Make(id, pxPerMm, paint)).first;
    const Sprite& sprite = it->second;
    if (sprite.image.isNull())
        return;
    // Rounding to whole pixels lets one sprite serve every place, which is why the place is not
    // part of the key. A symbol at 10.4 is drawn at 10, up to half a pixel from where PaintSymbol
    // would put it.
    const QPoint pivot(static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(at.y())));
    painter.drawImage(pivot + sprite.offset, sprite.image);
}

} // namespace present
