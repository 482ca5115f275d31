// Highs and lows of a pressure field: on the shared GFS forecast against a brute-force scan of the values
// ecCodes reads from the file, and on small made grids at the edge of their coverage.
#include "weather/PressureExtremes.h"
#include "devtools/testsupport/TestSupport.h"
#include "weather/GribReader.h"

#include <eccodes.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// Degrees to radians; dividing by it goes back.
constexpr double kRad = 3.14159265358979323846 / 180.0;

// Latitude and longitude in degrees, value in Pa as the file has it.
struct Point {
    double lat, lon, value;
};

// The mean-sea-level pressure of a GRIB file as ecCodes reads it.
std::vector<Point> PressureByEcCodes(const QString& path)
{
    // Goes through the messages up to the first mean-sea-level pressure field and copies its
    // points. The result is empty when the file cannot be opened or has no such field, which the
    // caller's size check catches.
    std::vector<Point> points;
    // The file is closed on every return; a unique_ptr does not call its deleter for a null
    // pointer.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(QFile::encodeName(path).constData(), "rb"),
                                               &std::fclose);
    if (!file)
        return points;
    int err = 0;
    while (codes_handle* h = codes_handle_new_from_file(nullptr, file.get(), PRODUCT_GRIB, &err)) {
        char name[64] = {};
        // On the way in this is the size of the buffer, on the way out the length of the name, so
        // it has to be set again for each message.
        std::size_t len = sizeof name;
        if (codes_get_string(h, "shortName", name, &len) == CODES_SUCCESS && std::string(name) == "prmsl") {
            std::size_t n = 0;
            // codes_grib_get_data writes into plain arrays without knowing their size, so all
            // three must have the field's number of points first.
            codes_get_size(h, "values", &n);
            std::vector<double> lat(n), lon(n), value(n);
            codes_grib_get_data(h, lat.data(), lon.data(), value.data());
            for (std::size_t i = 0; i < n; ++i)
                points.push_back({lat[i], lon[i], value[i]});
            // The break skips the release at the end of the loop, so this handle needs its own.
            codes_handle_delete(h);
            break;
        }
        codes_handle_delete(h);
    }
    return points;
}

// The angle between two points on the sphere, in degrees, by the spherical law of cosines.
// Rounding can push the cosine of two equal points just over 1, where acos gives NaN, hence the
// clamp.
double Arc(const Point& a, const Point& b)
{
    const double c = std::sin(a.lat * kRad) * std::sin(b.lat * kRad) +
                     std::cos(a.lat * kRad) * std::cos(b.lat * kRad) * std::cos((a.lon - b.lon) * kRad);
    return std::acos(std::clamp(c, -1.0, 1.0)) / kRad;
}

using Mark = std::tuple<long, long, bool>; // lat and lon in thousandths of a degree, high
Mark MarkOf(double lat, double lon, bool high)
{
    double l = std::fmod(lon, 360.0);
    if (l < 0)
        l += 360.0;
    return {std::lround(lat * 1000), std::lround(l * 1000), high};
}

