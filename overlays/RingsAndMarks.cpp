// Range rings, the anchor mark, the search grid and the vertex marks.
#include "overlays/RingsAndMarks.h"

#include "common/NavGeometry.h"
#include "common/ScreenRedraw.h"
#include "overlays/GdiShapes.h"
#include "overlays/PaletteColours.h"
#include "platform/geodesy/cmgbase.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

using namespace overlaydraw;

namespace {

constexpr double kDegToRadRingsAndMarks = std::numbers::pi / 180.0;

// The painter's pen with round ends and joins, as a pen of real width draws on the chart.
class GeometricPen {
public:
    // Copies the current pen before changing its caps and joins; the destructor puts the copy
    // back. Colour, style and width carry over, and pen changes made while the object lives are
    // lost at the end of its scope.
    explicit GeometricPen(QPainter& canvas) : canvas_(canvas), saved_(canvas.pen())
    {
        QPen pen = saved_;
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        canvas_.setPen(pen);
    }
    ~GeometricPen() { canvas_.setPen(saved_); }

private:
    QPainter& canvas_;
    QPen saved_;
};

void AddPointWithMargin(const TPoint& p, int margin)
{
    AddToInvalidRect(TRect{p.x - margin, p.y - margin, p.x + margin, p.y + margin});
}

// DrawGeoCircle hands over an empty run for each segment outside the chart, so short runs must be
// accepted here.
void DrawRun(QPainter& canvas, const std::vector<QPoint>& run)
{
    if (run.size() >= 2)
        canvas.drawPolyline(run.data(), static_cast<int>(run.size()));
}

} // namespace

std::vector<TPoint> GeoCirclePoints(const OverlayContext& view, const GeoPoint& centre, double startBearing,
                                    double radius)
{
    const TPoint c = view.Screen(centre);
    const TRect& rect = view.chartRect;
    const bool inside = view.InChartRect(c.x, c.y);
    // 73 points give 360 / 72 = 5 degrees between them, 181 give 360 / 180 = 2 degrees. For a
    // centre outside the chart n is only the upper limit, as the loop below stops at the end of
    // the sector.
    const int n = inside ? 73 : 181;
    double step = 360.0 / (n - 1);
    double start = 0.0, span = 360.0;
    if (inside) {
        // A start bearing of 30 gives -150, wrapped to 210, which puts the seam of the ring on the
        // far side.
        start = startBearing - 180;
        if (start < 0)
            start += 360;
    } else {
        const TPoint corners[4] = {{rect.left, rect.top},
                                   {rect.right, rect.top},
                                   {rect.right, rect.bottom},
                                   {rect.left, rect.bottom}};
        double b[4];
        for (int i = 0; i < 4; ++i) {
            const GeoPoint g = view.Geo(corners[i]);
            double azimuth = 0;
            InvPosComputation(&centre, &g, nullptr, &azimuth, 0);
            b[i] = Norm360(rad2deg(azimuth));
        }
        const double lo = *std::min_element(b, b + 4);
        const double hi = *std::max_element(b, b + 4);
        // Corners at 340, 350, 10 and 20 degrees differ by 340, so the plain minimum and maximum
        // would describe the wrong way round. Taken apart at 180 they give first = 340 and last =
        // 20, hence a start of 340 and a span of 40.
        if (hi - lo > 180) {
            // The corners lie on both sides of north: the sector runs through it.
            double first = 360, last = 0;
            for (double v : b) {
                if (v > 180)
                    first = std::min(first, v);
                else
                    last = std::max(last, v);
            }
            start = first;
            span = last + 360 - first;
        } else {
            start = lo;
            span = hi - lo;
        }
        // A distant centre sees the chart under a small angle: a span of 4.5 degrees is walked in
        // steps of 0.5 instead of 2, so the arc does not turn into a few long chords.
        if (span < 9 * step)
            step = span / 9;
    }

    std::vector<TPoint> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double travelled = i * step;
        // One step beyond the sector is still allowed, so the arc runs past the last corner and
        // does not end short of the chart's edge.
        if (!inside && travelled > span + step)
            break;
        if (i == n - 1) {
            points.push_back(points.front()); // all points made: the ring closes on its first point
            break;
        }
        GeoPoint g;
        DirPosComputation(&centre, &g, Norm360(start + travelled) * kDegToRadRingsAndMarks, radius, 0);
        points.push_back(view.Screen(g));
    }
    return points;
}

