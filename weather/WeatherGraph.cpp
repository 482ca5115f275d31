/*
 * Draws stored time series on one shared time axis and reports the time under the mouse. The
 * setters only change state and call update(); paintEvent later reads that state and does the
 * drawing. The axis starts at the earliest first point of the stored series and spans days_ days
 * across CurveArea. DayLabels and paintEvent map time to pixels with the same formula and TimeAtX
 * inverts it, so the three must change together. NO_VALUE marks a missing time or value
 * throughout, including in what onMouseTime receives.
 */
#include "weather/WeatherGraph.h"

#include "weather/WeatherTime.h"

#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

WeatherGraph::WeatherGraph(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and onMouseTime would
    // stay silent on plain hovering.
    setMouseTracking(true);
    setMinimumSize(200, 120);
    setAutoFillBackground(true);
}

// Only the series go; the marker, day span and date format stay in force for the next ones.
void WeatherGraph::Clear()
{
    series_.clear();
    update();
}

// An existing pair is updated in place, which keeps its visibility and its position in the legend.
// A new pair is appended hidden, so it needs SetSeriesVisible before it appears.
void WeatherGraph::SetSeries(std::int32_t type, std::int32_t metric, const QString& name, const QString& unit,
                             std::vector<s_TimeSeriesPoint> points)
{
    for (Series& s : series_)
        if (s.type == type && s.metric == metric) {
            s.name = name;
            s.unit = unit;
            s.points = std::move(points);
            update();
            return;
        }
    series_.push_back({type, metric, name, unit, std::move(points), false});
    update();
}

// A pair that has not been set yet is ignored, not remembered, so SetSeries has to come first.
void WeatherGraph::SetSeriesVisible(std::int32_t type, std::int32_t metric, bool visible)
{
    for (Series& s : series_)
        if (s.type == type && s.metric == metric)
            s.visible = visible;
    update();
}

void WeatherGraph::HideAllSeries()
{
    for (Series& s : series_)
        s.visible = false;
    update();
}

// The pointer leads into series_: a later Clear, or a SetSeries that appends, can invalidate it.
const WeatherGraph::Series* WeatherGraph::Find(std::int32_t type, std::int32_t metric) const
{
    for (const Series& s : series_)
        if (s.type == type && s.metric == metric)
            return &s;
    return nullptr;
}

void WeatherGraph::SetDays(int days, int stepHours)
{
    // days_ is a divisor in the time mapping, so it must not reach zero.
    days_ = std::clamp(days, 1, 15);
    // The step advances the hour loop in paintEvent; a zero step would never end it.
    stepHours_ = std::max(1, stepHours);
    update();
}

void WeatherGraph::SetDateFormat(const QString& format)
{
    dateFormat_ = format;
    update();
}

