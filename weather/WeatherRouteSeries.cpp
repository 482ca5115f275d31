// Weather values along a route and at one place over time, and the values of the graph rows at a position.
#include "weather/WeatherManager2.h"

#include "platform/geodesy/GeoTypes.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/WpDlg.h"

#include <algorithm>
#include <cmath>

// A layer whose class ends in the default adds no series. Classes 4 and 5 share metrics 14 and 15,
// so a series is identified by class and metric together.
std::vector<std::int32_t> QueriedMetrics(std::int32_t c)
{
    switch (c) {
    case 1: return {5};
    case 3: case 11: case 13: return {11};
    case 4: case 5: return {14, 15};
    case 6: return {18};
    case 7: return {21};
    case 8: case 10: return {24, 25, 28};
    case 12: return {32};
    case 14: return {35};
    default: return {};
    }
}

namespace {

// Metrics holding an angle in degrees, which can be turned relative to the course; the others must
// not be.
bool IsDirection(std::int32_t metric)
{
    return metric == 14 || metric == 24;
}

} // namespace

// A missing field and a NaN from the grid both become NO_VALUE, so callers need a single equality
// test.
double WeatherManager2::PointValue(std::int32_t c, std::int32_t metric, double time, double latDeg,
                                   double lonDeg) const
{
    const auto data = Data();
    const WeatherGrid* g = FieldAt(data->grids, c, metric, time);
    const double v = g ? g->ValueAt(latDeg, lonDeg) : std::nan("");
    return std::isnan(v) ? NO_VALUE : v;
}

HRESULT WeatherManager2::GetRouteTimeSeries(const std::vector<TWRoutePoint>* points,
                                            std::vector<TWAttribute>* attributes,
                                            std::vector<std::vector<s_TimeSeriesPoint>>* series,
                                            bool relativeDirections) const
{
    if (!IsDataLoaded())
        return E_ABORT;
    if (!points || !attributes || !series || points->empty())
        return E_INVALIDARG;
    // The outputs are emptied only once the arguments have passed; a later failure can leave them
    // empty or partly filled.
    attributes->clear();
    series->clear();
    const int layers = GetLayerCount();
    if (layers == 0)
        return E_ABORT;
    for (int i = 0; i < layers; ++i) {
        std::int32_t c = 0;
        if (const HRESULT hr = GetLayerParam(i, &c); FAILED(hr))
            return hr;
        for (std::int32_t metric : QueriedMetrics(c))
            attributes->push_back({c, metric, {}});
    }
    if (attributes->empty())
        return E_ABORT;
    // Series k belongs to attribute k, and each series gets one point per route point, those
    // without a value included, so the same index means the same place in all of them.
    series->resize(attributes->size());
    for (std::size_t k = 0; k < attributes->size(); ++k) {
        const TWAttribute& a = (*attributes)[k];
        std::vector<s_TimeSeriesPoint>& out = (*series)[k];
        out.reserve(points->size());
        for (const TWRoutePoint& p : *points) {
            double v = PointValue(a.type, a.metric, p.time, nrm2deg(p.lat), nrm2deg(p.lon));
            // NO_VALUE must be kept out of the wrapping below: at that size subtracting 360
            // changes nothing and the loop would not end.
            if (v != NO_VALUE && relativeDirections && IsDirection(a.metric)) {
                // Brings the difference into 0 up to but not including 360: direction 10 on course
                // 350 gives -340, then 20.
                v -= p.course;
                while (v < 0)
                    v += 360.0;
                while (v >= 360.0)
                    v -= 360.0;
            }
            out.push_back({p.time, v});
        }
    }
    return S_OK;
}

HRESULT WeatherManager2::GetPlaceTimeSeries(double latDeg, double lonDeg, std::vector<TWAttribute>* attributes,
                                            std::vector<std::vector<s_TimeSeriesPoint>>* series) const
{
    if (!IsDataLoaded())
        return E_ABORT;
    if (!attributes || !series || !std::isfinite(latDeg) || !std::isfinite(lonDeg))
        return E_INVALIDARG;
    // Treats the place as a route that stands still, one point per forecast time step. The
    // longitude goes in before the latitude, and the zero course has no effect because directions
    // are asked for as true ones.
    std::vector<TWRoutePoint> place;
    for (double t : GetTimeSteps())
        place.push_back({t, deg2nrm(lonDeg), deg2nrm(latDeg), 0.0, 0.0, 0});
    if (place.empty())
        return E_ABORT;
    const HRESULT hr = GetRouteTimeSeries(&place, attributes, series, false);
    // Alarms are an extra: if their analysis fails, the series found so far are still returned
    // with success. They are appended afterwards because GetRouteTimeSeries clears both vectors.
    if (SUCCEEDED(hr) && SUCCEEDED(AnalyzeRouteAlarms(&place)))
        AppendAlarmSeries(place, attributes, series);
    return hr;
}

HRESULT WeatherManager2::GetParamValuesAtPosition(const GeoPoint* position, std::vector<TWGraphParam>* rows) const
{
    if (!IsDataLoaded() || GetLayerCount() == 0)
        return E_ABORT;
    if (!position || !rows || rows->empty())
        return E_INVALIDARG;
    const double lat = nrm2deg(position->lat), lon = nrm2deg(position->lon), time = GetDisplayTime();
    // Stays false when the rows are all options without attributes, and the call then ends in
    // E_ABORT.
    bool any = false;
    std::vector<std::int32_t> seen;
    for (TWGraphParam& row : *rows) {
        if (row.attrCount == 0)
            continue;
        any = true;
        // A second row of a class already answered gets nothing.
        if (std::find(seen.begin(), seen.end(), row.attr1.type) != seen.end())
            continue;
        seen.push_back(row.attr1.type);
        // Class 15 is the alarm state, worked out for the position and time instead of being read
        // from a grid.
        if (row.attr1.type == 15) {
            row.value1 = AlarmStateAt(lat, lon, time);
            continue;
        }
        const TWAttribute* attrs[3] = {&row.attr1, &row.attr2, &row.attr3};
        double* values[3] = {&row.value1, &row.value2, &row.value3};
        for (int k = 0; k < row.attrCount && k < 3; ++k) {
            double v = PointValue(attrs[k]->type, attrs[k]->metric, time, lat, lon);
            // The first value alone is turned into the display unit, the second and third stay as
            // stored. NO_VALUE is passed over so that it can still be recognised by equality.
            if (k == 0 && v != NO_VALUE)
                ConvertToDisplayUnit(row.attr1.type, &v);
            *values[k] = v;
        }
    }
    return any ? S_OK : E_ABORT;
}
