// Weather along a route and at a position from the shared forecast: the attributes in layer order, one
// point per route point, directions relative to the course, the rows of the parameter grid; and the
// chart view's display parameters of symbols and units.
#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/GeoTypes.h"
#include "platform/geodesy/cmgbase.h"
#include "routes/WpDlg.h"
#include "weather/WeatherManager2.h"

#include <gtest/gtest.h>

namespace {

// Takes degrees with latitude first, while the point record wants longitude first and both in the
// units of deg2nrm.
TWRoutePoint At(double time, double lat, double lon, double course)
{
    return {time, deg2nrm(lon), deg2nrm(lat), 10.0, course, 0};
}

TEST(WeatherSeries, RouteSeriesFollowTheLayersAndTheCourse)
{
    CORVI_REQUIRE_SHARED(file, "grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2");
    testsupport::TempProgramFolder folder;
    WeatherManager2 m;
    ASSERT_EQ(m.Init(nullptr), S_OK);
    std::vector<TWAttribute> attributes;
    std::vector<std::vector<s_TimeSeriesPoint>> series;
    const double t = 40558.5; // 2011-01-15 12:00
    // The courses are chosen around the wrap: taking 350 off a small direction gives a negative
    // number that has to be brought back into range.
    std::vector<TWRoutePoint> route = {At(t, 58.0, 10.0, 350.0), At(t + 0.1, 50.0, -20.0, 10.0),
                                       At(t + 0.2, -40.0, 100.0, 180.0)};
    EXPECT_EQ(m.GetRouteTimeSeries(&route, &attributes, &series, false), E_ABORT) << "nothing loaded";
    ASSERT_EQ(m.LoadForecastFile(file), S_OK);
    // An empty route and a missing output are refused as bad arguments even though a forecast is
    // loaded by now.
    const std::vector<TWRoutePoint> none;
    EXPECT_EQ(m.GetRouteTimeSeries(&none, &attributes, &series, false), E_INVALIDARG);
    EXPECT_EQ(m.GetRouteTimeSeries(&route, nullptr, &series, false), E_INVALIDARG);

    ASSERT_EQ(m.GetRouteTimeSeries(&route, &attributes, &series, false), S_OK);
    ASSERT_EQ(series.size(), attributes.size());
    // Every metric of every layer, in layer order, one point per route point at its time.
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < m.GetLayerCount(); ++i) {
        std::int32_t c = 0;
        ASSERT_EQ(m.GetLayerParam(i, &c), S_OK);
        for (std::int32_t metric : QueriedMetrics(c))
            expected.emplace_back(c, metric);
    }
    ASSERT_EQ(attributes.size(), expected.size());
    // Starts one past the end as the mark for not found; the check after the loop relies on that
    // before the index is used.
    std::size_t wind = attributes.size();
    for (std::size_t k = 0; k < attributes.size(); ++k) {
        EXPECT_EQ(std::make_pair(int(attributes[k].type), int(attributes[k].metric)), expected[k]) << k;
        ASSERT_EQ(series[k].size(), route.size());
        for (std::size_t i = 0; i < route.size(); ++i) {
            EXPECT_EQ(series[k][i].time, route[i].time);
            // Exact equality is meant: the series must hold the very number PointValue gives. The
            // position is converted back from the stored point, so both sides work from the same
            // rounded coordinates.
            EXPECT_EQ(series[k][i].value, m.PointValue(attributes[k].type, attributes[k].metric, route[i].time,
                                                       nrm2deg(route[i].lat), nrm2deg(route[i].lon)));
        }
        if (attributes[k].type == 4 && attributes[k].metric == 14)
            wind = k;
    }
    ASSERT_LT(wind, attributes.size()) << "the file holds wind";
    EXPECT_EQ(attributes[wind + 1].metric, 15) << "direction, then speed";

    // Relative directions: the course taken off and brought into 0..360; speeds unchanged.
    std::vector<std::vector<s_TimeSeriesPoint>> relative;
    ASSERT_EQ(m.GetRouteTimeSeries(&route, &attributes, &relative, true), S_OK);
    for (std::size_t i = 0; i < route.size(); ++i) {
        // One addition of 360 is enough for a direction and a course both within 0..360. A
        // direction of 5 on course 350 gives -345, which becomes 15.
        double v = series[wind][i].value - route[i].course;
        v = v < 0 ? v + 360.0 : v;
        EXPECT_NEAR(relative[wind][i].value, v, 1e-9) << i;
        EXPECT_GE(relative[wind][i].value, 0.0);
        EXPECT_LT(relative[wind][i].value, 360.0);
        // The speed stands directly after the direction in the attribute list and must not be
        // touched by the course.
        EXPECT_EQ(relative[wind + 1][i].value, series[wind + 1][i].value);
    }
}