// Gathers neighbouring segments into runs and draws each run as one polyline, so that joins and a
// dash pattern continue from point to point. A segment belongs to a run when at least one end is
// in the chart: points out, in, in, out, out make one run of four points, drawn when the last
// segment is met.
void DrawGeoCircle(QPainter& canvas, const OverlayContext& view, const GeoPoint& centre, double startBearing,
                   double radius)
{
    const std::vector<TPoint> points = GeoCirclePoints(view, centre, startBearing, radius);
    GeometricPen pen(canvas);
    std::vector<QPoint> run;
    for (size_t i = 1; i < points.size(); ++i) {
        const TPoint& a = points[i - 1];
        const TPoint& b = points[i];
        if (view.InChartRect(a.x, a.y) || view.InChartRect(b.x, b.y)) {
            if (run.empty()) {
                run.push_back({a.x, a.y});
                AddPointWithMargin(a, 2);
            }
            run.push_back({b.x, b.y});
            AddPointWithMargin(b, 2);
        } else {
            DrawRun(canvas, run);
            run.clear();
        }
    }
    // A ring that ends inside the chart has no outside segment to flush its last run.
    DrawRun(canvas, run);
}

void DrawGeometricEllipse(QPainter& canvas, int left, int top, int right, int bottom)
{
    GeometricPen pen(canvas);
    GdiEllipse(canvas, left, top, right, bottom);
}

void DrawAnchorSymbol(TPoint point, double pixelsPerMetre, QPainter& canvas)
{
    // From here on sizes are in millimetres times s, the pixels per millimetre. At 4000 pixels per
    // metre s is 4, which gives a pen of 2, a ring radius c of 3, a shank length d of 12, a stock
    // half-width k of 8 and an arc radius e of 15 + 6 = 21. The lower limits keep ring and pen
    // visible on coarse screens.
    const double s = pixelsPerMetre / 1000.0;
    const int x = point.x, y = point.y;
    canvas.save();
    SetClearBrush(canvas);
    SetPenWidth(canvas, std::max(2, static_cast<int>(0.6 * s)));
    const int c = std::max(3, static_cast<int>(0.9 * s));
    const int d = static_cast<int>(3 * s);
    const int k = static_cast<int>(2.2 * s);
    const int e = static_cast<int>(3.9 * s) + 2 * c;
    const int ax = x, ay = y - (c + static_cast<int>(0.8 * s));
    // Lower arc, counter-clockwise on the screen from the ray to (-3e, +5e) to the ray to (+3e, +5e).
    const double startAngle = std::atan2(-5.0, -3.0) * 180 / std::numbers::pi + 360; // y up for Qt
    // The arc runs from about 239 to 301 degrees, through 270 at the bottom. Qt takes both the
    // start and the span in sixteenths of a degree.
    const double endAngle = std::atan2(-5.0, 3.0) * 180 / std::numbers::pi + 360;
    canvas.drawArc(QRect(ax - e, ay - e, 2 * e, 2 * e), static_cast<int>(startAngle * 16),
                   static_cast<int>((endAngle - startAngle) * 16));
    GdiEllipse(canvas, x - c, y - c, x + c, y + c);
    canvas.drawLine(x, y + c, x, y + c + d);
    canvas.drawLine(x, y - c, x, y - c - d);
    const int stockY = y + static_cast<int>(0.9 * s) + 1 - c - d;
    canvas.drawLine(x - k - 1, stockY, x + k, stockY);
    canvas.restore();
}

// Repeats the size formulas of DrawAnchorSymbol with the point at 0/0, so a change to one must be
// made in the other. The reach is the largest distance among shank end, stock end, lowest arc
// point and arc ends. With s = 4 the arc ends are farthest at about 16.2, rounded up to 17, plus 1
// for half the pen: 18.
int AnchorSymbolReach(double pixelsPerMetre)
{
    const double s = pixelsPerMetre / 1000.0;
    const int pen = std::max(2, static_cast<int>(0.6 * s));
    const int c = std::max(3, static_cast<int>(0.9 * s));
    const int d = static_cast<int>(3 * s);
    const int k = static_cast<int>(2.2 * s);
    const int e = static_cast<int>(3.9 * s) + 2 * c;
    const int ay = -(c + static_cast<int>(0.8 * s));
    const int stockY = static_cast<int>(0.9 * s) + 1 - c - d;
    // The square root of 34 is the length of the ray (3, 5), so 3 and 5 times arcEnd are the
    // offsets of the arc's end from its centre.
    const double arcEnd = e / std::sqrt(34.0);
    const double reach = std::max({double(c + d), std::hypot(k + 1.0, double(stockY)), double(ay + e),
                                   std::hypot(3 * arcEnd, ay + 5 * arcEnd)});
    return static_cast<int>(std::ceil(reach)) + pen / 2;
}

