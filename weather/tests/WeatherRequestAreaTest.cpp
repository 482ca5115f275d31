// The request area: the visible (or marked) rectangle cut to the model's coverage and held to the model's
// area limit about the chart centre.
#include "weather/WeatherRequestArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Corners are given as west, south, east, north. The first box is 30 wide and 20 high, so 600; in
// the second, east lies below west, so the width wraps to 20 and the area is 200.
TEST(WeatherRequestArea, AreaInSquareDegrees)
{
    EXPECT_DOUBLE_EQ(AreaInSquareDegrees({-10, 40, 20, 60}), 600.0);
    EXPECT_DOUBLE_EQ(AreaInSquareDegrees({170, 0, -170, 10}), 200.0) << "across the 180th meridian";
    EXPECT_DOUBLE_EQ(AreaInSquareDegrees({}), 0.0);
}

TEST(WeatherRequestArea, FittedAreas)
{
    const WeatherArea world{-180, -90, 180, 90};
    const double eps = 1e-3;
    const struct Case {
        const char* name;
        WeatherArea cover, coverage;
        double limit;
        std::optional<std::pair<double, double>> centre; // lon, lat
        RequestAreaFit fit;
        WeatherArea want;
    } cases[] = {
        {"smaller than the limit: cut to the coverage only",
         {-30, 30, 10, 50},
         {-20, 0, 40, 45},
         10000,
         std::pair{-10.0, 40.0},
         RequestAreaFit::Ok,
         {-20, 30, 10, 45}},
        {"30 x 20 with a limit of 400, centred",
         {-15, 40, 15, 60},
         {-60, 0, 60, 80},
         400,
         std::pair{0.0, 50.0},
         RequestAreaFit::Ok,
         {-12.2473, 41.8350, 12.2473, 58.1649}},
        {"centre 5 below the coverage's north edge",
         {-15, 40, 15, 60},
         {-60, 0, 60, 55},
         400,
         std::pair{0.0, 50.0},
         RequestAreaFit::Ok,
         {-14.1420, 40.8580, 14.1420, 55.0}},
        {"world-wide model across the 180th meridian",
         {155, -10, -165, 10},
         world,
         200,
         std::pair{175.0, 0.0},
         RequestAreaFit::Ok,
         {165.0, -5.0, -175.0, 5.0}},
        {"no chart centre: shrinks about its middle",
         {-15, 40, 15, 60},
         {-60, 0, 60, 80},
         400,
         std::nullopt,
         RequestAreaFit::Ok,
         {-12.2473, 41.8350, 12.2473, 58.1649}},
        {"no overlap in latitude",
         {-10, 60, 10, 70},
         {-20, 0, 20, 50},
         400,
         std::nullopt,
         RequestAreaFit::NoData,
         {}},
        {"no overlap in longitude",
         {100, 0, 120, 10},
         {-20, -10, 20, 50},
         400,
         std::nullopt,
         RequestAreaFit::NoData,
         {}},
        {"inverted area", {-10, 50, 10, 40}, world, 400, std::nullopt, RequestAreaFit::Unusable, {}},
        {"not a number", {NAN, 0, 10, 10}, world, 400, std::nullopt, RequestAreaFit::Unusable, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WeatherArea out;
        // The centre is passed as two pointers, both null when the row has none.
        const double* cx = k.centre ? &k.centre->first : nullptr;
        const double* cy = k.centre ? &k.centre->second : nullptr;
        ASSERT_EQ(FitRequestArea(k.cover, k.coverage, k.limit, cx, cy, out), k.fit);
        // A refused area has no rectangle to compare, so the empty want of those rows is not
        // looked at.
        if (k.fit != RequestAreaFit::Ok)
            continue;
        EXPECT_NEAR(out.west, k.want.west, eps);
        EXPECT_NEAR(out.south, k.want.south, eps);
        EXPECT_NEAR(out.east, k.want.east, eps);
        EXPECT_NEAR(out.north, k.want.north, eps);
        // Unlike the corners, the area gets no tolerance: rounding must not carry the fitted box
        // over the limit.
        EXPECT_LE(AreaInSquareDegrees(out), k.limit);
    }
}

} // namespace
