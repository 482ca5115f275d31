// The weather layer's marks of their own: the highs and lows of the pressure and the alarm zone, where
// the mariner's alarm conditions hold at the display time.
#include "weather/WeatherManager2.h"

#include "weather/PressureExtremes.h"
#include "weather/WeatherAlarmExpression.h"
#include "weather/WeatherLayerSteps.h"

#include <QPainter>
#include <QPainterPath>
#include <QSize>

#include <cmath>

namespace {

const QColor kHighColour(0, 60, 200), kLowColour(200, 0, 0);
const QColor kZoneFill(230, 0, 0, 80), kZoneEdge(200, 0, 0);

// A warning triangle with an exclamation mark.
void DrawWarning(QPainter& p, QPointF at)
{
    // Offsets are pixels from the point. The pen and brush stay changed afterwards.
    const QPointF corners[3] = {at + QPointF(0, -9), at + QPointF(9, 7), at + QPointF(-9, 7)};
    p.setPen(QPen(kZoneEdge, 2));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawPolygon(corners, 3);
    p.drawLine(at + QPointF(0, -4), at + QPointF(0, 1.5));
    p.drawPoint(at + QPointF(0, 4));
}

} // namespace

// Class 2 switches the marks on, but the field they belong to is that of class 1, metric 5, the
// one the pressure lines are drawn from.
void WeatherManager2::DrawPressureMarks(QPainter& p, const QSize& size, const WeatherProjection& projection,
                                        const WeatherData& data, double time, const std::int32_t* forms) const
{
    if (!(forms[2] & kFormPoints) || !projection.toScreen)
        return;
    const WeatherGrid* pressure = FieldAt(data.grids, 1, 5, time);
    if (!pressure)
        return;
    // Found when the field was loaded.
    const auto index = static_cast<std::size_t>(pressure - data.grids.data());
    // extremes runs parallel to grids: the pressure field's position in grids picks its list.
    // Reordering one without the other would show another field's marks; a field without a list
    // gets none.
    if (index >= data.extremes.size())
        return;
    QFont letter = p.font();
    letter.setPixelSize(20);
    letter.setBold(true);
    QFont number = p.font();
    number.setPixelSize(11);
    const QRect inside(QPoint(0, 0), size);
    for (const PressureExtreme& e : data.extremes[index]) {
        double x = 0, y = 0;
        // Marks whose centre lies outside the view are dropped, even if part of the letter would
        // still reach into it.
        if (!projection.toScreen(e.lat, e.lon, x, y) || !inside.contains(QPoint(int(x), int(y))))
            continue;
        // A copy, because the conversion writes its result in place and the loaded extremes must
        // stay in their native unit.
        double shown = e.value;
        ConvertToDisplayUnit(2, &shown);
        // The letter's box surrounds the point; shifted down by 18 it starts at y + 5, which puts
        // the number under the letter.
        const QRectF box(x - 20, y - 13, 40, 24);
        p.setPen(e.high ? kHighColour : kLowColour);
        p.setFont(letter);
        p.drawText(box, Qt::AlignCenter, e.high ? QStringLiteral("H") : QStringLiteral("L"));
        p.setFont(number);
        p.drawText(box.translated(0, 18), Qt::AlignHCenter | Qt::AlignTop, QString::number(shown, 'f', 0));
    }
}

// Parses the zone's expression on each call and draws nothing when it can't be parsed or holds no
// sets. Area and points are independent forms, and both ask met about screen positions.
void WeatherManager2::DrawAlarmZone(QPainter& p, const QSize& size, const WeatherProjection& projection,
                                    const WeatherData& data, double time, const std::int32_t* forms,
                                    const std::string& zone) const
{
    const bool area = forms[15] & kFormArea, points = forms[15] & kFormPoints;
    std::vector<AlarmSetExpr> sets;
    if ((!area && !points) || !projection.toGeo || !ParseAlarmExpression(zone, sets) || sets.empty())
        return;
    // Any result of AlarmSetMetAt from 0 up counts as inside the zone; a negative one means
    // outside.
    const auto met = [&](int x, int y) {
        double lat = 0, lon = 0;
        return projection.toGeo(x, y, lat, lon) && std::abs(lat) <= 90 &&
               AlarmSetMetAt(sets, data.grids, lat, lon, time) >= 0;
    };
    if (area) {
        // One sample per cell; the edge runs between a cell inside and its neighbour outside.
        const int cols = size.width() / kSampleStep + 2, rows = size.height() / kSampleStep + 2;
        // All cells are worked out before any is drawn, because the edge needs each cell's four
        // neighbours and every test costs a projection and an evaluation of the conditions.
        std::vector<char> in(static_cast<std::size_t>(cols * rows));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                in[static_cast<std::size_t>(r * cols + c)] = met(c * kSampleStep, r * kSampleStep);
        // Cells beyond the raster count as outside, so a zone reaching past the view is closed
        // there. Those edges fall outside the visible area.
        const auto at = [&](int c, int r) {
            return c >= 0 && r >= 0 && c < cols && r < rows && in[static_cast<std::size_t>(r * cols + c)];
        };
        const int half = kSampleStep / 2;
        QPainterPath edge;
        p.setPen(Qt::NoPen);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                if (!at(c, r))
                    continue;
                const QRect cell(c * kSampleStep - half, r * kSampleStep - half, kSampleStep, kSampleStep);
                p.fillRect(cell, kZoneFill);
                // Only the inside cell adds an edge, so a border between two cells is drawn once.
                if (!at(c - 1, r)) {
                    edge.moveTo(cell.topLeft());
                    edge.lineTo(cell.left(), cell.top() + kSampleStep);
                }
                // The border is left + kSampleStep, not right(), which in a QRect is one pixel
                // less: a cell from 15 with a step of 10 ends at 25, while right() gives 24, and
                // the edges would not meet.
                if (!at(c + 1, r)) {
                    edge.moveTo(cell.left() + kSampleStep, cell.top());
                    edge.lineTo(cell.left() + kSampleStep, cell.top() + kSampleStep);
                }
                if (!at(c, r - 1)) {
                    edge.moveTo(cell.topLeft());
                    edge.lineTo(cell.left() + kSampleStep, cell.top());
                }
                if (!at(c, r + 1)) {
                    edge.moveTo(cell.left(), cell.top() + kSampleStep);
                    edge.lineTo(cell.left() + kSampleStep, cell.top() + kSampleStep);
                }
            }
        // The edge is drawn after all the fills, so no neighbouring cell's colour covers half of
        // it.
        p.setPen(QPen(kZoneEdge, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(edge);
    }
    // Tests the exact symbol positions rather than the cells above, so the triangles also work
    // without the area. They stand on the same raster as Draw's point symbols.
    if (points)
        for (int y = kSymbolStep / 2; y < size.height(); y += kSymbolStep)
            for (int x = kSymbolStep / 2; x < size.width(); x += kSymbolStep)
                if (met(x, y))
                    DrawWarning(p, QPointF(x, y));
}
