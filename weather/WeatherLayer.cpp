// The weather layer: area fills, lines and point symbols of the shown parameters at the display time, the
// alarm zone and the pressure's highs and lows, cyclone tracks, and a legend with units.
#include "weather/WeatherManager2.h"

#include "weather/WeatherLayerSteps.h"
#include "weather/WeatherTime.h"
#include "weather/WeatherUnits.h"

#include <QPainter>
#include <QPainterPath>
#include <QSize>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The quantity a class fills, outlines and writes, with the native range its colours span.
struct ClassDrawing {
    // direction is the metric of the matching direction field, or 0 when the class has none; Draw
    // then writes numbers instead of barbs or arrows.
    std::int32_t paramClass, metric, direction;
    // Values outside low..high take the colour of the nearer end. The two must differ, because
    // FillArea divides by their difference.
    double low, high; // native unit, ends of the colour ramp
    // Must be above zero: DrawLines divides by it and steps its levels with it.
    double lineStep;  // native unit between two lines
};
// The order here is the paint order, so a later class covers an earlier one. Draw's field loop
// visits only these classes; a requested class without an entry gets no area, lines or symbols
// from it. Classes 2, 15, 16 and 17 are handled by separate steps after that loop.
constexpr ClassDrawing kDrawings[] = {
    {1, 5, 0, 96000, 105000, 400},  {3, 11, 0, 243.15, 313.15, 2}, {4, 15, 14, 0, 30, 5},
    {5, 15, 14, 0, 3, 0.5},         {6, 18, 0, 0, 20, 2},          {7, 21, 0, 0, 100, 10},
    {8, 25, 24, 0, 10, 1},          {10, 25, 24, 0, 10, 1},        {12, 32, 0, 0, 100, 20},
    {13, 11, 0, 271.15, 305.15, 2}, {14, 35, 0, -2, 2, 0.5},
};

// The hue runs from blue at t = 0 through green to red at t = 1. For class 3, 278.15 lies halfway
// between 243.15 and 313.15, so t is 0.5 and the hue 0.33, a green. alpha goes from 0 to 255.
QColor Ramp(double t, int alpha)
{
    // Keeps the hue between 0 and 0.66 for values beyond the class's range. NaN would pass through
    // the clamp, so callers must sort it out first.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromHsvF(static_cast<float>((1.0 - t) * 0.66), 0.85f, 0.95f, alpha / 255.0f);
}

// Screen positions on a regular raster, row by row: entry r * cols + c belongs to the pixel (c *
// step, r * step). lat and lon are NaN together, so testing lat is enough.
struct Samples {
    int cols = 0, rows = 0;
    std::vector<double> lat, lon; // NaN off the chart
};

// FillArea and DrawLines turn columns and rows back into pixels with kSampleStep, so samples meant
// for them must be taken with that same step.
Samples TakeSamples(const QSize& size, const WeatherProjection& projection, int step)
{
    Samples s;
    // The two extra columns carry the raster past the right edge. With a step of 10 and a width of
    // 805 there are 82 columns, the last at x = 810; the rows do the same at the bottom.
    s.cols = size.width() / step + 2;
    s.rows = size.height() / step + 2;
    s.lat.assign(static_cast<std::size_t>(s.cols * s.rows), std::numeric_limits<double>::quiet_NaN());
    s.lon = s.lat;
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.cols; ++c) {
            double la = 0, lo = 0;
            const std::size_t i = static_cast<std::size_t>(r * s.cols + c);
            // A position the projection can't turn back, or one beyond a pole, keeps the NaN it
            // was filled with.
            if (projection.toGeo && projection.toGeo(c * step, r * step, la, lo) && std::abs(la) <= 90) {
                s.lat[i] = la;
                s.lon[i] = lo;
            }
        }
    return s;
}

// One value per sample in the same order. NaN stands both for a sample off the chart and for a
// place where the field has no value, so the drawing steps need only one test.
std::vector<double> Values(const WeatherGrid& g, const Samples& s)
{
    std::vector<double> v(s.lat.size(), std::numeric_limits<double>::quiet_NaN());
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!std::isnan(s.lat[i]))
            v[i] = g.Interpolated(s.lat[i], s.lon[i]);
    return v;
}

