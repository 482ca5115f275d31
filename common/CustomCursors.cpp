// The program's own mouse cursors, drawn at start.
#include "common/CustomCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <optional>
#include <string_view>

namespace {

// Cursors exist only inside the application, so the table fills at start and empties at the end.
std::array<std::optional<QCursor>, kCursorSlots> ScreenCursors;

constexpr int kSize = 32;
// The hot spot is the middle of the picture, and the shapes below are placed around it.
constexpr int kHot = 16;

QPen Outline()
{
    return QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap);
}
QPen Stroke()
{
    return QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap);
}

// Draws the shape twice: a white halo, then black, so it shows on every chart colour.
template <typename Shape> QCursor Make(Shape shape)
{
    QPixmap pix(kSize, kSize);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // The order matters: the white pass drawn second would cover the black one.
    for (const QPen& pen : {Outline(), Stroke()}) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        shape(p);
    }
    return QCursor(pix, kHot, kHot);
}

// The four arms stop at 12 and 20, leaving the chart visible around the hot spot at 16. The circle
// of ECDIS and the square of ECS fill just this gap.
void Cross(QPainter& p)
{
    p.drawLine(kHot, 2, kHot, 12);
    p.drawLine(kHot, 20, kHot, 30);
    p.drawLine(2, kHot, 12, kHot);
    p.drawLine(20, kHot, 30, kHot);
}

// The arrow is drawn pointing up around the hot spot and then turned. With y running downwards a
// positive angle turns clockwise, so 90 points right, as a compass bearing does.
QCursor Arrow(double bearingDegrees)
{
    return Make([bearingDegrees](QPainter& p) {
        // Make runs the shape twice on one painter. Without save and restore the second pass would
        // be shifted and turned on top of the first.
        p.save();
        p.translate(kHot, kHot);
        p.rotate(bearingDegrees);
        p.drawLine(0, 12, 0, -12);
        p.drawLine(0, -12, -6, -5);
        p.drawLine(0, -12, 6, -5);
        p.restore();
    });
}

// Names are matched exactly; an unknown one gives the arrow cursor.
QCursor Named(std::string_view name)
{
    if (name == "DELETE")
        return Make([](QPainter& p) {
            p.drawLine(8, 8, 24, 24);
            p.drawLine(24, 8, 8, 24);
        });
    if (name == "CUT")
        return Make([](QPainter& p) {
            p.drawEllipse(QPointF(10, 24), 4, 4);
            p.drawEllipse(QPointF(22, 24), 4, 4);
            p.drawLine(12, 21, 22, 4);
            p.drawLine(20, 21, 10, 4);
        });
    if (name == "HOOK")
        return Make([](QPainter& p) {
            QPainterPath path;
            path.moveTo(16, 4);
            path.lineTo(16, 20);
            // The arc starts at angle 0 of its rectangle, the point (16, 20) where the line ended,
            // so the two join. The negative sweep runs clockwise through the bottom to (8, 20).
            path.arcTo(QRectF(8, 16, 8, 8), 0, -180);
            p.drawPath(path);
        });
    if (name == "ECDIS")
        return Make([](QPainter& p) {
            Cross(p);
            p.drawEllipse(QPointF(kHot, kHot), 4, 4);
        });
    if (name == "ECDISWAIT")
        return Make([](QPainter& p) {
            // The cross with a small hourglass at its lower right: two bars joined by crossing
            // diagonals.
            Cross(p);
            p.drawLine(22, 22, 30, 22);
            p.drawLine(22, 30, 30, 30);
            p.drawLine(22, 22, 30, 30);
            p.drawLine(30, 22, 22, 30);
        });
    if (name == "ECS")
        return Make([](QPainter& p) {
            Cross(p);
            p.drawRect(QRectF(12, 12, 8, 8));
        });
    if (name == "DELAREA")
        return Make([](QPainter& p) {
            p.drawRect(QRectF(6, 6, 20, 20));
            p.drawLine(10, 10, 22, 22);
            p.drawLine(22, 10, 10, 22);
        });
    return QCursor(Qt::ArrowCursor);
}

} // namespace

void LoadCustomCursors()
{
    // The numbers index the table directly and must stay below kCursorSlots. Slots 0 to 4 and 11
    // to 16 are not touched here, so they keep what SetCursorOfSlot put there and give the arrow
    // otherwise.
    static const struct {
        int slot;
        const char* name;
    } kOrder[] = {{5, "DELETE"},     {6, "CUT"},  {7, "HOOK"},   {9, "ECDIS"},
                  {10, "ECDISWAIT"}, {17, "ECS"}, {8, "DELAREA"}};
    for (const auto& c : kOrder)
        ScreenCursors[c.slot] = Named(c.name);
    // MOVEN .. MOVENW: north, then every 45 degrees clockwise.
    for (int i = 0; i < 8; ++i)
        ScreenCursors[18 + i] = Arrow(45.0 * i);
}

QCursor CursorOfSlot(int slot)
{
    // The range is tested first, as the table lookup itself does no check.
    if (slot >= 0 && slot < kCursorSlots && ScreenCursors[slot])
        return *ScreenCursors[slot];
    return QCursor(Qt::ArrowCursor);
}

bool SetCursorOfSlot(int slot, const QCursor& cursor)
{
    if (slot < 0 || slot >= kCursorSlots)
        return false;
    ScreenCursors[slot] = cursor;
    return true;
}

// Afterwards every slot gives the arrow until it is filled again.
void ClearCustomCursors()
{
    for (auto& cursor : ScreenCursors)
        cursor.reset();
}