void DrawSearchGrid(QPainter& canvas, const OverlayContext& view, const SearchAreaRecord& area)
{
    const double cell = area.cellSize * 0.1;
    const double th = area.orientation * kDegToRadRingsAndMarks;
    // Screen offset of one cell sideways. At orientation 0 uy is 0 and the lines run up the
    // screen, each next one a cell farther to the left, which is the port side of the orientation.
    const double ux = std::cos(th) * cell * view.pixelsPerNm;
    const double uy = std::sin(th) * cell * view.pixelsPerNm;
    GeoPoint far;
    DirPosComputation(&area.origin, &far, th, 16 * cell, 0);
    const TPoint o = view.Screen(area.origin);
    const TPoint f = view.Screen(far);
    // The length of a cell along the orientation comes from the projected far end, not from
    // pixelsPerNm, so the numbers follow the lines as drawn.
    const double vy = (f.y - o.y) / 16.0;

    SetPenWidth(canvas, 2);
    SetPenColour(canvas, DrawingColours.NINFO);
    // Twelve lines bound 11 columns and the seventeen below bound 16 rows. Offsets are multiplied
    // out from the origin each time, so truncation to whole pixels does not add up.
    for (int i = 0; i < 12; ++i) {
        const int ox = static_cast<int>(i * ux), oy = static_cast<int>(i * uy);
        canvas.drawLine(o.x - ox, o.y - oy, f.x - ox, f.y - oy);
    }
    const TPoint g{static_cast<int>(o.x - 11 * ux), static_cast<int>(o.y - 11 * uy)};
    const double vx = (g.x - o.x) / 11.0;
    for (int i = 0; i < 17; ++i) {
        const int ox = static_cast<int>(i * uy), oy = static_cast<int>(i * ux);
        canvas.drawLine(o.x + ox, o.y - oy, g.x + ox, g.y - oy);
    }
    for (int i = 0; i < 16; ++i) {
        for (int j = 0; j < 11; ++j) {
            const int x = o.x + static_cast<int>((j + 0.5) * vx + (i + 0.5) * uy) - 10;
            const int y = o.y + static_cast<int>((i + 0.5) * vy - (j + 0.5) * uy) - 10;
            // Numbers run sideways first: 1 to 11 in the row at the origin, 12 starts the next row
            // along the orientation, and i = 15, j = 10 gives 176. The text starts 10 pixels left
            // of and above the middle of its cell.
            GdiTextOut(canvas, x, y, QString::number(i * 11 + j + 1), DrawingColours.NINFO);
        }
    }
}

void DrawManualUpdateVertices(QPainter& canvas, const OverlayContext& view,
                              const ManualUpdateVertexList* edit, int dx, int dy)
{
    if (!canvas.isActive() || !view.geoToPoint || !edit || edit->vertices.empty())
        return;
    const double s = view.screenPixelsPerMm;
    const int r = static_cast<int>(2 * s);
    const int bigR = static_cast<int>(2.5 * s);
    const int vertexWidth = static_cast<int>(0.8 * s);
    const int sideWidth = static_cast<int>(0.8 * s);
    const int selectedWidth = static_cast<int>(1.2 * s);

    canvas.save();
    QPen pen(ToQColor(DrawingColours.NINFO));
    pen.setStyle(Qt::SolidLine);
    canvas.setPen(pen);
    SetClearBrush(canvas);

    int drawn = 0;
    TPoint firstPoint{}, last{};
    for (const GeoPoint& v : edit->vertices) {
        // A zero in either coordinate marks an unusable vertex. It is left out of the count, so
        // with vertices A, unusable, B a selected index of 1 means B, and the side runs straight
        // from A to B.
        if (v.lon == 0 || v.lat == 0)
            continue;
        TPoint p = view.Screen(v);
        p.x += dx;
        p.y += dy;
        if (edit->geometryKind > 0 && drawn > 0) {
            SetPenWidth(canvas, sideWidth);
            canvas.drawLine(last.x, last.y, p.x, p.y);
        }
        const bool selected = drawn == edit->selected;
        const int radius = selected ? bigR : r;
        const int width = selected ? selectedWidth : vertexWidth;
        SetPenWidth(canvas, width);
        GdiEllipse(canvas, p.x - radius, p.y - radius, p.x + radius, p.y + radius);
        // Radius, full pen width and 2 spare pixels, so the redraw area holds the whole ring, the
        // wider selected one included.
        const int half = radius + width + 2;
        AddToInvalidRect(TRect{p.x - half, p.y - half, p.x + half, p.y + half});
        if (drawn == 0)
            firstPoint = p;
        last = p;
        ++drawn;
    }
    if (edit->geometryKind > 1 && drawn > 0) {
        SetPenWidth(canvas, sideWidth);
        canvas.drawLine(last.x, last.y, firstPoint.x, firstPoint.y);
    }
    canvas.restore();
}