void FillArea(QPainter& p, const Samples& s, const std::vector<double>& v, const ClassDrawing& d)
{
    p.setPen(Qt::NoPen);
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.cols; ++c) {
            const double x = v[static_cast<std::size_t>(r * s.cols + c)];
            // Each cell is one step wide and centred on its sample, so neighbours meet without
            // overlapping and the translucent colour isn't laid on twice.
            if (!std::isnan(x))
                p.fillRect(QRect(c * kSampleStep - kSampleStep / 2, r * kSampleStep - kSampleStep / 2,
                                 kSampleStep, kSampleStep),
                           Ramp((x - d.low) / (d.high - d.low), 90));
        }
}

// Lines of equal value by marching squares over the samples, every lineStep.
void DrawLines(QPainter& p, const Samples& s, const std::vector<double>& v, const ClassDrawing& d,
               const std::function<QString(double)>& label)
{
    // These start values leave lo above hi when every sample is NaN, which the check below uses to
    // return.
    double lo = std::numeric_limits<double>::max(), hi = -lo;
    for (double x : v)
        if (!std::isnan(x)) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    // Also gives up on all lines when the range would need more than about 200 levels, so that one
    // absurd value can't keep the loop running. For class 1, with a step of 400, that is a range
    // above 80000.
    if (lo > hi || (hi - lo) / d.lineStep > 200)
        return;
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(Qt::NoBrush);
    const auto at = [&](int c, int r) { return v[static_cast<std::size_t>(r * s.cols + c)]; };
    // Levels are multiples of lineStep in the native unit, starting at the first one not below lo:
    // with lo 100130 and a step of 400, 250.3 rounds up to 251 and the first level is 100400.
    for (double level = std::ceil(lo / d.lineStep) * d.lineStep; level <= hi; level += d.lineStep) {
        QPointF labelAt;
        int segments = 0;
        for (int r = 0; r + 1 < s.rows; ++r)
            for (int c = 0; c + 1 < s.cols; ++c) {
                // Corners go clockwise on the screen from the top left, so edge e runs from corner
                // e to the next, and edges 0 to 3 are top, right, bottom and left. corner below
                // must keep the same order.
                const double q[4] = {at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1)};
                // A cell with even one corner missing gets no line, so lines end at the last
                // complete cell before a coast or the chart's edge.
                if (std::isnan(q[0]) || std::isnan(q[1]) || std::isnan(q[2]) || std::isnan(q[3]))
                    continue;
                const QPointF corner[4] = {
                    {double(c), double(r)}, {c + 1.0, double(r)}, {c + 1.0, r + 1.0}, {double(c), r + 1.0}};
                QPointF cross[4];
                int n = 0;
                for (int e = 0; e < 4 && n < 4; ++e) {
                    const double a = q[e], b = q[(e + 1) % 4];
                    // A corner exactly on the level counts as above it. The ends of a crossed edge
                    // therefore differ, and the division below can't be by zero. Going round the
                    // closed cell, the number of crossings is 0, 2 or 4.
                    if ((a < level) != (b < level)) {
                        // The crossing is placed linearly along the edge: from 100200 to 100600
                        // the level 100400 gives t = 0.5, the middle.
                        const double t = (level - a) / (b - a);
                        cross[n++] = (corner[e] + t * (corner[(e + 1) % 4] - corner[e])) * kSampleStep;
                    }
                }
                // Crossings are joined in edge order. In a saddle, where all four edges are
                // crossed, this links top with right and bottom with left, whatever the value at
                // the cell's centre.
                for (int k = 0; k + 1 < n; k += 2)
                    p.drawLine(cross[k], cross[k + 1]);
                // Counts crossed cells, not strokes. The 25th in row order gives the label its
                // place, so a level gets at most one label, even when its line is in several
                // pieces, and none when it is shorter.
                if (n >= 2 && ++segments == 25)
                    labelAt = cross[0];
            }
        // The saved state brings the line pen back for the next level.
        if (segments >= 25) {
            p.save();
            p.setPen(Qt::black);
            p.drawText(labelAt + QPointF(3, -3), label(level));
            p.restore();
        }
    }
}

