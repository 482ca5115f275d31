// Texts of the cursor, bearing-tool and route read-outs.
#include "overlays/CursorReadouts.h"

#include "common/DayCountDate.h"
#include "common/GeoTexts.h"
#include "platform/geodesy/cmgbase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Appends the program's own degree sign, so the expected bearings hold whatever bytes kDegreeSign
// is made of.
std::string DegCursorReadoutsTest(const char* digits)
{
    return std::string(digits) + kDegreeSign;
}

TEST(CursorReadoutsTest, LongitudeLabelMovesOnceEachWayAcrossTheAntimeridian)
{
    // LongitudeLabelShift updates this flag through its argument, so the steps hold only in this
    // order. It returns the move to make now, not the label's offset: 7 once on crossing to the
    // west, then 0 until the longitude is positive again.
    bool shifted = false;
    struct Step {
        std::int32_t lon;
        int shift;
        bool shiftedAfter;
    } const steps[] = {
        {107990000, 0, false},  // 179°59.9' E: the label stays
        {-107990000, 7, true},  // across to the west: right once
        {-107000000, 0, true},  // further west: no second move
        {0, 0, true},           // exactly 0 changes nothing
        {107990000, -7, false}, // back east: left once
        {1, 0, false},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(LongitudeLabelShift(s.lon, shifted), s.shift) << s.lon;
        EXPECT_EQ(shifted, s.shiftedAfter) << s.lon;
    }
}

TEST(CursorReadoutsTest, RangeAndBearingTexts)
{
    // At 59 degrees north, 0.1 degree of longitude is about 3.1 NM or 5.7 km, far enough for the
    // larger units. A relative bearing is the true one less the heading, wrapped into the circle:
    // 270 - 300 = -30 reads 330.0.
    const GeoPoint own{deg2nrm(10.0), deg2nrm(59.0)};
    const GeoPoint west{deg2nrm(9.9), deg2nrm(59.0)};
    struct Case {
        const char* what;
        GeoPoint to;
        bool metric, relative;
        double heading;
        std::string bearing;
        const char* unit;
    } const cases[] = {
        {"cursor on own ship", own, false, false, 0.0, DegCursorReadoutsTest("000.0"), "m"},
        {"true bearing west", west, false, false, 90.0, DegCursorReadoutsTest("270.0"), "NM"},
        {"relative to heading 090", west, false, true, 90.0, DegCursorReadoutsTest("180.0"), "NM"},
        {"relative wraps below 0", west, false, true, 300.0, DegCursorReadoutsTest("330.0"), "NM"},
        {"metric beyond 2400 m", west, true, false, 0.0, DegCursorReadoutsTest("270.0"), "km"},
    };
    for (const Case& c : cases) {
        const RangeBearingTexts t = MakeRangeBearingTexts(own, c.to, c.metric, c.relative, c.heading);
        EXPECT_EQ(t.bearing, c.bearing) << c.what;
        EXPECT_EQ(t.unit, c.unit) << c.what;
    }
    const RangeBearingTexts same = MakeRangeBearingTexts(own, own, false, false, 0.0);
    EXPECT_EQ(same.distanceNm, 0.0);
    EXPECT_EQ(same.unit, "m") << "below 0.1 NM the distance is in metres";
    EXPECT_EQ(same.distance, "0");
}

TEST(CursorReadoutsTest, EtaTexts)
{
    DateTimeParts noon{2026, 12, 14, 12, 0, 0, 0};
    double shipTime = 0.0;
    ASSERT_TRUE(EncodeDayCountDate(noon, shipTime));
    // A fixed origin gives the sailing time, otherwise the clock time of arrival counted from
    // shipTime. Below one hour it is in whole minutes, cut and not rounded: 0.1 / 10 hours is 0.6
    // minutes and reads 0. Exactly one hour is already written in hours.
    struct Case {
        double distance, speed;
        bool fixedOrigin;
        const char* text;
    } const cases[] = {
        {12.0, 10.0, true, "1.2  h."},    {10.0, 10.0, true, "1.0  h."},
        {5.0, 10.0, true, "30 min."},     {0.1, 10.0, true, "0 min."},
        {5.0, 10.0, false, "ETA: 12:30"}, {130.0, 10.0, false, "ETA: 01:00"}, // 13 hours on, past midnight
    };
    for (const Case& c : cases)
        EXPECT_EQ(EtaText(c.distance, c.speed, c.fixedOrigin, shipTime), c.text) << c.distance;
    EXPECT_EQ(EtaText(1e12, 1.5, false, shipTime), "---") << "a time beyond the calendar";
    EXPECT_EQ(EtaText(std::numeric_limits<double>::infinity(), 2.0, false, shipTime), "---");
}

TEST(CursorReadoutsTest, CpaAndTcpaTexts)
{
    // Exactly 0 gives dashes, while 0.004 is treated as a distance and rounds to 0.00. From 1000
    // on a limit text replaces the number.
    struct CpaCase {
        double cpa;
        const char* text;
    } const cpas[] = {{0.0, "-.-- NM"},
                      {0.004, "0.00 NM"},
                      {1.234, "1.23 NM"},
                      {999.99, "999.99 NM"},
                      {1000.0, ">1000 NM"}};
    for (const CpaCase& c : cpas)
        EXPECT_EQ(CpaText(c.cpa), c.text) << c.cpa;
    // Hours take over between 119.9 and 120.5 minutes. The upper limit is tested before rounding:
    // 29999 / 60 = 499.98 still prints as 500.0, while 30000 becomes the limit text.
    struct TcpaCase {
        double tcpa;
        const char* text;
    } const tcpas[] = {
        {0.0, "-.- min"},     {119.9, "119.9 min"},  {-119.9, "-119.9 min"}, {120.5, "2.0 h."},
        {-600.0, "-10.0 h."}, {29999.0, "500.0 h."}, {30000.0, ">500 h."},   {-40000.0, "<-500 h."},
    };
    for (const TcpaCase& c : tcpas)
        EXPECT_EQ(TcpaText(c.tcpa), c.text) << c.tcpa;
}

} // namespace
