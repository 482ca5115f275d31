// North arrow and depth-unit label.
#include "overlays/StaticChartMarks.h"

#include "state/UiColours.h"
#include "common/Colours.h"
#include "overlays/OverlayPrimitives.h"
#include "overlays/PaletteColours.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <numbers>

// Paints the paper-chart north arrow at a fixed spot and the word "meter" near the bottom right
// corner. The arrow's corners are worked out first, turned against the chart's rotation; the same
// five-point outline is then filled twice, with one corner swapped in between. The label is
// measured with the canvas font before it is placed.
std::array<TPoint, 6> NorthArrowPoints(double rotation)
{
    // Screen y grows downwards, so 270 degrees points up: with rotation 0, P1 is (50, 82), P4 (50,
    // 18) and P5 (50, 8).
    static constexpr double kRadius[6] = {7, 32, 7, 7, 32, 42};
    static constexpr double kAngle[6] = {0, 90, 180, 0, 270, 270};
    std::array<TPoint, 6> p{};
    for (int i = 0; i < 6; ++i) {
        const double a = (kAngle[i] - rotation) * std::numbers::pi / 180.0;
        p[i] = {static_cast<int>(std::floor(std::cos(a) * kRadius[i] + 0.5)) + 50,
                static_cast<int>(std::floor(std::sin(a) * kRadius[i] + 0.5)) + 50};
    }
    return p;
}

void DrawNorthArrow(QPainter& canvas, double rotation)
{
    std::array<TPoint, 6> p = NorthArrowPoints(rotation);
    const auto half = [&](TColor fill) {
        QPolygon polygon;
        for (int i = 0; i < 5; ++i)
            polygon << QPoint(p[static_cast<std::size_t>(i)].x, p[static_cast<std::size_t>(i)].y);
        canvas.setBrush(ToQColor(fill));
        canvas.drawPolygon(polygon);
    };
    canvas.save();
    canvas.setPen(QPen(Qt::black, 1));
    half(UiColours.UserColours[2]);
    // The southern half must be filled before this, as its tip P1 is overwritten.
    p[1] = p[4];
    half(UiColours.UserColours[1]);
    canvas.setBrush(Qt::NoBrush);
    QFont font = canvas.font();
    font.setBold(true);
    canvas.setFont(font);
    canvas.setPen(ToQColor(DrawingColours.NINFO));
    // drawText places the baseline, so the ascent is added to a position meant as the top of the
    // text.
    canvas.drawText(p[5].x - 5, p[5].y - 9 + QFontMetrics(font).ascent(), QStringLiteral("N"));
    canvas.restore();
}

void DrawDepthUnitLabel(QPainter& canvas, const OverlayContext& view, int right, int bottom)
{
    const QString text = QStringLiteral("meter");
    const QFontMetrics metrics(canvas.font());
    const int x = right - metrics.horizontalAdvance(text) - 11;
    const int y = bottom - metrics.height() - 6;
    const QColor face = QGuiApplication::palette().color(QPalette::Button);
    DrawTextLabel(canvas, view, x, y, UiColours.UserColours[6], text.toStdString(),
                  RgbColour(face.red(), face.green(), face.blue()));
}