// A wind barb at a point: the staff points where the wind comes from; pennants 50 kn, barbs 10, halves 5.
void DrawBarb(QPainter& p, QPointF at, double speedMs, double fromDeg)
{
    double knots = std::round(speedMs * 1.94254 / 5.0) * 5.0;
    const double a = fromDeg * kPi / 180.0;
    // Screen y grows downwards, hence the minus: bearing 0 gives (0, -1), up, and 90 gives (1, 0),
    // right. side is dir turned a quarter clockwise.
    const QPointF dir(std::sin(a), -std::cos(a)), side(std::cos(a), std::sin(a));
    const QPointF tip = at + dir * 22.0;
    p.drawEllipse(at, 2.0, 2.0);
    // Near calm, where the speed rounds to 0, only the circle is drawn.
    if (knots < 5)
        return;
    p.drawLine(at, tip);
    QPointF pos = tip;
    // Marks are set from the tip inwards, the largest first. 65 knots gives one pennant, leaving
    // 15, then one full barb, leaving 5, then a half barb.
    while (knots >= 50) {
        const QPointF poly[3] = {pos, pos + side * 9.0 + dir * -2.0, pos - dir * 5.0};
        p.setBrush(p.pen().color());
        p.drawPolygon(poly, 3);
        pos -= dir * 6.0;
        knots -= 50;
    }
    while (knots >= 10) {
        p.drawLine(pos, pos + side * 9.0 + dir * 3.0);
        pos -= dir * 4.0;
        knots -= 10;
    }
    if (knots >= 5)
        p.drawLine(pos, pos + side * 5.0 + dir * 1.5);
}

// An arrow in the direction a current or wave goes.
void DrawArrow(QPainter& p, QPointF at, double towardsDeg, double length)
{
    const double a = towardsDeg * kPi / 180.0;
    const QPointF dir(std::sin(a), -std::cos(a)), side(std::cos(a), std::sin(a));
    // The arrow is centred on the point: a length of 24 puts the head 12 pixels ahead and the tail
    // 12 behind.
    const QPointF head = at + dir * (length / 2), tail = at - dir * (length / 2);
    p.drawLine(tail, head);
    p.drawLine(head, head - dir * 6.0 + side * 4.0);
    p.drawLine(head, head - dir * 6.0 - side * 4.0);
}

// The true bearing of the screen's up direction at a point, read from the projection itself so that the
// chart's rotation and the projection's own turn of north both count.
double UpBearing(const WeatherProjection& projection, int x, int y, double lat, double lon)
{
    // Looks at the position 8 pixels higher on the screen and takes the bearing from the point to
    // it. When that position has no place on the chart, up is taken as north.
    double upLat = 0, upLon = 0;
    if (!projection.toGeo(x, y - 8, upLat, upLon))
        return 0.0;
    // remainder takes the short way over the date line: from 179.99 to -179.99 is 0.02, not
    // -359.98. The cosine shrinks degrees of longitude to the length of degrees of latitude,
    // without which the bearing would be off away from the equator.
    const double east = std::remainder(upLon - lon, 360.0) * std::cos(lat * kPi / 180.0);
    const double north = upLat - lat;
    if (east == 0.0 && north == 0.0)
        return 0.0;
    // Clockwise from north, between -180 and 180. With east up the result is 90, and Draw
    // subtracts it: a true direction of 90 becomes 0, straight up.
    return std::atan2(east, north) * 180.0 / kPi;
}

QString UnitText(std::int32_t units)
{
    return QString::fromStdString(WeatherUnitName(units, true));
}

// What the drawing parameter list asks for: the moment, the forms of each class and the alarm zone.
struct DrawRequest {
    double time = kNoWeatherTime;
    // Indexed by class number, so slot 0 stays unused; each entry combines kFormPoints, kFormLines
    // and kFormArea bits.
    std::array<std::int32_t, kWeatherClassCount + 1> forms{};
    std::string zone;
};

// ids and values run in parallel. Entries with an unknown id or an unexpected type are passed
// over. Forms of one class add up over several entries, while for the time and the zone the last
// entry counts.
DrawRequest ReadDrawParameters(const WeatherDrawParameters& list)
{
    DrawRequest r;
    // A negative count becomes 0 before the cast, which would otherwise make it huge, and the
    // smaller list sets the limit.
    const std::size_t n =
        std::min({static_cast<std::size_t>(std::max(list.count, 0)), list.values.size(), list.ids.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const Variant& v = list.values[i];
        switch (list.ids[i]) {
        case kDrawTimeId:
            if (v.vt == VT_DATE)
                r.time = v.date;
            break;
        case kDrawPointsId:
        case kDrawLinesId:
        case kDrawAreaId:
            // The range check also guards the index into forms.
            if (v.vt == VT_UI2 && v.uiVal >= 1 && v.uiVal <= kWeatherClassCount)
                r.forms[v.uiVal] |= list.ids[i] == kDrawPointsId  ? kFormPoints
                                    : list.ids[i] == kDrawLinesId ? kFormLines
                                                                  : kFormArea;
            break;
        case kDrawAlarmZoneId:
            if (v.vt == VT_BSTR)
                r.zone = QString::fromStdU16String(v.bstrVal).toStdString();
            break;
        default:
            break;
        }
    }
    return r;
}

} // namespace