// A row names up to two values by class and metric: the first goes to value1, the second to
// value2. The wind row therefore receives its speed in value1 and its direction in value2. The 7s
// and 9s preset in the other two rows show whether the call wrote there.
TEST(WeatherSeries, GridRowsGetTheValuesAtAPosition)
{
    CORVI_REQUIRE_SHARED(file, "grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2");
    testsupport::TempProgramFolder folder;
    WeatherManager2 m;
    ASSERT_EQ(m.Init(nullptr), S_OK);
    ASSERT_EQ(m.LoadForecastFile(file), S_OK);
    m.SetParamUnits(4, 0x20); // knots
    std::vector<TWGraphParam> rows(4);
    rows[0] = {{1, 5, {}}, {}, {}, "Pressure", "hPa", 1, true, 0, 0, 0};
    rows[1] = {{4, 15, {}}, {4, 14, {}}, {}, "Wind", "kn", 2, true, 0, 0, 0};
    rows[2] = {{}, {}, {}, "(Rel.Dir)", "", 0, false, 7, 7, 7};
    rows[3] = {{1, 5, {}}, {}, {}, "Pressure again", "hPa", 1, true, 9, 9, 9};
    // Longitude first here, but PointValue below takes latitude first.
    const GeoPoint at{deg2nrm(5.1), deg2nrm(60.3)};
    ASSERT_EQ(m.GetParamValuesAtPosition(&at, &rows), S_OK);
    const double t = m.GetDisplayTime();
    // The forecast holds pascals and the row shows hectopascals, hence the division by 100. Wind
    // comes in metres per second and is multiplied by 1.94254 for knots.
    EXPECT_NEAR(rows[0].value1, m.PointValue(1, 5, t, 60.3, 5.1) / 100.0, 1e-9);
    EXPECT_NEAR(rows[1].value1, m.PointValue(4, 15, t, 60.3, 5.1) * 1.94254, 1e-3);
    EXPECT_EQ(rows[1].value2, m.PointValue(4, 14, t, 60.3, 5.1)) << "directions unconverted";
    EXPECT_EQ(rows[2].value1, 7) << "an option row keeps its values";
    EXPECT_EQ(rows[3].value1, 9) << "a second row of a class gets nothing";
    // "Wind in knots" is for the chart's arrows: the grid keeps the Units page's unit (here m/s).
    m.SetParamUnits(4, 0x80);
    m.SetWindInKnots(true);
    // The same rows are filled again, so the value in knots from the first call must be
    // overwritten.
    ASSERT_EQ(m.GetParamValuesAtPosition(&at, &rows), S_OK);
    EXPECT_NEAR(rows[1].value1, m.PointValue(4, 15, t, 60.3, 5.1), 1e-9);
    EXPECT_EQ(m.GetParamValuesAtPosition(nullptr, &rows), E_INVALIDARG);
    // A grid in which no row names a parameter is an error of its own, not an empty success.
    std::vector<TWGraphParam> options(1);
    EXPECT_EQ(m.GetParamValuesAtPosition(&at, &options), E_ABORT);
}

// Three outcomes are told apart. A unit the class offers gives the parameter's id and the value
// for that unit; a unit the class does not offer fails but still gives the id, with -1 as value; a
// class without such a parameter gives S_FALSE and -1 for both. Class 4 shows the first two: 0x20
// gives 1020 with 0, and 0x10 fails with 1020 and -1.
TEST(WeatherSeries, DisplayParametersOfSymbolsAndUnits)
{
    const struct {
        std::int32_t paramClass, units;
        HRESULT result;
        std::int32_t id, value;
    } units[] = {
        {1, 0x1, S_OK, 1023, 0},     {2, 0x2, S_OK, 1023, 1},      {3, 0x10, S_OK, 1021, 2},
        {4, 0x20, S_OK, 1020, 0},    {4, 0x100, S_OK, 1020, 3},    {4, 0x10, E_FAIL, 1020, -1},
        {5, 0x200, S_OK, 1022, 2},   {6, 0x2000, S_OK, 1025, 1},   {10, 0x800, S_OK, 1024, 1},
        {14, 0x400, S_OK, 1026, 0},  {17, 0x40, S_OK, 1027, 1},    {12, 0x4000, S_FALSE, -1, -1},
        {15, 0, S_FALSE, -1, -1},    {99, 0x1, S_FALSE, -1, -1},
    };
    for (const auto& c : units) {
        // Starting from 0 proves that the -1 results are written by the call.
        std::int32_t id = 0, value = 0;
        EXPECT_EQ(cWeatherObjects::UnitsToDisplayParam(c.paramClass, c.units, &id, &value), c.result) << c.paramClass;
        EXPECT_EQ(id, c.id) << c.paramClass;
        EXPECT_EQ(value, c.value) << c.paramClass;
    }
    const struct {
        std::int32_t paramClass, symbol;
        HRESULT result;
        std::int32_t id, value;
    } symbols[] = {
        {4, 1, S_OK, 1000, 0}, {4, 2, S_OK, 1000, 1}, {17, 2, S_OK, 1014, 1}, {15, 2, S_FALSE, -1, -1},
        {16, 2, S_FALSE, -1, -1},
    };
    for (const auto& c : symbols) {
        // For symbols the value is one less than the symbol's number: symbol 1 gives 0 and symbol
        // 2 gives 1.
        std::int32_t id = 0, value = 0;
        EXPECT_EQ(cWeatherObjects::PointSymbolToDisplayParam(c.paramClass, c.symbol, &id, &value), c.result);
        EXPECT_EQ(id, c.id) << c.paramClass;
        EXPECT_EQ(value, c.value) << c.paramClass;
    }
    std::int32_t id = 0;
    EXPECT_EQ(cWeatherObjects::UnitsToDisplayParam(4, 0x20, &id, nullptr), E_INVALIDARG);
}

} // namespace
