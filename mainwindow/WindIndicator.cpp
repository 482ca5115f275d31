// The wind rose of the expanded wind panel.
#include "mainwindow/WindIndicator.h"

#include "sensors/OwnShipReadouts.h"

#include <QFont>
#include <QPainter>

#include <cmath>

namespace {

// The picture is square and kCentre is half its side; the radii and text positions below are fixed
// pixels that fit this size only.
constexpr int kSize = 164;
constexpr int kCentre = 82;

// The point at radius r and screen angle theta (radians, clockwise from +x) around the centre.
QPoint P(double r, double theta)
{
    return {static_cast<int>(std::trunc(kCentre + r * std::cos(theta))),
            static_cast<int>(std::trunc(kCentre + r * std::sin(theta)))};
}

QFont RoseFont(int size)
{
    // A condensed display face; the nearest font the system has takes its place.
    QFont font(QStringLiteral("Haettenschweiler"));
    font.setStyleHint(QFont::SansSerif);
    font.setStretch(QFont::Condensed);
    font.setPointSize(size);
    return font;
}

void Text(QPainter& p, int x, int y, const std::string& latin1)
{
    // The rectangle is as large as the whole picture, so x and y only set the upper left corner of
    // the text and its width is not limited before the picture's edge.
    p.drawText(QRect(x, y, kSize, kSize), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(latin1.c_str()));
}

} // namespace

std::array<QPoint, 17> ShipOutlinePoints(int cx, int cy, int length, double angle, int beam)
{
    const double L = length;
    double W = beam;
    // The bow takes 0.6 of the beam in length, so a short hull gets a narrower beam. Length 20
    // with beam 38: 20 < 22.8, the beam becomes 33 and the bow needs 19.8 of the 20 pixels.
    if (L < 0.6 * W)
        W = std::trunc(L * 5.0 / 3.0);
    const double T = (cy - 4) - L / 2.0;
    const double B = (cy - 4) + L / 2.0;
    struct D {
        double x, y;
    };
    // Every construction point is cut to whole pixels before the curves and the rotation use it.
    // Cutting only at the end would shift some corners by a pixel.
    auto cut = [](D d) { return D{std::trunc(d.x), std::trunc(d.y)}; };
    D p[17];
    // Five fixed corners with the bow up: 0 and 10 are the shoulders, 5 the bow tip, 11 and 16 the
    // stern corners. The curves fill the indices between them, and the order runs once round the
    // hull, as drawPolygon needs.
    p[0] = cut({cx + W / 2.0, T + 0.6 * W});
    p[5] = cut({static_cast<double>(cx), T});
    p[10] = cut({cx - W / 2.0, T + 0.6 * W});
    p[11] = cut({cx - W / 2.0, B});
    p[16] = cut({cx + W / 2.0, B});
    const D c1 = cut({cx + 0.37 * W, cy - L / 2.0 + 0.17 * W});
    const D c2 = cut({cx - 0.37 * W, cy - L / 2.0 + 0.17 * W});
    const D c3 = cut({static_cast<double>(cx), cy + 0.55 * L});
    // Four inner points of a quadratic Bezier curve from a to z with control point c, written to
    // p[first] to p[first + 3]. t falls so that the points run from a towards z: at 0.8 the
    // weights are 0.64 for a, 0.32 for c and 0.04 for z.
    auto curve = [&](int first, D a, D z, D c) {
        const double ts[4] = {0.8, 0.6, 0.4, 0.2};
        for (int i = 0; i < 4; ++i) {
            const double t = ts[i];
            p[first + i] = cut({2.0 * c.x * t * (1.0 - t) + a.x * t * t + z.x * (1.0 - t) * (1.0 - t),
                                2.0 * c.y * t * (1.0 - t) + a.y * t * t + z.y * (1.0 - t) * (1.0 - t)});
        }
    };
    curve(1, p[0], p[5], c1);
    curve(6, p[5], p[10], c2);
    curve(12, p[11], p[16], c3);
    std::array<QPoint, 17> out;
    const double ca = std::cos(angle), sa = std::sin(angle);
    for (int i = 0; i < 17; ++i) {
        // Turns about (cx, cy), not about the hull's own middle 4 pixels higher. As y grows
        // downwards, a positive angle turns clockwise on the screen.
        const double x = p[i].x - cx, y = p[i].y - cy;
        out[i] = QPoint(static_cast<int>(std::trunc(x * ca - y * sa + cx)),
                        static_cast<int>(std::trunc(y * ca + x * sa + cy)));
    }
    return out;
}

