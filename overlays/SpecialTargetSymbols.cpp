// AtoN, SAR vessel and SAR aircraft symbols.
#include "overlays/SpecialTargetSymbols.h"

#include "common/ScreenRedraw.h"
#include "overlays/GdiShapes.h"
#include "overlays/PaletteColours.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>

using namespace overlaydraw;

namespace {

constexpr TColor kBlack = 0;

// The painter hands out a copy of its pen, so the changed pen has to be set again.
void SetPenStyle(QPainter& p, Qt::PenStyle style)
{
    QPen pen = p.pen();
    pen.setStyle(style);
    p.setPen(pen);
}

// A polyline is not closed by itself, so the first point is repeated; it also leaves the inside
// unfilled whatever the brush.
void Diamond(QPainter& p, int x, int y, int d)
{
    const QPoint pts[5] = {{x, y - d}, {x + d, y}, {x, y + d}, {x - d, y}, {x, y - d}};
    p.drawPolyline(pts, 5);
}

// A cone of half base h and height h: apex and base lines given by y.
void Cone(QPainter& p, int x, int apexY, int baseY, int h)
{
    const QPoint pts[3] = {{x, apexY}, {x - h, baseY}, {x + h, baseY}};
    p.drawPolygon(pts, 3);
}

// The box goes one pixel further right and down, so that an ellipse which leaves out those edges,
// as GDI's does, is centred on x and centreY.
void Ball(QPainter& p, int x, int centreY, int r)
{
    GdiEllipse(p, x - r, centreY - r, x + r + 1, centreY + r + 1);
}

// Topmark above the diamond's top y0; beacons (9..19) take the topmarks of 20..30.
void Topmark(QPainter& p, int x, int y0, int u, int type)
{
    if (type >= 9 && type <= 19)
        type += 11;
    SetPenColour(p, DrawingColours.ARPAT);
    SetSolidBrush(p, DrawingColours.ARPAT);
    switch (type) {
    case 2:
        Ball(p, x, y0 - u, u);
        break;
    // The outline of an upright cross with arms two pixels thick, traced once round and back to
    // its start. The clear brush is set although a polyline has no fill.
    case 4: {
        SetClearBrush(p);
        const QPoint pts[13] = {
            {x - 1, y0},         {x - 1, y0 - u},         {x - u, y0 - u},         {x - u, y0 - u - 2},
            {x - 1, y0 - u - 2}, {x - 1, y0 - 2 * u - 2}, {x + 1, y0 - 2 * u - 2}, {x + 1, y0 - u - 2},
            {x + u, y0 - u - 2}, {x + u, y0 - u},         {x + 1, y0 - u},         {x + 1, y0},
            {x - 1, y0}};
        p.drawPolyline(pts, 13);
        break;
    }
    // Screen y grows downwards, so a cone whose apex has the smaller y points up. Types 20 to 23
    // stack two cones: both up, bases together, both down, and points together.
    case 20:
        Cone(p, x, y0 - u, y0, u);
        Cone(p, x, y0 - 2 * u, y0 - u, u);
        break;
    case 21:
        Cone(p, x, y0, y0 - u, u);
        Cone(p, x, y0 - 2 * u, y0 - u, u);
        break;
    case 22:
        Cone(p, x, y0, y0 - u, u);
        Cone(p, x, y0 - u, y0 - 2 * u, u);
        break;
    case 23:
        Cone(p, x, y0 - u, y0, u);
        Cone(p, x, y0 - u, y0 - 2 * u, u);
        break;
    case 24:
    case 26: {
        // Twice as high as it is wide, apart from the extra edge pixels: with u = 10, q is 5 and
        // the box rises 20 pixels from y0.
        const int q = static_cast<int>(0.5 * u);
        GdiRectangle(p, x - q, y0 - 4 * q, x + q + 1, y0 + 1);
        break;
    }
    case 25:
    case 27:
        Cone(p, x, y0 - u, y0, u);
        break;
    case 28: {
        const int r = static_cast<int>(0.8 * u);
        Ball(p, x, y0 - r, r);
        Ball(p, x, y0 - 3 * r, r);
        break;
    }
    case 29:
        Ball(p, x, y0 - u, u);
        break;
    case 30: {
        const int a = static_cast<int>(0.7 * u);
        const int cy = y0 - u;
        // The wider pen is for this cross only; it goes back to 1 because the pen belongs to the
        // whole symbol.
        SetPenWidth(p, 2);
        p.drawLine(x - a, cy - a, x + a, cy + a);
        p.drawLine(x - a, cy + a, x + a, cy - a);
        SetPenWidth(p, 1);
        break;
    }
    default:
        break;
    }
    // Takes away the fill set above, so that shapes drawn later with this painter stay hollow.
    // Types without a case get here with nothing drawn.
    SetClearBrush(p);
}

// With y growing downwards, a positive angle turns clockwise: the offset (0, -10) turned by a
// quarter circle ends up at (10, 0), right of the centre. The sums are cut to whole pixels towards
// zero.
QPoint Rotated(TPoint centre, double dx, double dy, double a)
{
    return {static_cast<int>(centre.x + dx * std::cos(a) - dy * std::sin(a)),
            static_cast<int>(centre.y + dy * std::cos(a) + dx * std::sin(a))};
}

} // namespace

