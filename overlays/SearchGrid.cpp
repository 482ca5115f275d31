// The search area's grid, laid out in screen units from its origin.
#include "overlays/SearchGrid.h"

#include "common/ScreenRedraw.h"
#include "overlays/PaletteColours.h"
#include "platform/geodesy/cmgbase.h"

#include <QPen>

#include <cmath>

namespace {

constexpr int kCellsAlong = 16;
constexpr int kCellsAcross = 11;

int Trunc(double v)
{
    return static_cast<int>(v);
}

} // namespace

void DrawSearchGrid(QPainter& canvas, const OverlayContext& view, const SearchArea& area)
{
    const double cell = area.cellTenths * 0.1;
    const double th = deg2rad(area.orientation);
    // One cell across to port is (-ux, -uy) on the screen, and one cell along is (uy, -ux). At
    // orientation 0, uy is 0, so port is straight left and along is straight up.
    const double ux = std::cos(th) * cell * view.pixelsPerNm;
    const double uy = std::sin(th) * cell * view.pixelsPerNm;
    GeoPoint far = area.origin;
    // The far end is computed as a position and then projected, so the long lines follow the
    // chart, while the offsets across are plain pixels.
    DirPosComputation(&area.origin, &far, th, kCellsAlong * cell, 0);
    const TPoint o = view.Screen(area.origin);
    const TPoint f = view.Screen(far);
    const double vy = (f.y - o.y) / static_cast<double>(kCellsAlong);
    canvas.save();
    const QColor colour = ToQColor(DrawingColours.NINFO);
    canvas.setPen(QPen(colour, 2));
    for (int i = 0; i <= kCellsAcross; ++i) {
        const int dx = Trunc(i * ux), dy = Trunc(i * uy);
        canvas.drawLine(o.x - dx, o.y - dy, f.x - dx, f.y - dy);
    }
    // The port corner of the starting edge; the cross lines below are copies of the edge from o to
    // g, moved along the grid.
    const TPoint g{Trunc(o.x - kCellsAcross * ux), Trunc(o.y - kCellsAcross * uy)};
    const double vx = (g.x - o.x) / static_cast<double>(kCellsAcross);
    for (int i = 0; i <= kCellsAlong; ++i) {
        const int dx = Trunc(i * uy), dy = Trunc(i * ux);
        canvas.drawLine(o.x + dx, o.y - dy, g.x + dx, g.y - dy);
    }
    // Texts are placed by their top left corner.
    const int ascent = canvas.fontMetrics().ascent();
    // The half indices put each number at its cell's centre, and 10 pixels are taken off both ways
    // to allow for the text's size. Cell i = 0, j = 0 is 1, and i = 1, j = 0 is 12.
    int number = 0;
    for (int i = 0; i < kCellsAlong; ++i)
        for (int j = 0; j < kCellsAcross; ++j)
            canvas.drawText(o.x + Trunc((j + 0.5) * vx + (i + 0.5) * uy) - 10,
                            o.y + Trunc((i + 0.5) * vy - (j + 0.5) * uy) - 10 + ascent,
                            QString::number(++number));
    canvas.restore();
}
