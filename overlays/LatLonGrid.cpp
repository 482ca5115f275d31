// Grid layout and drawing.
#include "overlays/LatLonGrid.h"

#include "chartengine/MapView.h"
#include "overlays/PaletteColours.h"
#include "platform/geodesy/cmgbase.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

// Spacings in grid units, where 300 is one minute and 18000 one degree. They must stay ascending
// because SpacingIndex takes the first that is large enough, and inserting one shifts the index
// limits in FormatOf and PlanGrid.
constexpr double kSpacings[28] = {3,      6,      9,      15,     30,      60,      90,      150,     300,    600,
                                  900,    1500,   3000,   4500,   6000,    9000,    18000,   36000,   72000,  90000,
                                  180000, 270000, 360000, 540000, 810000, 1080000, 1620000, 2160000};
constexpr double kDeg = kGridUnitsPerDegree;

int FormatOf(int index)
{
    // Spacings below one minute need tenths in the label, those from one minute to half a degree
    // whole minutes, and those from one degree up degrees only.
    return index < 8 ? 0 : index < 16 ? 1 : 2;
}

int SpacingIndex(double atLeast, int lastIndex)
{
    for (int i = 0; i <= lastIndex; ++i)
        if (kSpacings[i] >= atLeast)
            return i;
    // Nothing up to the limit was wide enough, so the widest permitted spacing is used.
    return lastIndex;
}

// Picks the axis' spacing (at least `atLeast`, at most the spacing at `lastIndex`) and its first line at or
// below `from` degrees; gives the spacing.
double StartAxis(GridAxis* axis, double atLeast, int lastIndex, double from)
{
    axis->spacingIndex = SpacingIndex(atLeast, lastIndex);
    const double spacing = kSpacings[axis->spacingIndex];
    axis->minor = spacing * 0.2;
    axis->format = FormatOf(axis->spacingIndex);
    // floor also rounds negative values towards the south or west: -10.3 degrees at one-degree
    // spacing starts at -11, so the first line never lies inside the edge.
    axis->first = std::floor(from * kDeg / spacing) * spacing;
    return spacing;
}

} // namespace

QString FormatGridLabel(std::int32_t value, int format)
{
    // The division truncates towards zero and fabs drops the sign of the remainder, so -27000
    // splits into -1 degrees and 30 minutes.
    const int degrees = static_cast<int>(value / static_cast<std::int32_t>(kDeg));
    const double minutes = std::fabs(static_cast<double>(value - degrees * static_cast<std::int32_t>(kDeg))) / 300.0;
    switch (format) {
    case 0: return QString::asprintf("%d %04.1f'", degrees, minutes);
    case 1: return QString::asprintf("%d %02.0f'", degrees, minutes);
    default: return QString::asprintf("%d", degrees);
    }
}

bool PlanGrid(double west, double south, double east, double north, GridAxis* lat, GridAxis* lon)
{
    // An extent across the 180 degree meridian gets a continuous range: 170 to -170 becomes 170 to
    // 190.
    if (west > east)
        east += 360.0;
    const double span = (north - south) * kDeg;
    // Written as a negation so that a NaN span is refused as well.
    if (!(span > 0) || span >= 180 * kDeg)
        return false;
    // From 50.1 to 51.1 degrees the span is 18000, a third is 6000, and that spacing is 20
    // minutes. The first line is then at 50 degrees and the last at 51 degrees 20 minutes. Index
    // 24 caps the spacing at 45 degrees.
    const double sl = StartAxis(lat, span / 3, 24, south);
    lat->last = std::ceil(north * kDeg / sl) * sl;
    // Steps back by minor steps so that no line is drawn at or beyond the pole.
    while (lat->last >= 90 * kDeg)
        lat->last -= lat->minor;
    double width = (east - west) * kDeg;
    if (width < 0)
        width += 360 * kDeg;
    const double so = StartAxis(lon, width / 4, 25, west);
    // One more spacing puts the last line past the east edge. When both edges fall in the same
    // spacing, first and last stay equal, a case DrawLatLonGrid treats separately.
    lon->last = std::floor(east * kDeg / so) * so;
    if (lon->last != lon->first)
        lon->last += so;
    // Brings both values into -180 up to but not including 180, the range the drawing loop also
    // wraps to. last may then be smaller than first, so longitudes can't be walked with a plain
    // comparison.
    for (double* v : {&lon->first, &lon->last}) {
        while (*v <= -180 * kDeg)
            *v += 360 * kDeg;
        while (*v >= 180 * kDeg)
            *v -= 360 * kDeg;
    }
    return true;
}

