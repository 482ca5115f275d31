// Straight and curved speed vectors.
#include "overlays/SpeedVector.h"

#include "common/NavGeometry.h"
#include "common/ScreenRedraw.h"
#include "overlays/GdiShapes.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"
#include "platform/geodesy/cmgbase.h"
#include "sensors/OwnShipSensorState.h"
#include "state/SetupParameters.h"
#include "state/UiColours.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace overlaydraw;

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// Own ship entered curved mode: the rate of turn is halved for the first arc after a straight vector.
bool ownShipCurved = false;

// Negative kinds are the own ship. Kind 8 must be tested before the range below 20, which would
// otherwise take it.
TColor VectorColour(int kind)
{
    if (kind < 0)
        return DrawingColours.SHIPS;
    if (kind == 8)
        return UiColours.UserColours[5];
    if (kind < 20)
        return DrawingColours.ARPAT;
    return DrawingColours.DNGHL;
}

void PutBlock(QImage& bitmap, int px, int py, int width, TColor colour)
{
    // Width 1 is the pixel alone, 2 adds the neighbours to the right and below, and 3 is centred
    // on the pixel. Each pixel is checked against the bitmap, so an arc may run over its edge.
    const int from = width == 3 ? -1 : 0;
    const int to = width == 1 ? 0 : 1;
    for (int yy = py + from; yy <= py + to; ++yy) {
        if (yy < 0 || yy >= bitmap.height())
            continue;
        uchar* line = bitmap.scanLine(yy);
        for (int xx = px + from; xx <= px + to; ++xx)
            if (xx >= 0 && xx < bitmap.width())
                PutScanlinePixel(bitmap.format(), line, xx, colour);
    }
}

} // namespace

// x is not checked against the line's width, so the caller must clip as PutBlock does. Formats not
// listed leave the line unchanged. The 32-bit cases assume little-endian byte order and leave the
// fourth byte alone.
void PutScanlinePixel(QImage::Format format, uchar* scanLine, int x, TColor colour)
{
    if (!scanLine)
        return;
    const auto red = static_cast<uchar>(RedOf(colour));
    const auto green = static_cast<uchar>(GreenOf(colour));
    const auto blue = static_cast<uchar>(BlueOf(colour));
    const auto put = [green](uchar* p, uchar first, uchar third) {
        p[0] = first;
        p[1] = green;
        p[2] = third;
    };
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        put(scanLine + x * 4, blue, red); // blue, green, red, (kept)
        break;
    case QImage::Format_BGR888:
        put(scanLine + x * 3, blue, red);
        break;
    case QImage::Format_RGB888:
        put(scanLine + x * 3, red, blue);
        break;
    default:
        break;
    }
}

// Steps through a whole circle and keeps the points that lie on the arc and in a dash. e and f are
// degrees from 0 to below 360; the ship is at the e end when turning counterclockwise, else at the
// f end.
void DrawDashedArcOnBitmap(QImage& bitmap, int x, int y, bool counterClockwise, int width, TColor colour,
                           double e, double f, int r)
{
    if (r <= 0 || bitmap.isNull())
        return;
    width = std::clamp(width, 1, 3);
    const double arcStart = std::fmod(f + 90, 360.0); // E
    const double arcEnd = std::fmod(e + 90, 360.0);   // F
    // The arc passes through 0 degrees: from 350 to 20, an angle belongs to it if it is at least
    // 350 or at most 20. Equal ends also land here and give the full circle.
    const bool wraps = arcEnd <= arcStart;
    // The direction from the centre to the ship; going back along it by r finds the centre. At
    // heading 0 a clockwise arc has its centre to the right of the ship, a counterclockwise one to
    // the left.
    const double g = (counterClockwise ? e - 90 : f - 90) * kRadiansPerDegree;
    const int cx = static_cast<int>(x - r * std::cos(g));
    const int cy = static_cast<int>(y - r * std::sin(g));

    // Dividing by r turns fixed lengths into degrees, so the dashes look alike at every radius: a
    // gap of about 13.8 pixels in a period of about 55. At r = 100 that is 7.9 of 31.6 degrees.
    const double gap = 789.56835208714868934 / r;
    const double period = 3158.2734083485947574 / r;
    // The pattern begins with its gap, so it is started one gap before the ship; the line then
    // leaves the ship with a dash.
    const double patternStart = counterClockwise ? arcEnd + gap : arcStart - gap;

    auto consider = [&](int ox, int oy) {
        // Polar angle of the point as seen back towards the centre: the ship lies at angle E (or F).
        double t = std::atan2(static_cast<double>(-oy), static_cast<double>(-ox)) * 180 / std::numbers::pi;
        if (t < 0)
            t += 360;
        const bool inArc = wraps ? (t >= arcStart || t <= arcEnd) : (t >= arcStart && t <= arcEnd);
        if (!inArc)
            return;
        double d = counterClockwise ? patternStart - t : t - patternStart;
        if (d < 0)
            d += 360;
        if (std::fmod(d, period) < gap)
            return;
        PutBlock(bitmap, cx + ox, cy + oy, width, colour);
    };

    // Midpoint circle in integers: one eighth is stepped through and mirrored into the other
    // seven. The sign of decision tells whether py stays or drops by one. Points on the axes and
    // diagonals come twice, which does no harm as they get the same colour.
    int px = 0, py = r, decision = 1 - r;
    while (px <= py) {
        const int pts[8][2] = {{px, py},  {py, px},  {-px, py},  {-py, px},
                               {px, -py}, {py, -px}, {-px, -py}, {-py, -px}};
        for (const auto& pt : pts)
            consider(pt[0], pt[1]);
        if (decision < 0) {
            decision += 2 * px + 3;
        } else {
            decision += 2 * (px - py) + 5;
            --py;
        }
        ++px;
    }
}