// Paints from bottom to top: each class's area, lines and symbols, then the alarm zone, the
// pressure marks, the cyclones and the legend. Moving a step changes what covers what.
void WeatherManager2::Draw(QPainter* painter, const QSize& size, const WeatherProjection& projection)
{
    if (!painter || size.isEmpty() || !IsOverlayVisible() || IsLoading())
        return;
    // The layer draws what the list says, as the chart view's weather query is handed it.
    BuildDrawParameters();
    const DrawRequest request = ReadDrawParameters(GetDrawParameters());
    const auto data = Data();
    const double time = request.time;
    QPainter& p = *painter;
    // Paired with the restore at the end, so nothing in between may return early, or the caller's
    // painter keeps this layer's pens and font.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Taken once and shared by all classes, since positions depend only on the view and not on the
    // field.
    const Samples samples = TakeSamples(size, projection, kSampleStep);
    struct LegendRow {
        QString title;
        const ClassDrawing* drawing;
        std::int32_t units;
    };
    std::vector<LegendRow> legend;
    // On the chart, wind in knots when that is on; elsewhere the Units page's unit.
    const auto unitsOf = [this](std::int32_t c) {
        std::int32_t u = 0;
        GetParamUnits(c, &u);
        return c == 4 && windInKnots_ ? wunit::Knots : u;
    };
    // A class without a native unit keeps its number unconverted. Line labels, symbols and the
    // legend all go through here, so their units agree.
    const auto display = [&unitsOf](std::int32_t c, double native) {
        double v = native;
        if (const std::int32_t from = NativeUnitOfClass(c); from != 0)
            ConvertWeatherUnit(from, native, unitsOf(c), &v);
        return v;
    };
    for (const ClassDrawing& d : kDrawings) {
        const std::int32_t forms = request.forms[static_cast<std::size_t>(d.paramClass)];
        if (!forms)
            continue;
        const WeatherGrid* g = FieldAt(data->grids, d.paramClass, d.metric, time);
        if (!g)
            continue;
        const WeatherClassInfo* info = WeatherClass(d.paramClass);
        // Interpolating at every sample is skipped when only symbols are wanted; those read the
        // grid directly.
        const std::vector<double> v =
            (forms & (kFormArea | kFormLines)) ? Values(*g, samples) : std::vector<double>{};
        if ((forms & kFormArea) && info->allowsArea) {
            FillArea(p, samples, v, d);
            legend.push_back({QString::fromLatin1(info->name), &d, unitsOf(d.paramClass)});
        }
        if ((forms & kFormLines) && info->allowsLines)
            DrawLines(p, samples, v, d, [&](double level) {
                return QString::number(display(d.paramClass, level), 'f', d.paramClass == 1 ? 0 : 1);
            });
        if (!(forms & kFormPoints) || !info->allowsPoints)
            continue;
        std::int32_t symbol = 2;
        GetParamPointSymbol(d.paramClass, &symbol);
        // Looked up on its own, so it may be missing while the speed or height is there.
        const WeatherGrid* dir =
            d.direction ? FieldAt(data->grids, d.paramClass, d.direction, time) : nullptr;
        p.setPen(QPen(QColor(20, 20, 90), 1.4));
        p.setBrush(Qt::NoBrush);
        for (int y = kSymbolStep / 2; y < size.height(); y += kSymbolStep)
            for (int x = kSymbolStep / 2; x < size.width(); x += kSymbolStep) {
                double la = 0, lo = 0;
                if (!projection.toGeo(x, y, la, lo))
                    continue;
                const double value = g->ValueAt(la, lo);
                const double direction =
                    dir ? dir->ValueAt(la, lo) : std::numeric_limits<double>::quiet_NaN();
                if (std::isnan(value))
                    continue;
                const QPointF at(x, y);
                // Where the direction is missing, symbol 2 falls back to the written number as
                // well.
                if (symbol == 2 && !std::isnan(direction)) {
                    // Directions are true; the screen turns with the chart (course-up, head-up).
                    const double screen = direction - UpBearing(projection, x, y, la, lo);
                    // Barbs take the direction as it is, and so do the arrows of class 5. The
                    // other arrows are turned round: 270 becomes 450, then 90. A negative angle
                    // does no harm, as only its sine and cosine are used.
                    if (d.paramClass == 4)
                        DrawBarb(p, at, value, screen);
                    else // currents and waves: the arrow goes where they go
                        DrawArrow(p, at, d.paramClass == 5 ? screen : std::fmod(screen + 180.0, 360.0), 24);
                } else {
                    p.drawText(at,
                               QString::number(display(d.paramClass, value), 'f', d.paramClass == 1 ? 0 : 1));
                }
            }
    }
    DrawAlarmZone(p, size, projection, *data, time, request.forms.data(), request.zone);
    DrawPressureMarks(p, size, projection, *data, time, request.forms.data());
    // Cyclones: the track of each and the storm symbol at the display time.
    const bool tracks = request.forms[16] != 0, storms = request.forms[17] != 0;
    for (const Cyclone& c : data->cyclones) {
        QPainterPath path;
        for (const CyclonePoint& pt : c.track) {
            double x = 0, y = 0;
            if (!projection.toScreen || !projection.toScreen(pt.lat, pt.lon, x, y))
                continue;
            // Tests the path rather than the point's number, since the first points of a track may
            // have been left out as not projectable.
            if (path.elementCount() == 0)
                path.moveTo(x, y);
            else
                path.lineTo(x, y);
            if (tracks) {
                p.setPen(QPen(pt.status == 2 ? QColor(200, 0, 0) : QColor(120, 0, 0), 1));
                p.drawEllipse(QPointF(x, y), 3, 3);
            }
        }
        if (tracks) {
            p.setPen(QPen(QColor(180, 0, 0), 2, Qt::DashLine));
            // drawPath also fills with the current brush, which would colour the area the track
            // bends around.
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
        CyclonePoint at;
        double x = 0, y = 0;
        // The order matters: at is filled by CycloneAt, and x and y by toScreen, before they are
        // used.
        if (storms && CycloneAt(c, time, at) && projection.toScreen &&
            projection.toScreen(at.lat, at.lon, x, y)) {
            p.setPen(QPen(QColor(200, 0, 0), 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(x, y), 9, 9);
            // Arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. This
            // arm runs from (x, y - 8) to (x - 8, y - 16); the next mirrors it through the centre,
            // from (x, y + 8) to (x + 8, y + 16).
            p.drawArc(QRectF(x - 16, y - 16, 16, 16), 0, 90 * 16);
            p.drawArc(QRectF(x, y, 16, 16), 180 * 16, 90 * 16);
            p.setPen(Qt::black);
            p.drawText(QPointF(x + 14, y - 10), c.name);
        }
    }
    // Legend: the display time, then each filled parameter's colours with its unit.
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    const int rowHeight = 30, width = 230;
    // 22 pixels for the time and 30 for each filled class, so two classes make 82. Without any,
    // the box still shows the time.
    const int height = 22 + rowHeight * static_cast<int>(legend.size());
    const QRect box(8, size.height() - height - 8, width, height);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRect(box);
    p.setPen(Qt::black);
    p.drawText(box.adjusted(6, 4, -6, 0), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Weather %1").arg(WeatherTimeText(time)));
    int top = box.top() + 20;
    for (const LegendRow& row : legend) {
        p.drawText(QPoint(box.left() + 6, top + 10),
                   QStringLiteral("%1 (%2)").arg(row.title, UnitText(row.units)));
        const QRect ramp(box.left() + 6, top + 14, 120, 8);
        // One pixel column at a time through the same Ramp as the areas, but more opaque, so the
        // colours look stronger here than on the chart.
        for (int i = 0; i < ramp.width(); ++i)
            p.fillRect(QRect(ramp.left() + i, ramp.top(), 1, ramp.height()),
                       Ramp(static_cast<double>(i) / ramp.width(), 200));
        p.drawText(QPoint(ramp.right() + 6, ramp.bottom()),
                   QStringLiteral("%1 .. %2")
                       .arg(display(row.drawing->paramClass, row.drawing->low), 0, 'f', 0)
                       .arg(display(row.drawing->paramClass, row.drawing->high), 0, 'f', 0));
        top += rowHeight;
    }
    p.restore();
}