// Codes are replaced one at a time while other characters are copied. A lone % at the end is kept,
// and an unknown code yields its own character, so "%%" gives "%".
QString WeatherGraph::FormatTime(double oleDate, const QString& format)
{
    const QDateTime t = WeatherDateTime(oleDate);
    QString out;
    for (int i = 0; i < format.size(); ++i) {
        if (format[i] != QLatin1Char('%') || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        switch (format[++i].toLatin1()) {
        case 'a':
            // The C locale keeps day names in English whatever the user's language.
            out += QLocale::c().dayName(t.date().dayOfWeek(), QLocale::ShortFormat);
            break;
        case 'd':
            out += t.toString(QStringLiteral("dd"));
            break;
        case 'm':
            out += t.toString(QStringLiteral("MM"));
            break;
        case 'H':
            out += t.toString(QStringLiteral("hh"));
            break;
        case 'M':
            out += t.toString(QStringLiteral("mm"));
            break;
        default:
            out += format[i];
            break;
        }
    }
    return out;
}

std::vector<WeatherGraph::DayLabel> WeatherGraph::DayLabels() const
{
    std::vector<DayLabel> labels;
    const QRect area = CurveArea();
    const double first = FirstTime();
    if (first == NO_VALUE || area.width() <= 0)
        return labels;
    const QFontMetrics metrics(font());
    int freeFrom = area.left();
    for (int d = 0; d <= days_ + 1; ++d) {
        // Days count from the midnight at or before the first point. With first = 45000.5, 3 days
        // and a width of 600, d = 0 falls 100 pixels left of the area and is skipped, while d = 1
        // lands 100 pixels inside it.
        const double t = std::floor(first) + d;
        const int x = static_cast<int>(std::lround(area.left() + (t - first) / days_ * area.width()));
        if (x < area.left() || x > area.right())
            continue;
        DayLabel label{x, FormatTime(t, dateFormat_)};
        if (x + 2 < freeFrom)
            continue;
        // Text starts 2 pixels right of its line, and 4 more pixels separate it from the next
        // label. A label that would start earlier is dropped, though its day line is still drawn.
        freeFrom = x + 2 + metrics.horizontalAdvance(label.text) + 4;
        labels.push_back(std::move(label));
    }
    return labels;
}

void WeatherGraph::SetMarkerTime(double time)
{
    marker_ = time;
    update();
}

double WeatherGraph::ValueAt(std::int32_t type, std::int32_t metric, double time) const
{
    const Series* s = Find(type, metric);
    // A time from TimeAtX may be NO_VALUE; without this test it would pick the point nearest to
    // that huge number.
    if (!s || s->points.empty() || time > kNoValueAbove)
        return NO_VALUE;
    // Nearest has no distance limit, so a time far outside the series still gets an end point's
    // value. On a tie the earlier point in the list wins.
    const auto best = std::min_element(s->points.begin(), s->points.end(), [time](const auto& a, const auto& b) {
        return std::abs(a.time - time) < std::abs(b.time - time);
    });
    return best->value;
}

QRect WeatherGraph::CurveArea() const
{
    // The deeper bottom margin leaves room for the day labels.
    return rect().adjusted(8, 8, -8, -22);
}

// Hidden series count too, so toggling visibility does not shift the axis. Only each front point
// is looked at, which requires points in ascending time order.
double WeatherGraph::FirstTime() const
{
    double first = NO_VALUE;
    for (const Series& s : series_)
        if (!s.points.empty())
            first = std::min(first, s.points.front().time);
    return first;
}

double WeatherGraph::TimeAtX(int x) const
{
    const QRect area = CurveArea();
    const double first = FirstTime();
    if (first == NO_VALUE || x < area.left() || x > area.right() || area.width() <= 0)
        return NO_VALUE;
    // With 3 days over 600 pixels, 100 pixels from the left edge is half a day after the first
    // point.
    return first + days_ * static_cast<double>(x - area.left()) / area.width();
}

QColor WeatherGraph::SeriesColour(std::int32_t type, std::int32_t metric)
{
    switch (type) {
    case 1: return QColor(40, 40, 160);
    case 3: case 11: return QColor(200, 80, 0);
    case 4: return metric == 14 ? QColor(0, 150, 150) : QColor(0, 110, 0);
    case 5: return QColor(120, 60, 160);
    case 6: return QColor(0, 90, 200);
    case 8: return metric == 28 ? QColor(150, 110, 60) : QColor(150, 0, 150);
    case 10: return metric == 24 ? QColor(0, 120, 200) : metric == 28 ? QColor(110, 110, 0) : QColor(0, 60, 200);
    case 12: return QColor(110, 110, 110);
    case 14: return QColor(0, 130, 90);
    case 15: return QColor(220, 0, 0);
    default: return Qt::black;
    }
}

void WeatherGraph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRect area = CurveArea();
    p.fillRect(area, Qt::white);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(area);
    const double first = FirstTime();
    if (first == NO_VALUE) {
        p.drawText(area, Qt::AlignCenter, QStringLiteral("No Data!"));
        return;
    }
    const auto xOf = [&](double t) { return area.left() + (t - first) / days_ * area.width(); };
    // Thin lines every stepHours_ hours, a line at each midnight with its date beneath.
    const double startDay = std::floor(first);
    p.setPen(QPen(QColor(235, 235, 235), 1));
    // Starting at midnight puts the lines on whole clock hours. The extra day is needed because
    // the shown span can begin almost a day after startDay; midnights are left to the dotted lines
    // below.
    for (int h = 0; h <= (days_ + 1) * 24; h += stepHours_) {
        const double x = xOf(startDay + h / 24.0);
        if (x >= area.left() && x <= area.right() && h % 24 != 0)
            p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    for (int d = 0; d <= days_ + 1; ++d) {
        const double x = xOf(startDay + d);
        if (x < area.left() || x > area.right())
            continue;
        p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    p.setPen(Qt::black);
    for (const DayLabel& label : DayLabels())
        p.drawText(QPointF(label.x + 2, area.bottom() + 15), label.text);
    int legendY = area.top() + 14;
    for (const Series& s : series_) {
        if (!s.visible)
            continue;
        if (s.type == 15) {
            PaintAlarmRow(p, s, area, xOf);
            continue;
        }
        double lo = NO_VALUE, hi = -NO_VALUE;
        for (const s_TimeSeriesPoint& pt : s.points)
            if (pt.value < kNoValueAbove) {
                lo = std::min(lo, pt.value);
                hi = std::max(hi, pt.value);
            }
        // No usable value was found, so the series gets neither a curve nor a legend line.
        if (lo > hi)
            continue;
        // The range text is made before a flat range is widened, so the legend shows the real
        // value. Widening avoids a division by zero and centres the line: a constant 5 is scaled
        // over 4 to 6.
        const bool flat = hi - lo < 1e-9;
        const QString range = flat ? QString::number(lo, 'f', 1)
                                   : QStringLiteral("%1..%2").arg(lo, 0, 'f', 1).arg(hi, 0, 'f', 1);
        if (flat) {
            lo -= 1;
            hi += 1;
        }
        const auto yOf = [&](double v) { return area.bottom() - 6 - (v - lo) / (hi - lo) * (area.height() - 12); };
        QPainterPath path;
        bool drawing = false;
        const QColor colour = SeriesColour(s.type, s.metric);
        p.setPen(QPen(colour, 2));
        p.setBrush(colour);
        for (const s_TimeSeriesPoint& pt : s.points) {
            if (pt.value >= kNoValueAbove) {
                // A missing value breaks the curve; the next valid point starts a new piece
                // instead of being joined across the gap.
                drawing = false;
                continue;
            }
            const QPointF at(xOf(pt.time), yOf(pt.value));
            drawing ? path.lineTo(at) : path.moveTo(at);
            drawing = true;
            if (s.points.size() == 1)
                p.drawEllipse(at, 3.0, 3.0); // a forecast of one moment
        }
        // The brush was for the single-point dot; left on, it would fill the area enclosed by the
        // curve.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        // Passing the three texts in one arg call keeps a % inside a name or unit from being taken
        // as a placeholder.
        p.drawText(QPointF(area.left() + 4, legendY), QStringLiteral("%1 %2 %3").arg(s.name, range, s.unit));
        legendY += 14;
    }
    if (marker_ < kNoValueAbove) {
        const double x = xOf(marker_);
        if (x >= area.left() && x <= area.right()) {
            p.setPen(QPen(QColor(220, 0, 0), 2));
            p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        }
    }
}

// States arrive as doubles because they travel as series values. Anything outside 1 up to 4,
// NO_VALUE included, gives an invalid colour, which PaintAlarmRow skips.
QColor WeatherGraph::AlarmStateColour(double state)
{
    if (state >= 3 && state < 4)
        return QColor(200, 0, 200); // cyclone
    if (state >= 2 && state < 3)
        return QColor(220, 0, 0);
    if (state >= 1 && state < 2)
        return QColor(150, 210, 150);
    return QColor(); // unknown: left blank
}

void WeatherGraph::PaintAlarmRow(QPainter& p, const Series& s, const QRect& area,
                                 const std::function<double(double)>& xOf) const
{
    // A row along the foot of the curves: each point's state holds until the next point.
    const QRectF row(area.left() + 1, area.bottom() - kAlarmRowHeight, area.width() - 1, kAlarmRowHeight);
    p.save();
    // Points may lie beyond the days shown; the clip keeps their blocks inside the row, and
    // restore lifts it before the name is written above.
    p.setClipRect(row);
    p.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        const QColor colour = AlarmStateColour(s.points[i].value);
        if (!colour.isValid())
            continue;
        // For the last point the previous step is mirrored: with points at x = 80 and 100, its
        // block runs from 100 to 120.
        const double from = xOf(s.points[i].time);
        // The last point stands for one step of the series, or a quarter of an hour when it is alone.
        const double to = i + 1 < s.points.size()   ? xOf(s.points[i + 1].time)
                          : s.points.size() > 1 ? 2 * from - xOf(s.points[i - 1].time)
                                                : xOf(s.points[i].time + 1.0 / 96);
        // At least one pixel is painted, so a short state stays visible at long day spans.
        p.fillRect(QRectF(from, row.top(), std::max(1.0, to - from), row.height()), colour);
    }
    p.restore();
    p.setPen(AlarmStateColour(2));
    p.drawText(QPointF(row.left() + 4, row.top() - 3), s.name);
}

void WeatherGraph::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // Over the margins TimeAtX yields NO_VALUE, so the listener must expect it from moves as well
    // as on leaving.
    if (onMouseTime)
        onMouseTime(TimeAtX(event->position().toPoint().x()));
}

void WeatherGraph::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (onMouseTime)
        onMouseTime(NO_VALUE);
}
