#include "overlays/WeatherCursorReadout.h"

#include "app/Form1.h"
#include "common/ScreenRedraw.h"
#include "state/ChartCursor.h"
#include "overlays/ChartComposition.h"
#include "overlays/OverlayPrimitives.h"
#include "platform/geodesy/cmgbase.h"
#include "weather/WeatherDlg2.h"
#include "weather/WeatherManager2.h"

#include <QComboBox>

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
    if (entries.size() == 1 && entries.front().paramClass == kCycloneClass)
        return entries.front().text;
    if (mode == kModeCyclones || routeTime || !dataLoaded)
        return {};
    QStringList lines;
    for (const TWValue& v : entries) {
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
    const TRect covered{cursor.x - 30, cursor.y - 30, cursor.x + w + 30, cursor.y + h + 30};
    AddToInvalidRect(covered);
    return covered;
}

void DrawWeatherAtCursor(QPainter& canvas)
{
    const TWeatherDlg2* window = Form1 ? Form1->WeatherWindow : nullptr;
    const WeatherManager2* m = WeatherManager;
    if (!window || !m || !m->IsOverlayVisible() || MainChartComposition().panDragActive)
        return;
    const int mode = window->cmbCursorInfo ? window->cmbCursorInfo->currentIndex() : 0;
    if (mode < 1)
        return;
    try {
        std::vector<TWValue> entries;
        if (FAILED(m->GetCycloneInfo(nrm2deg(CursorPosition.lat), nrm2deg(CursorPosition.lon), &entries)))
            return;
        const bool routeTime = window->pnlRouteTime && window->pnlRouteTime->isVisible();
        DrawWeatherReadout(canvas, CursorPoint, WeatherReadoutText(entries, mode, routeTime, m->IsDataLoaded()));
    } catch (...) {
        // A read-out that fails shows nothing; the refresh goes on.
    }
}
