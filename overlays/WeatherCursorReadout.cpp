/*
 * Builds and draws the small text box that tells the weather under the chart cursor.
 * DrawWeatherAtCursor checks the overlay and the mode, fetches the entries at the cursor, has
 * WeatherReadoutText turn them into text and passes that to DrawWeatherReadout. An empty text ends
 * the chain without drawing, so the rules on what to show stay in the text function.
 */
#include "overlays/WeatherCursorReadout.h"

#include "common/ScreenRedraw.h"
#include "state/ChartCursor.h"
#include "overlays/ChartComposition.h"
#include "overlays/OverlayPrimitives.h"
#include "platform/geodesy/cmgbase.h"
#include "weather/WeatherCursorInfo.h"
#include "weather/WeatherManager2.h"

namespace {

constexpr int kCycloneClass = 17;
constexpr int kModeCyclones = 1;
constexpr int kModeAll = 3;
constexpr int kModeDetailed = 4;

} // namespace

QString WeatherReadoutText(const std::vector<TWValue>& entries, int mode, bool routeTime, bool dataLoaded)
{
    if (mode < 1 || entries.empty())
        return {};
    // This test must stay ahead of the next one, which would otherwise drop the cyclone in mode 1,
    // in the route-time setting or without loaded data.
    if (entries.size() == 1 && entries.front().paramClass == kCycloneClass)
        return entries.front().text;
    if (mode == kModeCyclones || routeTime || !dataLoaded)
        return {};
    QStringList lines;
    for (const TWValue& v : entries) {
        // Mode 1 has already returned, so this filter works in mode 2 alone.
        if (mode < kModeAll && !v.active)
            continue;
        // The detailed mode prefers an entry's longer text where it has one.
        const QString& value = mode == kModeDetailed && !v.text.isEmpty() ? v.text : v.valueText;
        lines << (value.isEmpty() ? v.shortName + QLatin1Char(':') : v.shortName + QStringLiteral(": ") + value);
    }
    return lines.join(QLatin1Char('\n'));
}

TRect DrawWeatherReadout(QPainter& canvas, TPoint cursor, const QString& text)
{
    if (text.isEmpty())
        return {};
    canvas.save();
    const TRect box = DrawTextBox(canvas, cursor.x + 10, cursor.y - 6, text.toLatin1().toStdString(), clWindow);
    canvas.restore();
    const int w = box.right - box.left, h = box.bottom - box.top;
    if (w <= 0)
        return {};
    // The rectangle reaches 30 pixels past the cursor and the box size: cursor (200, 100) with an
    // 80 by 40 box gives 170, 70 to 310, 170.
    const TRect covered{cursor.x - 30, cursor.y - 30, cursor.x + w + 30, cursor.y + h + 30};
    AddToInvalidRect(covered);
    return covered;
}

void DrawWeatherAtCursor(QPainter& canvas)
{
    const WeatherCursorInfo& choice = WeatherCursorInfoChoice();
    const WeatherManager2* m = WeatherManager;
    if (!m || !m->IsOverlayVisible() || MainChartComposition().panDragActive)
        return;
    const int mode = choice.mode;
    if (mode < 1)
        return;
    try {
        std::vector<TWValue> entries;
        if (FAILED(m->GetCycloneInfo(nrm2deg(RouteCommand.CursorPosition.lat),
                                     nrm2deg(RouteCommand.CursorPosition.lon), &entries)))
            return;
        DrawWeatherReadout(canvas, chartCursor.CursorPoint,
                           WeatherReadoutText(entries, mode, choice.routeTimeShown, m->IsDataLoaded()));
    } catch (...) {
        // A read-out that fails shows nothing; the refresh goes on.
    }
}
