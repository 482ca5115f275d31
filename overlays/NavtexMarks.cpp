// Marks of the NAVTEX messages on the chart.
#include "overlays/NavtexMarks.h"

#include "overlays/OverlayPrimitives.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/NavtexStore.h"
#include "state/SystemColours.h"
#include "state/UiColours.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The first status byte marks a kept message, the second a read one: read, unkept messages are old.
bool Old(const navtexmsgtyp& m)
{
    return m.read && !m.kept;
}

bool Drawable(const navtexmsgtyp& m)
{
    // A latitude of exactly 0 stands for a message without a position.
    return m.position.lat != 0 && m.listed;
}

} // namespace

void DrawMsiBox(QPainter* canvas, int x, bool highlighted, TColor colour, int y, double screenPixelsPerMm)
{
    if (!canvas)
        return;
    const QColor c = ToQColor(colour);
    canvas->setPen(QPen(c, 2, Qt::SolidLine));
    canvas->setBrush(highlighted ? QBrush(ToQColor(clWindow)) : QBrush(Qt::NoBrush));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setBold(true);
    // At 4 pixels per millimetre this gives 12 points. The lower bound of 1 is needed because Qt
    // does not accept a point size of 0 or less.
    font.setPointSize(std::max(1, static_cast<int>(screenPixelsPerMm * 3.1)));
    canvas->setFont(font);
    // Measured for the canvas's own device, so that the box fits the text at that device's
    // resolution.
    const QFontMetrics metrics(font, canvas->device());
    const int cx = metrics.horizontalAdvance(QStringLiteral("MSI"));
    const int cy = metrics.height();
    const int left = x - cx / 2;
    const int top = y - cy / 2;
    // A QRect made from two points includes both corners, hence the -1. With a text 20 pixels wide
    // and x = 100 the box runs from 90 to 113, 24 pixels wide.
    canvas->drawRect(QRect(QPoint(left, top), QPoint(left + cx + 4 - 1, top + cy - 1)));
    canvas->setPen(c);
    canvas->drawText(QRect(left + 1, top, cx + 2, cy), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("MSI"));
    canvas->setBrush(Qt::NoBrush);
}

void DrawNavtexMark(QPainter* canvas, const OverlayContext& view, int row, bool highlighted, int dy, int dx)
{
    if (row < 0 || row >= kNavtexRingSize || !canvas)
        return;
    // Not const, because the screen points computed below are written back into the stored
    // message.
    navtexmsgtyp& m = DispatcherHandlers.NavtexStore.NavtexMessages[row];
    // This colour stays for a message neither kept nor read. Kept is tested before read, so a
    // message that is both gets the kept colour. The grey falls back to a fixed one while the
    // system colour is 0.
    TColor colour = UiColours.UserColours[6];
    if (m.kept)
        colour = UiColours.UserColours[2];
    else if (m.read)
        colour = SystemColours[kColorGrayText] ? SystemColours[kColorGrayText] : RgbColour(128, 128, 128);
    const TColor background = highlighted ? clWindow : clNone;
    // At most four characters are taken, fewer if a terminator comes first.
    const std::string label(m.code, strnlen(m.code, 4));
    auto drawAt = [&](const TPoint& p) {
        // A position outside the chart is not drawn, but its screen point is stored all the same.
        if (!view.InChartRect(p.x, p.y))
            return;
        DrawMsiBox(canvas, p.x, highlighted, colour, p.y, view.screenPixelsPerMm);
        DrawSmallLabel(*canvas, p.x - dx, p.y + dy, colour, label, background);
    };
    const TPoint main = view.Screen(m.position);
    m.screenPoint = {main.x, main.y};
    // The main position is marked only when there is no list of positions. With a list, just the
    // listed ones are marked and the main one merely has its screen point stored.
    if (m.positions.empty()) {
        m.screenPoints.clear();
        drawAt(main);
        return;
    }
    // Kept at the same length as the positions, so that one index serves both lists.
    m.screenPoints.resize(m.positions.size());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const TPoint p = view.Screen(m.positions[i]);
        m.screenPoints[i] = {p.x, p.y};
        drawAt(p);
    }
}

void DrawNavtexMarks(QPainter* canvas, const OverlayContext& view, int shownSlot)
{
    if (!canvas)
        return;
    // The boxes change the pen, brush and font; the caller gets its own back at the end.
    canvas->save();
    const int dx = static_cast<int>(view.screenPixelsPerMm * 2.4);
    const int dy = static_cast<int>(view.screenPixelsPerMm * 4);
    // Old messages first, so that the current and new ones lie above them.
    for (int step = 0; step < 2 * kNavtexRingSize; ++step) {
        const bool firstPass = step < kNavtexRingSize;
        // The ring is walked twice: step kNavtexRingSize + 3 is row 3 again, now for messages that
        // are not old. The shown slot is skipped in both passes and drawn after them.
        const int row = firstPass ? step : step - kNavtexRingSize;
        const navtexmsgtyp& m = DispatcherHandlers.NavtexStore.NavtexMessages[row];
        if (!Drawable(m) || Old(m) != firstPass || row == shownSlot)
            continue;
        DrawNavtexMark(canvas, view, row, false, dy, dx);
    }
    if (shownSlot >= 0 && shownSlot < kNavtexRingSize &&
        Drawable(DispatcherHandlers.NavtexStore.NavtexMessages[shownSlot]))
        DrawNavtexMark(canvas, view, shownSlot, true, dy, dx);
    canvas->restore();
}