// Draws the own ship's arc when it turns with curved vectors switched on, and otherwise a straight
// line to the position reached after the vector time. dx and dy are pixels added after projection,
// so they move the vector without changing it.
void DrawVector(QPainter& canvas, const OverlayContext& view, int kind, int dy, int dx, double speed,
                double course, const GeoPoint& position)
{
    const int minutes = view.courseVectorMinutes;
    // Knots over minutes give nautical miles: 6 minutes at 10 knots are 1 mile. At speed 0 the end
    // stays on the position.
    const double length = minutes * speed / 60.0;
    GeoPoint end = position;
    if (speed > 0)
        DirPosComputation_f(&position, &end, static_cast<float>(course * kRadiansPerDegree),
                            static_cast<float>(length), 0);
    TPoint p0 = view.Screen(position);
    TPoint p1 = view.Screen(end);
    p0.x += dx;
    p0.y += dy;
    p1.x += dx;
    p1.y += dy;
    const TColor colour = VectorColour(kind);

    // The rate is a float: compare it as one, so that 0.1 itself counts as not turning.
    const float sharedRate = OwnShipState.rateOfTurn;
    double rateOfTurn = sharedRate;
    if (kind < 0 && SetupParameters.curved_vector && std::fabs(sharedRate) > 0.1f) {
        // Only the first arc is halved; the flag then stays set until an own-ship vector is drawn
        // straight. Target vectors leave it alone.
        if (!ownShipCurved)
            rateOfTurn *= 0.5;
        ownShipCurved = true;
        if (view.marks)
            view.marks->CurvedVectorDrawn = true;
        // Held below a full turn, since an arc with equal ends would be drawn as a whole circle. 6
        // minutes at 20 degrees per minute give 120 degrees.
        const double turn = std::clamp(minutes * rateOfTurn, -359.0, 359.0);
        // Pixels run per minute divided by radians turned per minute. 12 knots at 100 pixels per
        // mile are 20 pixels, and at 20 degrees per minute the radius is 57. The rate is above
        // 0.05 here even when halved, so it cannot be zero.
        const int radius = static_cast<int>(
            std::fabs((OwnShipState.sog / 60.0) * view.pixelsPerNm / (rateOfTurn * kRadiansPerDegree)));
        const double heading = OwnShipState.heading;
        double e, f;
        // To starboard the arc starts at the ship with f and ends at e; to port the turn is
        // negative and the ship is at e. The arc is drawn from f to e in both cases, so the ends
        // change places.
        if (rateOfTurn > 0) {
            e = heading + turn - 90;
            f = heading - 90;
        } else {
            e = heading + 90;
            f = heading + turn + 90;
        }
        // The arc is written straight into the image's pixels, past the painter's clipping and
        // transformation; a canvas on any other device gets no arc.
        if (auto* image = dynamic_cast<QImage*>(canvas.device()))
            DrawDashedArcOnBitmap(*image, p0.x, p0.y, rateOfTurn < 0, 2, colour, Norm360(e), Norm360(f),
                                  radius);
        QPen pen = canvas.pen();
        pen.setStyle(Qt::SolidLine);
        canvas.setPen(pen);
        const int half = 2 * std::max(std::abs(p1.x - p0.x), std::abs(p1.y - p0.y));
        AddToInvalidRect(TRect{p0.x - half, p0.y - half, p0.x + half, p0.y + half});
    } else {
        if (kind < 0)
            ownShipCurved = false;
        if (view.marks)
            view.marks->CurvedVectorDrawn = false;
        // Kind 20 takes line style 2, 21 takes 3 and so on; kinds below 20 all take 3.
        DrawStyledLine(canvas, colour, 1, kind >= 20 ? kind - 18 : 3, p1, p0);
        AddToInvalidRect(TRect{p1.x - 10, p1.y - 10, p1.x + 10, p1.y + 10});
    }
    // The letter stands at the vector's tip and is for targets only.
    if (kind >= 0 && view.showRelativeCourse) {
        QFont font = canvas.font();
        font.setBold(false);
        font.setItalic(false);
        font.setUnderline(false);
        font.setStrikeOut(false);
        canvas.setFont(font);
        GdiTextOut(canvas, p1.x + 2, p1.y + 2, QStringLiteral("R"), colour);
    }
}