// The order is the priority, as only one text is shown. The combined test must come first, or a
// virtual AtoN off position would read "Off Posn" and not "Missing"; a light fault hides a RACON
// fault.
const char* AtoNStatusText(std::uint8_t flags)
{
    if ((flags & kAtoNVirtual) && (flags & kAtoNOffPosition))
        return "Missing";
    if (flags & kAtoNOffPosition)
        return "Off Posn";
    if (flags & kAtoNUnlit)
        return "Unlit";
    if (flags & kAtoNRaconFault)
        return "Racon err";
    return "";
}

// Draws the cross, diamond, status text and topmark in that order. The painter is not saved, so
// the caller gets it back with a changed pen and a clear brush, and with another font if a status
// was written.
void DrawAtoNSymbol(QPainter& canvas, double screenPixelsPerMm, int colourScheme, int x, int y,
                    bool showTopmark, std::uint8_t flags, std::uint8_t type)
{
    // d is half the diamond's diagonal and u the unit of cross and topmark, both cut to whole
    // pixels. At 4 pixels per millimetre s is 17.12, which gives d = 17 and u = 6.
    const double s = 4.28 * screenPixelsPerMm;
    const int d = static_cast<int>(s);
    const int u = static_cast<int>(0.4 * s);
    const bool day = colourScheme == 0;

    SetPenStyle(canvas, Qt::SolidLine);
    SetPenColour(canvas, DrawingColours.ARPAT);
    SetPenWidth(canvas, 1);
    SetClearBrush(canvas);
    const bool isVirtual = flags & kAtoNVirtual;
    const bool offPosition = flags & kAtoNOffPosition;
    // A cross marks the reference point of a virtual or a displaced AtoN (the end pixel is left out).
    if (isVirtual != offPosition) {
        // A virtual AtoN that is also off position has both flags set and gets no cross.
        canvas.drawLine(x - u + 1, y, x + u - 1, y);
        canvas.drawLine(x, y - u + 1, x, y + u - 1);
    }
    if (isVirtual) {
        SetPenStyle(canvas, Qt::DotLine);
        flags &= kAtoNVirtual | kAtoNOffPosition; // a virtual AtoN has no light or RACON to fail
    }
    if (offPosition) {
        if (day) {
            // The whole pen is kept, not just its colour, so that a dotted style survives for the
            // diamond itself. The two black diamonds, one pixel outside and one inside, border the
            // coloured line.
            const QPen pen = canvas.pen();
            SetPenColour(canvas, kBlack);
            Diamond(canvas, x, y, d + 1);
            Diamond(canvas, x, y, d - 1);
            canvas.setPen(pen);
        }
        SetPenColour(canvas, DrawingColours.LITYW);
    }
    Diamond(canvas, x, y, d);
    SetPenColour(canvas, DrawingColours.ARPAT);
    SetPenStyle(canvas, Qt::SolidLine);

    // The virtual flag is left out, so a virtual AtoN in its position has status 0 and no text.
    const std::uint8_t status = flags & (kAtoNOffPosition | kAtoNUnlit | kAtoNRaconFault);
    if (status) {
        SetFont(canvas, "Arial Narrow", static_cast<int>(0.4 * d + 4), false);
        const QString text = QString::fromLatin1(AtoNStatusText(flags));
        const int left = x - TextWidth(canvas, text) / 2;
        const int top = static_cast<int>(y - 2.2 * d);
        // Eight copies, each one pixel off, form the halo; the coloured text must come after them
        // or they would cover it.
        if (day)
            for (int ox = -1; ox <= 1; ++ox)
                for (int oy = -1; oy <= 1; ++oy)
                    if (ox || oy)
                        GdiTextOut(canvas, left + ox, top + oy, text, kBlack);
        GdiTextOut(canvas, left, top, text, DrawingColours.LITYW);
    }

    // Status text and topmark both stand above the diamond, so a status suppresses the topmark. A
    // virtual AtoN in position gets one even when showTopmark is false.
    if ((showTopmark && !status) || (isVirtual && !offPosition))
        Topmark(canvas, x, y - d - 1, u, type);
    SetPenColour(canvas, DrawingColours.ARPAT);
    AddToInvalidRect(TRect{x - 2 * d, y - 2 * d, x + 2 * d, y + d});
}

