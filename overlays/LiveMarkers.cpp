// Waypoint note and information label under the cursor.
#include "overlays/LiveMarkers.h"

#include "common/Colours.h"
#include "common/ScreenRedraw.h"
#include "overlays/PaletteColours.h"
#include "overlays/RouteDrawing.h"
#include "overlays/RouteLayer.h"
#include "state/UiColours.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

std::string WaypointNoteText(const std::string& notes)
{
    constexpr std::size_t kMaxNote = 80;
    std::string text = notes.substr(0, kMaxNote);
    // A line feed from the third character on ends the note before the character ahead of it (the carriage
    // return of the break).
    for (std::size_t i = 2; i < text.size(); ++i)
        if (text[i] == '\n') {
            text.resize(i - 1);
            break;
        }
    return text;
}

void DrawWaypointNote(QPainter& canvas, const OverlayContext& view, const R_typ& route, bool primary, int k,
                      TPoint pan)
{
    if (k < 0 || k >= route.count || k >= static_cast<int>(std::size(route.wp)))
        return;
    const WP_typ& wp = route.wp[static_cast<std::size_t>(k)];
    const TPoint at{wp.screenPos[0] + pan.x, wp.screenPos[1] + pan.y};
    // The sight lines of the turn into the hovered waypoint say where to put the wheel over.
    if (!(k >= 1 &&
          DrawWheelOverSightLines(canvas, view, route, CurrentRouteDrawInputs(primary), k, pan.y, pan.x)))
        AddToInvalidRect({at.x - 20, at.y - 16, at.x + 200, at.y + 30});
    const std::string text = WaypointNoteText(wp.notes);
    if (!text.empty())
        DrawTextLabel(canvas, view, at.x + 8, at.y, UiColours.UserColours[6], text, clWindow);
}

void DrawHoveredInfoLabel(QPainter& canvas, const OverlayContext& view, const std::vector<infolabeltyp>& labels,
                          int j, TPoint pan)
{
    if (j < 0 || j >= static_cast<int>(labels.size()))
        return;
    const infolabeltyp& label = labels[static_cast<std::size_t>(j)];
    canvas.save();
    QFont font(QStringLiteral("Arial Narrow"));
    const float factor = std::isfinite(view.displayFactor) && view.displayFactor > 0 && view.displayFactor < 100
                             ? view.displayFactor
                             : 1.f;
    font.setPointSize(std::max(1, static_cast<int>(factor * 15)));
    font.setBold(true);
    const QFontMetrics metrics(font);
    const QString text = QString::fromStdString(label.text);
    const int cx = metrics.horizontalAdvance(text) / 2, cy = metrics.height() / 2;
    const int x = label.x + pan.x, y = label.y + pan.y;
    DrawTextLabel(canvas, view, x - cx - 2, y - cy, DrawingColours.NINFO, label.text, clWindow);
    AddToInvalidRect({x - cx - 7, y - cy - 5, x + cx + 3, y + cy + 5});
    canvas.restore();
}