TEST(PressureExtremes, GfsHighsAndLowsLeadEveryPointWithinTheirCircle)
{
    CORVI_REQUIRE_SHARED(gfs, "grib/pygrib/gfs.t12z.pgrbf120.2p5deg.grib2");
    const std::vector<Point> points = PressureByEcCodes(gfs);
    // 144 longitudes by 73 latitudes, a 2.5 degree step with both poles included.
    ASSERT_EQ(points.size(), 144u * 73u);
    // Every point against every other: the global grid covers each circle, so only the values judge.
    std::set<Mark> expected;
    std::size_t top = 0, bottom = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        bool high = true, low = true;
        for (std::size_t j = 0; j < points.size() && (high || low); ++j) {
            // Two points are never closer than their difference in latitude, so this cheap test
            // spares the trigonometry for most pairs.
            if (j == i || std::abs(points[j].lat - points[i].lat) > kPressureExtremeRadius ||
                Arc(points[i], points[j]) > kPressureExtremeRadius)
                continue;
            // Strict on both sides: an equal value within the circle rules out both points, so a
            // plateau has no mark.
            high = high && points[j].value < points[i].value;
            low = low && points[j].value > points[i].value;
        }
        if (high || low)
            expected.insert(MarkOf(points[i].lat, points[i].lon, high));
        top = points[i].value > points[top].value ? i : top;
        bottom = points[i].value < points[bottom].value ? i : bottom;
    }

    std::vector<WeatherGrid> grids;
    ASSERT_EQ(ReadGribFile(QFile::encodeName(gfs).toStdString(), grids, {}), S_OK);
    // The field at the time of the file's first grid.
    const WeatherGrid* pressure = FieldAt(grids, 1, 5, grids.front().time);
    ASSERT_NE(pressure, nullptr);
    std::set<Mark> found;
    for (const PressureExtreme& e : FindPressureExtremes(*pressure)) {
        found.insert(MarkOf(e.lat, e.lon, e.high));
        EXPECT_NEAR(e.value, pressure->ValueAt(e.lat, e.lon), 1e-3);
    }
    // Equal sets mean that no extreme is missing and none is invented.
    EXPECT_EQ(found, expected);
    // Guards against a comparison of two nearly empty sets, which would pass without showing
    // anything.
    EXPECT_GE(std::count_if(found.begin(), found.end(), [](const Mark& m) { return std::get<2>(m); }), 3);
    EXPECT_GE(std::count_if(found.begin(), found.end(), [](const Mark& m) { return !std::get<2>(m); }), 3);
    EXPECT_TRUE(found.count(MarkOf(points[top].lat, points[top].lon, true)))
        << "the highest pressure is a high";
    EXPECT_TRUE(found.count(MarkOf(points[bottom].lat, points[bottom].lon, false))) << "the lowest is a low";
}

// A 1 degree grid over 0..40N, 0..60E of 101000 Pa with bumps; NaN points count for nothing.
WeatherGrid Regional(const std::vector<std::tuple<double, double, double>>& bumps, bool holeAtCentre)
{
    // Each bump is a bell over its centre, measured in plain degrees: the full height in the
    // middle and about 14 percent of it 4 degrees away. At 101000 a float has steps of 1/128 Pa,
    // so the far tails vanish and the field between the bumps is truly flat.
    WeatherGrid g;
    g.paramClass = 1;
    g.metric = 5;
    for (int la = 0; la <= 40; ++la)
        for (int lo = 0; lo <= 60; ++lo) {
            double v = 101000;
            for (const auto& [bLat, bLon, height] : bumps)
                v += height * std::exp(-((la - bLat) * (la - bLat) + (lo - bLon) * (lo - bLon)) / 8.0);
            g.lat.push_back(float(la));
            g.lon.push_back(float(lo));
            // The hole is one grid step east of the bump at (20, 30), right beside the point that
            // should be marked.
            g.value.push_back(holeAtCentre && la == 20 && lo == 31 ? NAN : float(v));
        }
    g.BuildIndex();
    return g;
}

TEST(PressureExtremes, MadeGridsMarkOnlyWhatTheirCoverageCanJudge)
{
    struct Case {
        const char* what;
        // Latitude, longitude and height in Pa; a negative height makes a low.
        std::vector<std::tuple<double, double, double>> bumps;
        bool hole;
        std::set<Mark> expected;
    };
    // The second case holds only while the radius stays under 15 degrees: the slope of the 3000 Pa
    // bump is still 974 Pa high at (5, 30), 15 degrees from the inner high of 800 Pa, and would
    // outdo it.
    const Case cases[] = {
        {"a high and a low in the middle",
         {{20, 18, 1500}, {20, 42, -2500}},
         false,
         {MarkOf(20, 18, true), MarkOf(20, 42, false)}},
        {"a higher high near the edge is not judged; the inner one still is",
         {{20, 30, 800}, {2, 30, 3000}},
         false,
         {MarkOf(20, 30, true)}},
        {"a missing value beside a high does not hide it", {{20, 30, 1200}}, true, {MarkOf(20, 30, true)}},
        {"a flat field has neither", {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<Mark> found;
        for (const PressureExtreme& e : FindPressureExtremes(Regional(c.bumps, c.hole)))
            found.insert(MarkOf(e.lat, e.lon, e.high));
        EXPECT_EQ(found, c.expected);
    }
}

} // namespace
