// The computations behind the LOP page: ages, the carrying on of LOPs, the estimated position in screen
// pixels and the DR log's entries.
#include "common/Crc32.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/geodesy/cmgbase.h"
#include "tools/DrLog.h"
#include "tools/EstimatedPosition.h"
#include "tools/LopTable.h"
#include "voyage/VoyageLogChoices.h"

#include <GeographicLib/Geodesic.hpp>

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the LOP arithmetic through direct function calls, with hand-worked or separately computed
// expectations. One route leads from a typed clock time to an age in seconds, another from an LOP
// table that is aged and carried on with speed and course. The estimated position works purely on
// screen pixels, and the DR log is compared as text before the file on disk is read back.
// Geographic points are written longitude first, so {10.0, 54.0} lies at 54 degrees north.
TEST(LopComputationsTest, AgeTextsAndTypedTimes)
{
    EXPECT_EQ(LopAgeText(125), "2:05");
    EXPECT_EQ(LopAgeText(0), "0:00");
    // Minutes are not wrapped into hours, so a full day reads 1440 minutes.
    EXPECT_EQ(LopAgeText(86400), "1440:00");
    // The age is now minus the typed time. In the last row 23:50 is later than 01:00, and so is
    // 22:50 an hour earlier; taken as yesterday's 22:50 it gives 2 h 10 min, or 7800 s.
    const struct {
        const char* text;
        int h, m, s;
        std::int32_t age;
    } cases[] = {
        {" 09:30", 10, 0, 15, 1815},
        {" 0_:30", 10, 0, 15, 10 * 3600 + 15 - 30 * 60}, // a blank counts 0
        {"   :  ", 0, 0, 5, 5},
        {" 10:10", 10, 5, 0, 3600 - 300},                        // later than now: the hour before
        {" 23:50", 1, 0, 0, 86400 - 22 * 3600 - 50 * 60 + 3600}, // then the day before
    };
    for (const auto& c : cases)
        EXPECT_EQ(LopAgeFromTimeText(c.text, c.h, c.m, c.s), c.age) << c.text;
}

TEST(LopComputationsTest, AgeingCarriesLopsOnAndErasesThemAfterADay)
{
    LopTableRecord lops;
    const GeoPoint a{deg2nrm(10.0), deg2nrm(54.0)}, b{deg2nrm(10.1), deg2nrm(54.05)};
    lops.pointA[0] = a;
    lops.pointB[0] = b;
    lops.ageSeconds[0] = 89;
    lops.pointA[1] = a; // half taken: not aged
    lops.pointB[1] = b;
    // Slot 1 has both points filled just like slot 0, so its points alone do not show that it is
    // half taken; the capture state has to say so.
    lops.LopCaptureState = 8;
    // One call adds one second. The carried-on copy of slot 0 appears in slot 6, and slot 7 would
    // be the copy of slot 1.
    EXPECT_EQ(AgeLopTable(lops, 12.0f, 90.0f), 1u);
    EXPECT_EQ(lops.ageSeconds[0], 90);
    EXPECT_EQ(lops.ageSeconds[1], 0);
    // 90 s at 12 kn: 0.3 NM on the course over ground.
    double s12 = 0, azi1 = 0, azi2 = 0;
    // The shift covers the whole age, not just the last second: a single step from 89 to 90 s
    // moves the copy by 12 * 90 / 3600 = 0.3 NM. Inverse takes latitude before longitude, the
    // reverse of GeoPoint.
    GeographicLib::Geodesic::WGS84().Inverse(54.0, 10.0, nrm2deg(lops.pointA[6].lat),
                                             nrm2deg(lops.pointA[6].lon), s12, azi1, azi2);
    EXPECT_NEAR(s12, 0.3 * 1852.0, 0.5);
    EXPECT_NEAR(azi1, 90.0, 0.01);
    EXPECT_TRUE(LopSlotEmpty(lops, 7)) << "never carried on";

    // The limit is passed only beyond 86400 s, so the first step keeps the LOP and the second
    // erases it. Speed 0 leaves ageing unaffected.
    lops.ageSeconds[0] = 86399;
    AgeLopTable(lops, 0.0f, 0.0f);
    EXPECT_FALSE(LopSlotEmpty(lops, 0)) << "shown at 86400 s";
    AgeLopTable(lops, 0.0f, 0.0f);
    EXPECT_TRUE(LopSlotEmpty(lops, 0)) << "gone at the next step";
}