void DrawSarVesselSymbol(TPoint centre, double size, double angle, QPainter* canvas)
{
    if (!canvas)
        return;
    // c is half the base of a triangle of height size, and g is the radius of its inscribed
    // circle: twice the area divided by the perimeter. For size 30, c is 10 and g about 7.2, so r
    // is 7. The test of the denominator covers size 0.
    const double c = size / 3;
    const double denominator = 2 * c + 2 * std::hypot(size, c);
    const double g = denominator > 0 ? size * 2 * c / denominator : 0.0;
    const int r = std::max(0, static_cast<int>(std::floor(g)));
    // Shrinks the half base in step with the rounded radius, so that the triangle still fits the
    // circle drawn. As size is 3 * c, the fitted height is 3 * o, which places the apex at r - 3 *
    // o.
    const double o = g > 0 ? r * c / g : 0.0;

    SetPenWidth(*canvas, 1);
    SetClearBrush(*canvas);
    GdiEllipse(*canvas, centre.x - r, centre.y - r, centre.x + r + 1, centre.y + r + 1);
    // The diagonals end at 45 degrees on the circle, cut to whole pixels so as not to cross it: r
    // = 7 gives 4.
    const int k = static_cast<int>(r * std::sqrt(0.5));
    canvas->drawLine(centre.x - k, centre.y - k, centre.x + k, centre.y + k);
    canvas->drawLine(centre.x - k, centre.y + k, centre.x + k, centre.y - k);

    SetPenWidth(*canvas, 3);
    // Moves the triangle's sides outwards, as the three-pixel pen reaches one pixel to either side
    // of its line.
    constexpr double w = 1;
    const QPoint pts[4] = {
        Rotated(centre, -o - w, r + w, angle),
        Rotated(centre, o + w, r + w, angle),
        Rotated(centre, 0, r - 3 * o - w, angle),
        Rotated(centre, -o - w, r + w, angle),
    };
    canvas->drawPolyline(pts, 4);
}

void DrawSarAircraftSymbol(TPoint centre, double size, double angle, QPainter* canvas)
{
    if (!canvas)
        return;
    // The size is given in thousandths of a pixel unit: 4000 gives c = 4 and d = 3. The pen is at
    // least 1 wide, however small the symbol.
    const double b = 0.001 * size;
    const int c = static_cast<int>(b);
    const int d = static_cast<int>(0.75 * b);
    SetPenWidth(*canvas, std::max(1, static_cast<int>(0.3 * b)));
    // Offsets from the centre with the nose up, running round the fuselage, wings and tail. The
    // last point repeats the first because a polyline does not close itself.
    const int outline[14][2] = {{0, -3 * c}, {-d, d - 3 * c}, {-d, -d},       {-3 * c, c}, {-d, c},
                                {-d, 2 * c}, {-2 * d, 3 * c}, {2 * d, 3 * c}, {d, 2 * c},  {d, c},
                                {3 * c, c},  {d, -d},         {d, d - 3 * c}, {0, -3 * c}};
    QPoint pts[14];
    for (int i = 0; i < 14; ++i)
        pts[i] = Rotated(centre, outline[i][0], outline[i][1], angle);
    canvas->drawPolyline(pts, 14);
}
