// The ship's clock and day-count dates as C time values.
#include "state/ShipClock.h"

#include "common/DayCountDate.h"
#include "state/SetupParameters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Runs a test in UTC so that mktime's local time is predictable.
class UtcZone : public testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz)
            previous_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        if (hadTz_)
            setenv("TZ", previous_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool hadTz_ = false;
    std::string previous_;
};

TEST_F(UtcZone, DateToTimeT)
{
    struct Case {
        double date;
        double dateAfter; // the caller's variable afterwards
        std::time_t result;
    } cases[] = {
        {25569.0, 25569.0, 1},            // 1970-01-01 00:00:01
        {25570.7, 25570.7, 86401},        // the time of day is dropped
        {45000.0, 45000.0, 1678838401},   // 2023-03-15
        {100000.0, 100000.0, 6430838401}, // 2173-10-14: beyond 32 bits, no wrap
        {-5.0, 0.0, -2209161599},         // replaced by 0: 1899-12-30
        {100000.5, 0.0, -2209161599},
        {std::numeric_limits<double>::quiet_NaN(), 0.0, -2209161599},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        double date = c.date;
        EXPECT_EQ(DateToTimeT(date), c.result);
        EXPECT_EQ(date, c.dateAfter);
    }
}

TEST(ShipTime, AddsTheClockOffset)
{
    const std::int16_t saved = SetupParameters.time_zone;
    for (std::int16_t steps : {0, 6, -3, 78}) {
        SCOPED_TRACE(steps);
        SetupParameters.time_zone = steps;
        const double before = DayCountNow();
        const double ship = ShipTime();
        const double after = DayCountNow();
        const double offset = steps * 10 / 1440.0;
        EXPECT_GE(ship - offset, before - 1e-9);
        EXPECT_LE(ship - offset, after + 1e-9);
    }
    SetupParameters.time_zone = saved;
}

} // namespace
