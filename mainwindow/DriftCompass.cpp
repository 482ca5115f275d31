// The dual compass of the expanded drift panel.
#include "mainwindow/DriftCompass.h"

#include "sensors/OwnShipReadouts.h"

#include <QPainter>

#include <cmath>

TDriftCompass::TDriftCompass(QWidget* parent) : QWidget(parent) {}

void TDriftCompass::SetValues(double centreValue, double pointer1, double pointer2)
{
    // Unchanged values cause no repaint, so the caller may set them as often as it likes.
    if (centreValue == centre && pointer1 == first && pointer2 == second)
        return;
    centre = centreValue;
    first = pointer1;
    second = pointer2;
    update();
}

void TDriftCompass::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves two pixels around the rose, so the rim is not cut off at the widget's edge.
    const int side = std::min(width(), height()) - 4;
    const QPointF c(width() / 2.0, height() / 2.0);
    const double r = side / 2.0;
    p.setPen(QPen(Pointer1Color, 1));
    p.setBrush(InnerColor);
    p.drawEllipse(c, r, r);
    for (int k = 0; k < 36; ++k) {
        // Angles run clockwise from the top: sine goes to x and minus cosine to y, as y grows
        // downwards. k = 9 is 90 degrees, at the right.
        const double a = k * 10.0 * M_PI / 180.0;
        // Ticks at 0, 90, 180 and 270 degrees are 10 pixels long, the others 5; needles stop 12
        // pixels short of the rim to clear them.
        const double inner = k % 9 == 0 ? r - 10 : r - 5;
        p.drawLine(QPointF(c.x() + inner * std::sin(a), c.y() - inner * std::cos(a)),
                   QPointF(c.x() + r * std::sin(a), c.y() - r * std::cos(a)));
    }
    auto needle = [&](double degrees, const QColor& colour, double from) {
        const double a = degrees * M_PI / 180.0;
        p.setPen(QPen(colour, 3));
        p.drawLine(QPointF(c.x() + from * std::sin(a), c.y() - from * std::cos(a)),
                   QPointF(c.x() + (r - 12) * std::sin(a), c.y() - (r - 12) * std::cos(a)));
    };
    // Starting at 0.35 of the radius keeps the needles off the centre text, whose box reaches 0.33
    // to each side.
    needle(first, Pointer1Color, r * 0.35);
    needle(second, Pointer2Color, r * 0.35);
    p.setPen(Pointer1Color);
    QFont f = font();
    f.setPointSize(12);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(c.x() - r * 0.33, c.y() - r * 0.2, r * 0.66, r * 0.4), Qt::AlignCenter,
               QString::fromLatin1(DriftSpeedText(centre).c_str()));
}
