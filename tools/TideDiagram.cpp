/*
 * Draws one day of values as a curve with axes, marks and a line for the present time, and turns
 * mouse positions back into a time and a value. SetCurve and SetColors only store their input and
 * ask for a repaint; the plot area and value range are worked out afresh when needed. The grid,
 * curve and marks go through PointOf, so they share one scale. Samples must come in ascending
 * order of time, because ValueAt finds its place by binary search.
 */
#include "tools/TideDiagram.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

TTideDiagram::TTideDiagram(QWidget* parent) : QWidget(parent)
{
    // Moves therefore arrive only while a button is held.
    setMouseTracking(false);
}

void TTideDiagram::SetCurve(std::vector<QPointF> samples, std::vector<Mark> marks, double nowHours,
                            const QString& unit)
{
    samples_ = std::move(samples);
    marks_ = std::move(marks);
    now_ = nowHours;
    unit_ = unit;
    update();
}

void TTideDiagram::Reset()
{
    // The unit is kept for the empty diagram, and -1 leaves out the present-time line.
    SetCurve({}, {}, -1.0, unit_);
}

void TTideDiagram::SetColors(const QColor& text, const QColor& face, const QColor& background,
                             const QColor& shadow, const QColor& curve, const QColor& marks,
                             const QColor& now)
{
    text_ = text;
    face_ = face;
    background_ = background;
    shadow_ = shadow;
    curve_ = curve;
    marksColour_ = marks;
    nowColour_ = now;
    update();
}

// Leaves 44 pixels on the left for the values, 8 above, 10 on the right and 22 below for the
// hours: a widget of 555 by 192 gives a plot of 501 by 162. The minimum of 10 keeps divisions by
// the width valid.
QRectF TTideDiagram::Plot() const
{
    return QRectF(44.0, 8.0, std::max(10.0, width() - 54.0), std::max(10.0, height() - 30.0));
}

// Values from 0.3 to 2.1 give the axis 0.0 to 2.5. A flat curve at 1.0 gets the minimum span of
// 0.5 and the axis 0.5 to 1.5, so high stays above low and PointOf can divide by the difference.
void TTideDiagram::Range(double* low, double* high) const
{
    *low = 0.0;
    *high = 1.0;
    if (samples_.empty())
        return;
    const auto [mn, mx] = std::minmax_element(
        samples_.begin(), samples_.end(), [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    // A margin and whole steps of the axis keep the curve off the edges.
    const double span = std::max(0.5, mx->y() - mn->y());
    *low = std::floor((mn->y() - 0.1 * span) * 2.0) / 2.0;
    *high = std::ceil((mx->y() + 0.1 * span) * 2.0) / 2.0;
}

QPointF TTideDiagram::PointOf(double hours, double value) const
{
    double low = 0.0, high = 1.0;
    Range(&low, &high);
    const QRectF r = Plot();
    // Widget y grows downwards, so values are measured up from the bottom edge. Nothing is
    // clamped: hours outside 0 to 24 fall outside the plot.
    return {r.left() + r.width() * hours / 24.0, r.bottom() - r.height() * (value - low) / (high - low)};
}

double TTideDiagram::ValueAt(double hours) const
{
    if (samples_.empty())
        return 0.0;
    auto it = std::lower_bound(samples_.begin(), samples_.end(), hours,
                               [](const QPointF& p, double h) { return p.x() < h; });
    // Before the first sample and after the last the end value is held; nothing is extrapolated.
    if (it == samples_.begin())
        return it->y();
    if (it == samples_.end())
        return samples_.back().y();
    const QPointF& b = *it;
    const QPointF& a = *(it - 1);
    // Between (1.0, 2.0) and (2.0, 4.0), hour 1.25 gives f = 0.25 and the value 2.5. Two samples
    // at the same time would divide by zero, hence the test.
    const double f = b.x() > a.x() ? (hours - a.x()) / (b.x() - a.x()) : 0.0;
    return a.y() + f * (b.y() - a.y());
}

void TTideDiagram::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), face_);
    const QRectF r = Plot();
    p.fillRect(r, background_);
    p.setPen(shadow_);
    p.drawRect(r);
    double low = 0.0, high = 1.0;
    Range(&low, &high);
    QFont f = font();
    f.setPointSizeF(7.5);
    p.setFont(f);
    // Hours along the bottom, values up the side.
    for (int h = 0; h <= 24; h += 3) {
        const double x = r.left() + r.width() * h / 24.0;
        p.setPen(shadow_);
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        p.setPen(text_);
        p.drawText(QRectF(x - 15, r.bottom() + 2, 30, 14), Qt::AlignCenter,
                   QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')));
    }
    const double step = (high - low) > 6.0 ? 2.0 : (high - low) > 3.0 ? 1.0 : 0.5;
    // Starts at the first multiple of the step not below low: an axis from 0.5 to 4.5 has step 1
    // and its first line at 1.0.
    for (double v = std::ceil(low / step) * step; v <= high + 1e-9; v += step) {
        const double y = PointOf(0.0, v).y();
        p.setPen(shadow_);
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setPen(text_);
        p.drawText(QRectF(0, y - 7, r.left() - 4, 14), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(v, 'f', 1));
    }
    p.setPen(text_);
    p.drawText(QRectF(0, height() - 14, r.left() - 4, 14), Qt::AlignRight | Qt::AlignVCenter, unit_);
    if (samples_.size() >= 2) {
        QPainterPath path(PointOf(samples_.front().x(), samples_.front().y()));
        for (std::size_t k = 1; k < samples_.size(); ++k)
            path.lineTo(PointOf(samples_[k].x(), samples_[k].y()));
        p.setPen(QPen(curve_, 2.0));
        p.drawPath(path);
    }
    p.setPen(QPen(marksColour_, 1.5));
    for (const Mark& m : marks_) {
        const QPointF at = PointOf(m.hours, m.value);
        p.drawEllipse(at, 3.5, 3.5);
        const int hh = static_cast<int>(m.hours);
        const int mm = static_cast<int>((m.hours - hh) * 60.0);
        // The text of a high water goes above its dot and that of a low water below it.
        p.drawText(QRectF(at.x() - 40, m.high ? at.y() - 18 : at.y() + 4, 80, 14), Qt::AlignCenter,
                   QStringLiteral("%1:%2 %3")
                       .arg(hh, 2, 10, QLatin1Char('0'))
                       .arg(mm, 2, 10, QLatin1Char('0'))
                       .arg(m.value, 0, 'f', 2));
    }
    if (now_ >= 0.0 && now_ <= 24.0) {
        const double x = r.left() + r.width() * now_ / 24.0;
        p.setPen(QPen(nowColour_, 1.5, Qt::DashLine));
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
}

void TTideDiagram::Report(const QPointF& at)
{
    const QRectF r = Plot();
    if (!OnMouseAction || samples_.empty() || !r.contains(at))
        return;
    // Only the horizontal position counts; the value is the curve's at that hour. With the plot
    // 501 wide from x = 44, x = 294.5 gives 12.0 hours.
    const double hours = std::clamp((at.x() - r.left()) / r.width() * 24.0, 0.0, 24.0);
    OnMouseAction(hours, ValueAt(hours));
}

void TTideDiagram::mousePressEvent(QMouseEvent* event)
{
    Report(event->position());
}

void TTideDiagram::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        Report(event->position());
}
