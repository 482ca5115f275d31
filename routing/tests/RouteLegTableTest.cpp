// The leg table: columns by what the first waypoint carries, values as the answer holds them, cells over
// the limits marked with their column's header, relative directions in the three modes.
#include "RoutingAnswerText.h"
#include "routing/RouteLegTable.h"
#include "routing/SWRoutingManager.h"

#include <gtest/gtest.h>

namespace {

using routing_test::Leg;
using Values = std::map<std::string, double>;

// Sends the legs through an answer document and the parser, so the tests cover the way from the
// text to the table. A failed parse is reported and an empty route passed on, because a function
// that returns a value cannot use ASSERT.
RouteLegTable Table(const std::vector<Leg>& legs, RoutingLimits limits = {}, int mode = 0)
{
    const auto answer = routing_test::ParseAnswer(routing_test::AnswerDocument("7", "EvaluateRoute", "R", legs));
    EXPECT_TRUE(answer);
    return BuildRouteLegTable(answer ? answer->getEvaluatedRoute() : nullptr, limits, mode);
}

std::vector<std::string> Headers(const RouteLegTable& t)
{
    std::vector<std::string> h;
    for (const QString& s : t.headers)
        h.push_back(s.toStdString());
    return h;
}

// A consumption rate of the first waypoint brings two columns, the amount and the rate per 24
// hours. The values lie in a map sorted by key, so the expected order, with wind before pressure,
// is the table's own.
TEST(RouteLegTable, ColumnsFollowTheFirstWaypoint)
{
    const struct {
        const char* name;
        std::optional<Values> performance, weather;
        std::vector<std::string> headers;
    } cases[] = {
        {"neither performance nor weather", std::nullopt, std::nullopt, {"WP", "ETA"}},
        {"speed 0 has no column", Values{{"Speed", 0}, {"DORate", 24}}, std::nullopt,
         {"WP", "ETA", "MDO (t)", "MDO (t/24hr)"}},
        {"performance and weather in their order",
         Values{{"Speed", 12}, {"PropellerRPM", 80}, {"FORate", 30}, {"EnergyConsumption", 5}},
         Values{{"WindSpeed", 20}, {"AirPressure", 1010}, {"WindDir", 90}, {"SeaSurfaceTemperature", 12}},
         {"WP", "ETA", "Speed (kn)", "Prop. (rpm)", "HFO (t)", "HFO (t/24hr)", "Energy (MWh)", "Wind speed (kn)",
          "Wind dir (R)", "Pressure (hPa)", "Sea temp (\u00B0C)"}},
    };
    for (const auto& c : cases) {
        // The second waypoint has a speed and a wind speed in each case, and must not add a
        // column: the first case still expects WP and ETA alone.
        const std::vector<Leg> legs = {{50, -4, "2026-03-01T00:00:00", c.performance, c.weather},
                                       {50, -3, "2026-03-01T12:00:00", Values{{"Speed", 14}}, Values{{"WindSpeed", 5}}}};
        EXPECT_EQ(Headers(Table(legs)), c.headers) << c.name;
    }
}

// The amount is the rate times the leg's share of a day: 24 over 12 hours gives 12.0, and 48 over
// 18 hours gives 36.0. Pressure is shown without decimals, so 1013.4 reads 1013.
TEST(RouteLegTable, CellsReadBackTheAnswer)
{
    const std::vector<Leg> legs = {
        {50, -4, "2026-03-01T00:00:00", Values{{"Speed", 12.3}, {"DORate", 24}},
         Values{{"WindSpeed", 18.5}, {"AirPressure", 1013.4}, {"SwellHeight", 2.4}}},
        {50, -3, "2026-03-01T12:00:00", std::nullopt, Values{{"WindSpeed", 22}}},
        {50, -2, "2026-03-02T06:00:00", Values{{"Speed", 0}, {"DORate", 48}}, Values{{"AirPressure", 999}}},
    };
    const RouteLegTable t = Table(legs);
    ASSERT_EQ(Headers(t), (std::vector<std::string>{"WP", "ETA", "Speed (kn)", "MDO (t)", "MDO (t/24hr)",
                                                    "Wind speed (kn)", "Pressure (hPa)", "Swell waves (m)"}));
    // The rows are indexed below, so a wrong number of them has to end the test here.
    ASSERT_EQ(t.cells.size(), 3u);
    // Leaves out the first two columns, WP and ETA, and compares the values alone.
    const auto row = [&t](std::size_t r) {
        std::vector<std::string> v;
        for (std::size_t c = 2; c < t.cells[r].size(); ++c)
            v.push_back(t.cells[r][c].toStdString());
        return v;
    };
    EXPECT_EQ(t.cells[0][0], QStringLiteral("1"));
    EXPECT_EQ(row(0), (std::vector<std::string>{"12.3", "12.0", "24.0", "18.5", "1013", "2.4"}));
    // No performance: empty performance cells; a quantity missing on the waypoint: an empty cell in place.
    EXPECT_EQ(row(1), (std::vector<std::string>{"", "", "", "22.0", "", ""}));
    // The last waypoint keeps the duration of the leg before it (18 hours).
    EXPECT_EQ(row(2), (std::vector<std::string>{"0.0", "36.0", "48.0", "", "999", ""}));
}

// A value is marked only above its limit: 39.995 is over 39.99, but 39.99 itself is not, and the
// same holds for waves of 7.99.
TEST(RouteLegTable, ValuesOverTheLimitsAreMarkedWithTheirHeader)
{
    const struct {
        double wind, waves;
        int windMark, waveMark;
    } cases[] = {{39.995, 7.0, 1, 0}, {39.99, 8.0, 0, 1}, {39.98, 7.99, 0, 0}};
    for (const auto& c : cases) {
        const std::vector<Leg> legs = {
            {50, -4, "2026-03-01T00:00:00", std::nullopt, Values{{"WindSpeed", c.wind}, {"TotalSignWaveHeight", c.waves}}},
            {50, -3, "2026-03-01T12:00:00", std::nullopt, Values{{"WindSpeed", 1}, {"TotalSignWaveHeight", 1}}}};
        // Without performance values the wind column comes straight after WP and ETA, at index 2,
        // and the waves at index 3.
        const RouteLegTable t = Table(legs, RoutingLimits{39.99, 7.99});
        EXPECT_EQ(t.marks[0][2], c.windMark) << c.wind;
        EXPECT_EQ(t.headerMarks[2], c.windMark) << c.wind;
        EXPECT_EQ(t.marks[0][3], c.waveMark) << c.waves;
        EXPECT_EQ(t.headerMarks[3], c.waveMark) << c.waves;
        // The mark belongs to the cell: the calm second waypoint stays unmarked even where the
        // header is marked.
        EXPECT_EQ(t.marks[1][2], 0);
    }
    // A limit of 99 (no limit) marks nothing below it.
    const std::vector<Leg> calm = {{50, -4, "2026-03-01T00:00:00", std::nullopt, Values{{"WindSpeed", 80}}},
                                   {50, -3, "2026-03-01T12:00:00", std::nullopt, std::nullopt}};
    EXPECT_EQ(Table(calm, RoutingLimits{98.99, 98.99}).marks[0][2], 0);
}

// Mode 0 gives the full circle, mode 1 a signed angle (350 - 360 = -10) and mode 2 an angle with
// its side (360 - 350 = 10 to port). Exactly 180 counts as starboard, and 181 is already 179 to
// port.
TEST(RouteLegTable, RelativeDirectionTexts)
{
    const struct {
        double relative;
        int mode;
        const char* text;
    } cases[] = {
        {350, 0, "350\u00B0"}, {350, 1, "-10\u00B0"}, {350, 2, " 10\u00B0 P"},
        {180, 2, "180\u00B0 S"}, {181, 2, "179\u00B0 P"}, {20, 1, "20\u00B0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RelativeDirectionText(c.relative, c.mode, false).toStdString(), c.text) << c.relative << " " << c.mode;
    // With the last argument true, mode 0 pads the number to three places, as mode 2 does for 10
    // above.
    EXPECT_EQ(RelativeDirectionText(20, 0, true).toStdString(), " 20\u00B0");
}

} // namespace