void DrawLatLonGrid(QPainter& canvas, const OverlayContext& view, const GeoRect& extent, bool on, MapView* map)
{
    const DrawingColourSet& c = DrawingColours;
    if (on) {
        const double west = nrm2deg(extent.west), south = nrm2deg(extent.south);
        const double east = nrm2deg(extent.east), north = nrm2deg(extent.north);
        GridAxis lat, lon;
        if (!PlanGrid(west, south, east, north, &lat, &lon))
            return;
        const TRect& r = view.chartRect;
        canvas.save();
        canvas.setPen(QPen(ToQColor(c.SNDG1), 1));
        canvas.setBrush(Qt::NoBrush);
        for (int k = 0;; ++k) {
            // Multiplying afresh for each line keeps rounding errors from adding up.
            const double v = lat.first + k * lat.minor;
            if (v > lat.last || k > 10000)
                break;
            // With north up, a latitude has the same y across the window, so one point at the west
            // edge places the whole line.
            const int y = view.Screen({deg2nrm(west), deg2nrm(v / kDeg)}).y;
            if (k % 5 == 0) {
                canvas.drawLine(r.left, y, r.right, y);
                canvas.drawText(r.left + 16, y - 23 + canvas.fontMetrics().ascent(),
                                FormatGridLabel(static_cast<std::int32_t>(std::lround(v)), lat.format));
            } else {
                canvas.drawLine(r.right, y, r.right - 10, y);
            }
        }
        // Once round the world at most: first and end equal means the whole 360 degrees. No more steps than
        // the window's width needs, so a window narrower than one spacing does not go round the world.
        double width = (east < west ? east + 360.0 : east) - west;
        const double spacing = lon.minor * 5;
        // The two extra spacings cover the start before the west edge and the end past the east
        // edge. From 10.1 to 11.1 degrees the spacing is 4500 and the minor step 900, so there are
        // 27000 / 900 + 1 = 31 steps at most, while the last line is reached at k = 25.
        const double span = std::min(360 * kDeg, width * kDeg + 2 * spacing);
        const int steps = static_cast<int>(span / lon.minor) + 1;
        for (int k = 0; k < steps; ++k) {
            double u = lon.first + k * lon.minor;
            while (u >= 180 * kDeg)
                u -= 360 * kDeg;
            // The wrapped values are compared with a tolerance because they are floating point.
            // The test is skipped at k = 0 when first equals last; otherwise the loop would end
            // before drawing a line.
            if ((k > 0 || lon.first != lon.last) && std::fabs(u - lon.last) < 1e-6)
                break;
            const int x = view.Screen({deg2nrm(u / kDeg), deg2nrm(south)}).x;
            if (k % 5 == 0) {
                canvas.drawLine(x, r.top, x, r.bottom);
                canvas.drawText(x + 3, r.top + 4 + canvas.fontMetrics().ascent(),
                                FormatGridLabel(static_cast<std::int32_t>(std::lround(u)), lon.format));
            } else {
                canvas.drawLine(x, r.top, x, r.top + 10);
                canvas.drawLine(x, r.bottom, x, r.bottom - 10);
            }
        }
        // Two frame lines with a band of window colour between them.
        const QRect frame(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
        canvas.drawRect(frame);
        canvas.drawRect(frame.adjusted(3, 3, -3, -3));
        canvas.setPen(QPen(QPalette().color(QPalette::Window), 1));
        canvas.drawRect(frame.adjusted(1, 1, -1, -1));
        canvas.drawRect(frame.adjusted(2, 2, -2, -2));
        canvas.restore();
    }
    // Stands outside the grid branch, so the scale bar is drawn with the grid switched off too.
    if (map)
        map->DrawScaleBar(&canvas, ToQColor(c.SNDG1).rgba(), ToQColor(c.SNDG2).rgba(), ToQColor(c.CHCOR).rgba(),
                          ToQColor(c.CHGRD).rgba(), ToQColor(c.CHBLK).rgba());
}
