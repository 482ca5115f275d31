// Deviation arrow and cross-track bar of the route monitoring panel.
#include "mainwindow/RoutePanelPaint.h"

#include "state/UiColours.h"
#include "routes/RouteMonitoringState.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kArrowBox = 45;

} // namespace

std::array<QPoint, 5> DeviationArrow(double deviationDegrees)
{
    // Radius and angle of each corner with the arrow pointing up.
    static constexpr struct {
        // Radius in pixels from the box centre (22, 22), angle in radians. Screen y grows
        // downwards, so -pi/2 is up and adding to an angle turns the corner clockwise: a deviation
        // of 90 degrees brings the first corner, the tip, to the right.
        double r, a;
    } kCorners[] = {{20.0, -1.5707964},
                    {13.0, -0.98279375},
                    {20.615528, 1.1902900},
                    {20.615528, 1.9513026},
                    {13.0, -2.1587989}};
    // A deviation that is NaN or infinite draws the arrow straight up; it would otherwise reach
    // the casts to int below, which are undefined for such values.
    const double turn = std::isfinite(deviationDegrees) ? deviationDegrees * M_PI / 180.0 : 0.0;
    std::array<QPoint, 5> points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double a = kCorners[i].a + turn;
        points[i] = QPoint(static_cast<int>(std::trunc(22.0 + kCorners[i].r * std::cos(a))),
                           static_cast<int>(std::trunc(22.0 + kCorners[i].r * std::sin(a))));
    }
    return points;
}

// A width of 100 with an error of 0.25 in a lane of 0.5 gives 50 * 0.25 / 0.5 = 25; an error of -2
// is held at -50.
int XteBarWidth(int width, double xteNm, double laneNm)
{
    const int half = width / 2;
    if (laneNm <= 0.0 || half == 0)
        return half;
    // A NaN lane passes the test above, since comparisons with NaN are false, and std::clamp would
    // hand a NaN on to the cast.
    if (std::isnan(xteNm) || std::isnan(laneNm))
        return 0;
    // Bounded before the cast: a wild error never overflows, and the bar stays inside the box.
    const double share = std::clamp(half * xteNm / laneNm, -static_cast<double>(half), static_cast<double>(half));
    return static_cast<int>(std::trunc(share));
}

CourseDeviationBox::CourseDeviationBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PaintCrs"));
    setFixedSize(kArrowBox, kArrowBox);
}

void CourseDeviationBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const std::array<QPoint, 5> arrow = DeviationArrow(RouteMonitor.MonitorOutput.deviation);
    p.setPen(palette().color(QPalette::WindowText));
    p.setBrush(palette().color(QPalette::WindowText));
    p.drawPolygon(arrow.data(), static_cast<int>(arrow.size()));
}

XteBarBox::XteBarBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("paintXTE"));
    setFixedHeight(12);
    setMinimumWidth(40);
}

void XteBarBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const int half = width() / 2;
    const int bar = XteBarWidth(width(), RouteMonitor.MonitorOutput.xte, RouteMonitor.MonitorOutput.lane);
    // QRect's second corner is inclusive, hence the -1. With half at 50, a bar of 25 fills x 25 to
    // 49, one of -25 fills 50 to 74, and 0 gives an empty rectangle.
    p.fillRect(
        QRect(QPoint(std::min(half - bar, half), 0), QPoint(std::max(half - bar, half) - 1, height() - 1)),
        ToQColor(UiColours.PlainGreenPair.background));
    // Drawn after the bar so that the centre mark stays on top of it.
    p.setPen(palette().color(QPalette::WindowText));
    p.drawLine(half, 0, half, height() - 1);
}