void DrawShipOutlinePolygon(QPainter* painter, int cx, int cy, int length, double angle, int beam)
{
    if (painter == nullptr)
        return;
    const std::array<QPoint, 17> points = ShipOutlinePoints(cx, cy, length, angle, beam);
    painter->drawPolygon(points.data(), static_cast<int>(points.size()));
}

int WindBarbCount(double b)
{
    return (b >= 5.0 ? 1 : 0) + (b >= 9.5 ? 1 : 0) + (b >= 14.5 ? 1 : 0);
}

QImage WindPicture(const WindPictureInput& in)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(in.buttonFace);
    QPainter p(&image);
    p.setPen(QPen(in.windowText, 1));
    p.setBrush(in.buttonFace);

    // s stays in m/s whatever unit is shown: WindSpeedText gets the unit separately, and the barb
    // limits below are in m/s.
    const double s = in.relative ? in.relativeSpeed : in.trueSpeed;
    const double d = in.relative ? in.relativeAngle : in.trueDirection;
    p.setFont(RoseFont(18));
    Text(p, 2, 140, WindSpeedText(s, in.knots));
    Text(p, 130, 140, WindDirectionText(d));
    p.setFont(RoseFont(15));
    Text(p, 32, 144, in.knots ? "kn" : "m/s");

    // The rose covers what of the texts reaches into it.
    p.drawEllipse(QRect(QPoint(5, 5), QPoint(159, 159)));
    for (int k = 0; k < 12; ++k) {
        const double theta = 30.0 * k * M_PI / 180.0;
        p.drawLine(P(70, theta), P(77, theta));
    }

    QColor hull = in.buttonFace;
    // With any other scheme number the hull keeps the button face colour and only its outline
    // stands out.
    switch (in.colourScheme) {
    case 0:
        hull = QColor(160, 160, 160);
        break;
    case 1:
        hull = QColor(96, 96, 96);
        break;
    case 2:
        hull = QColor(64, 64, 64);
        break;
    default:
        break;
    }
    p.setPen(QPen(in.windowText, 2));
    p.setBrush(hull);
    // A relative wind angle counts from the bow, so there the hull points up. A true direction
    // needs the hull turned to the heading.
    DrawShipOutlinePolygon(&p, kCentre, kCentre, 130, in.relative ? 0.0 : in.heading * M_PI / 180.0, 38);

    // Wind angles count from the top of the picture, P counts from the right, hence the 90
    // degrees: a wind of 90 gives phi 0 and the shaft runs to the right.
    const double phi = (d - 90.0) * M_PI / 180.0;
    const QPoint centre(kCentre, kCentre);
    p.setPen(QPen(in.arrow, 4));
    p.drawLine(centre, P(69, phi));
    p.setPen(QPen(in.arrow, 3));
    // The arrow head sits at the centre, two short strokes about 45 degrees to either side of the
    // shaft, so the arrow points from the wind's side to the ship.
    p.drawLine(centre, P(8, phi + 0.785));
    p.drawLine(centre, P(8, phi - 0.785));
    const int barbs = WindBarbCount(s);
    // Each further barb starts 8 pixels closer to the centre, at 61, 53 and 45, and leans outwards
    // on the clockwise side of the shaft.
    if (barbs >= 1)
        p.drawLine(P(61, phi), P(70, phi + 0.2));
    if (barbs >= 2)
        p.drawLine(P(53, phi), P(63, phi + 0.235));
    if (barbs >= 3)
        p.drawLine(P(45, phi), P(56, phi + 0.27));
    return image;
}
