// The wind rose of the expanded wind panel: circle, ticks, own-ship outline, wind arrow with speed barbs and
// the speed, unit and direction texts; and the own-ship outline that any canvas can draw.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

#include <array>

class QPainter;

// The 17 corners of the ship outline: length and beam in pixels, angle in radians clockwise (0 bow up),
// the hull centred 4 pixels above (cx, cy). The beam is cut to five thirds of the length.
std::array<QPoint, 17> ShipOutlinePoints(int cx, int cy, int length, double angle, int beam);

// Draws the outline with the painter's pen and brush; nothing without a painter.
void DrawShipOutlinePolygon(QPainter* painter, int cx, int cy, int length, double angle, int beam);

struct WindPictureInput {
    bool relative = false;
    bool knots = false;
    double relativeSpeed = 0.0; // m/s
    double relativeAngle = 0.0; // degrees from the bow
    double trueSpeed = 0.0;     // m/s
    double trueDirection = 0.0; // degrees
    double heading = 0.0;
    int colourScheme = 0;
    QColor buttonFace;
    QColor windowText;
    QColor arrow;
};

// The 164 x 164 picture.
QImage WindPicture(const WindPictureInput& in);

// Number of speed barbs for a wind speed in m/s: 5, 9.5 and 14.5 m/s add one each.
int WindBarbCount(double metresPerSecond);
