// The weather request area on the main chart: the chart's visible area handed to the weather window every
// main cycle, the marking of a rectangle limited to the model's area, and the drawing of the request
// rectangle and the model's coverage.
#include "mainwindow/Form1.h"
#include "chartengine/MapView.h"
#include "overlays/StaticOverlays.h"
#include "platform/geodesy/GeoTypes.h"
#include "platform/geodesy/cmgbase.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "windows/weather/WeatherDlg2.h"

#include <QPainter>
#include <QPolygon>

#include <cmath>

namespace {

double MarkingLimit = 0; // square degrees; 0 leaves the marking free

// The rectangle's outline in screen points, its edges followed in small steps so they bend with the chart.
QPolygon Outline(const WeatherArea& a)
{
    QPolygon outline;
    double width = a.east - a.west;
    if (width < 0)
        width += 360;
    constexpr int kSteps = 16;
    const auto add = [&outline](double lon, double lat) {
        GeoPoint g{deg2nrm(lon > 180 ? lon - 360 : lon), deg2nrm(lat)};
        TPoint p{};
        if (g_map && g_map->GeoToPoint(&g, &p))
            outline << QPoint(p.x, p.y);
    };
    for (int i = 0; i <= kSteps; ++i)
        add(a.west + width * i / kSteps, a.north);
    for (int i = 0; i <= kSteps; ++i)
        add(a.east < a.west ? a.east + 360 : a.east, a.north - (a.north - a.south) * i / kSteps);
    for (int i = kSteps; i >= 0; --i)
        add(a.west + width * i / kSteps, a.south);
    for (int i = kSteps; i >= 0; --i)
        add(a.west, a.north - (a.north - a.south) * i / kSteps);
    return outline;
}

void PaintWeatherAreas(QPainter& canvas, const TWeatherDlg2* window)
{
    if (!window || !g_map || !window->isVisible())
        return;
    canvas.save();
    canvas.setBrush(Qt::NoBrush);
    if (window->ShowModelCoverage) {
        canvas.setPen(QPen(QColor(0, 128, 255), 2, Qt::DashLine));
        canvas.drawPolygon(Outline(window->ModelCoverage));
    }
    if (window->ShowWeatherArea && !window->WeatherAreaShown.IsNone()) {
        canvas.setPen(QPen(QColor(255, 0, 255), 2));
        canvas.drawPolygon(Outline(window->WeatherAreaShown));
    }
    canvas.restore();
}

} // namespace

void TForm1::CreateWeatherRequestArea()
{
    staticOverlaySteps.weatherAreas = [this](QPainter& canvas) { PaintWeatherAreas(canvas, WeatherWindow); };
    if (!WeatherWindow)
        return;
    WeatherWindow->startAreaMarking = [this](double maxArea) {
        MarkingLimit = maxArea;
        const WeatherArea& c = WeatherWindow->ModelCoverage;
        // A world-wide coverage wraps to nothing in engine units: it permits the whole chart.
        cursorModes.WeatherPermittedArea =
            c.east - c.west >= 360.0 || c.north - c.south >= 180.0
                ? GeoRect{}
                : GeoRect{deg2nrm(c.west), deg2nrm(c.south), deg2nrm(c.east), deg2nrm(c.north)};
        cursorModes.EnteredPointCount = 0;
        cursorModes.AreaSelectActive = true;
        cursorModes.WeatherAreaSelect = true;
    };
    WeatherWindow->stopAreaMarking = [] {
        cursorModes.AreaSelectActive = false;
        cursorModes.WeatherAreaSelect = false;
        cursorModes.EnteredPointCount = 0;
    };
    // The second corner is held so that the rectangle stays within the model's area limit.
    cursorRows.CursorServiceHooks.weatherAreaCorner = [](int& lon, int& lat) {
        const double dLon = nrm2deg(static_cast<std::int32_t>(
            static_cast<std::uint32_t>(lon) - static_cast<std::uint32_t>(cursorModes.StartGeo.lon)));
        const double dLat = nrm2deg(lat) - nrm2deg(cursorModes.StartGeo.lat);
        const double area = std::fabs(dLon * dLat);
        if (MarkingLimit <= 0 || area <= MarkingLimit)
            return;
        const double k = std::sqrt(MarkingLimit / area);
        lon = deg2nrm(nrm2deg(cursorModes.StartGeo.lon) + dLon * k);
        lat = deg2nrm(nrm2deg(cursorModes.StartGeo.lat) + dLat * k);
    };
    cursorRows.CursorServiceHooks.weatherRequestArea = [this](int west, int south, int east, int north) {
        if (!WeatherWindow)
            return;
        WeatherWindow->SetRequestArea({nrm2deg(west), nrm2deg(south), nrm2deg(east), nrm2deg(north)});
        WeatherWindow->EndAreaSelection(true);
    };
    cursorRows.CursorServiceHooks.weatherRequestAreaDragged = [this](int west, int south, int east, int north) {
        if (WeatherWindow)
            WeatherWindow->SetRequestArea({nrm2deg(west), nrm2deg(south), nrm2deg(east), nrm2deg(north)});
    };
}

void TForm1::WeatherRequestAreaCycle()
{
    if (!WeatherWindow || !WeatherWindow->RequestSetupShown())
        return;
    double n = 0, s = 0, w = 0, e = 0, scale = 0;
    if (WeatherWindow->chartArea && WeatherWindow->chartArea(n, s, w, e, scale))
        WeatherWindow->UseScreenAreaForRequest({w, s, e, n});
}