TEST(LopComputationsTest, EstimatedPositionFromTheTickedLops)
{
    // Screen points; bearing LOPs are segments A-B, range LOPs circles around A through B.
    const TPoint ship{500, 500};
    // Indexes 0 to 2 hold bearing LOPs and 3 to 5 range LOPs; an index left out is not ticked by
    // this helper.
    auto lops = [](std::initializer_list<std::pair<int, std::pair<TPoint, TPoint>>> rows) {
        EpLops l;
        for (const auto& row : rows) {
            l.a[row.first] = row.second.first;
            l.b[row.first] = row.second.second;
            l.ticked[row.first] = true;
        }
        return l;
    };
    // Crossing bearings take precedence over range circles. In the LOP 5 row the ship is at the
    // circle's centre, so (400,500) and (600,500) are equally near and the first is expected. For
    // the perpendicular, the line is 95 from the centre of a circle of radius 100, hence 5 pixels
    // inside. In the midpoint row the centres are 199 apart with radii of 100, which puts the
    // middle at x = 99.5.
    const struct {
        const char* name;
        EpLops lops;
        bool found;
        TPoint point;
        std::array<bool, 6> ticked;
    } cases[] = {
        {"two bearing lines cross",
         lops({{0, {{0, 100}, {200, 100}}}, {1, {{100, 0}, {100, 200}}}, {3, {{0, 0}, {10, 0}}}}),
         true,
         {100, 100},
         {true, true, false, false, false, false}},
        {"a triangle: the integer mean of its corners",
         lops({{0, {{0, 0}, {300, 0}}}, {1, {{0, -10}, {0, 300}}}, {2, {{-10, 310}, {310, -10}}}}),
         true,
         {100, 100},
         {true, true, true, false, false, false}},
        {"only two pairs of the three cross",
         lops({{0, {{0, 0}, {300, 0}}}, {1, {{0, -10}, {0, 300}}}, {2, {{400, 400}, {500, 420}}}}),
         true,
         {0, 0},
         {true, true, true, false, false, false}},
        {"segments that do not reach: the range circles",
         lops({{0, {{0, 0}, {10, 0}}},
               {1, {{100, 50}, {100, 60}}},
               {3, {{400, 500}, {500, 500}}},
               {4, {{600, 500}, {500, 500}}}}),
         true,
         {500, 500},
         {true, true, false, true, true, false}},
        {"one bearing with LOP 5 and 6: LOP 5 used, 6 unticked; two crossings, the nearer",
         lops({{0, {{300, 500}, {700, 500}}}, {4, {{500, 500}, {500, 400}}}, {5, {{0, 0}, {1, 1}}}}),
         true,
         {400, 500},
         {true, false, false, false, true, false}},
        {"a line inside the circle within 10 pixels of its edge: the foot of the perpendicular",
         lops({{0, {{0, 105}, {400, 105}}}, {3, {{200, 200}, {200, 100}}}}),
         true,
         {200, 105},
         {true, false, false, true, false, false}},
        {"a line 1 pixel outside the circle: none",
         lops({{0, {{0, 99}, {400, 99}}}, {3, {{200, 200}, {200, 100}}}}),
         false,
         {},
         {true, false, false, true, false, false}},
        {"circles crossing 15 pixels apart: their midpoint",
         lops({{3, {{0, 0}, {100, 0}}}, {4, {{199, 0}, {99, 0}}}}),
         true,
         {99, 0},
         {false, false, false, true, true, false}},
        {"circles crossing far apart: the crossing nearer the ship",
         lops({{3, {{400, 400}, {500, 400}}}, {4, {{600, 400}, {500, 400}}}, {5, {{0, 0}, {5, 5}}}}),
         true,
         {500, 400},
         {false, false, false, true, true, false}},
        {"a single range LOP: none",
         lops({{3, {{0, 0}, {10, 0}}}}),
         false,
         {},
         {false, false, false, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EpResult r = ComputeEstimatedPosition(c.lops, ship);
        EXPECT_EQ(r.found, c.found);
        if (c.found) {
            // One pixel of tolerance absorbs the rounding to integer screen coordinates.
            EXPECT_NEAR(r.point.x, c.point.x, 1);
            EXPECT_NEAR(r.point.y, c.point.y, 1);
        }
        // Ticks are compared even when no position is found: LOPs passed over in favour of others
        // lose their tick, while a failed attempt keeps the ticks it had.
        EXPECT_EQ(r.ticked, c.ticked);
    }
}

TEST(LopComputationsTest, DrLogEntriesAndTheirChecksum)
{
    testsupport::TempProgramFolder home;
    const QDateTime when(QDate(2024, 3, 5), QTime(7, 9, 30));
    DrLogEntry e;
    e.kind = kDrLogCancelled;
    e.position = {deg2nrm(-5.5), deg2nrm(54.25)};
    e.cog = 45.0f;
    // 12.3 has no exact float value. Widened to double it gives 12.3000001907349 in the checksum,
    // while the entry itself shows 12.3.
    e.sog = 12.3f;
    e.gps = {deg2nrm(10.0), deg2nrm(-1.5)};
    const std::string text = DrLogEntryText(e, when);
    // The checksum covers the header line, the position texts and COG and SOG in 15 significant digits.
    std::uint32_t crc = kFileCrcSeed;
    // The order matters, since each byte is fed into the running value. The labels, units and line
    // breaks after the header are left out.
    for (const std::string& part :
         {std::string("DR cancelled 05.03.24  07:09\n"), std::string(" 54\xB0 15.000' N"),
          std::string("005\xB0 30.000' W"), std::string("45"), std::string("12.3000001907349"),
          std::string(" 01\xB0 30.000' S"), std::string("010\xB0 00.000' E")})
        for (unsigned char ch : part)
            crc = Crc32Update(ch, crc);
    // Uppercase hexadecimal without padding, so a small checksum prints fewer than eight digits.
    char sum[16];
    std::snprintf(sum, sizeof sum, "%X", crc);
    EXPECT_EQ(text, "DR cancelled 05.03.24  07:09\n"
                    "DR       54\xB0 15.000' N   005\xB0 30.000' W   COG:045.0\xB0   SOG:12.3kn\n"
                    "GPS      01\xB0 30.000' S   010\xB0 00.000' E\n" +
                        std::string(sum) + "\n\n");

    // The entry still carries its GPS position, but this kind prints the LOP lines instead and
    // labels the position EP.
    e.kind = kDrLogAutoDr;
    // LOP number 1 is printed as EBL 1 and number 5 as VRM 2. The value and age texts go in
    // unchanged.
    e.lops = {{1, {deg2nrm(1.0), deg2nrm(2.0)}, " 045.0 \xB0", "2:05"},
              {5, {deg2nrm(1.0), deg2nrm(2.0)}, " 3.0 NM", "0"}};
    const std::string auto3 = DrLogEntryText(e, when);
    EXPECT_NE(auto3.find("Auto DR start from LOP's 05.03.24  07:09\nEP  "), std::string::npos);
    EXPECT_NE(auto3.find("\nEBL 1    02\xB0 00.000' N   001\xB0 00.000' E    045.0 \xB0   age: 2:05 min.\n"),
              std::string::npos);
    EXPECT_NE(auto3.find("\nVRM 2    02\xB0 00.000' N   001\xB0 00.000' E    3.0 NM   age: 0 min.\n"),
              std::string::npos);
    EXPECT_EQ(auto3.find("GPS"), std::string::npos);

    ASSERT_TRUE(AppendDrLogEntry(e, when));
    ASSERT_TRUE(AppendDrLogEntry(e, when));
    EXPECT_TRUE(DrFixLogPath(when.date()).endsWith("/Log/DR240305.txt"))
        << DrFixLogPath(when.date()).toStdString();
    // Opened without text mode, so the bytes are compared as written. Two identical entries show
    // that the second append keeps the first.
    QFile file(DrFixLogPath(when.date()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), auto3 + auto3);
}

} // namespace
