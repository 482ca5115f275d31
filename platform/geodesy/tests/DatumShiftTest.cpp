// The datum table's shifts to WGS 84 against PROJ running the same EPSG transformations.
#include "platform/geodesy/cmgbase.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the datum functions in two ways: fixed expectations for names, the zero shift and refused
// input, then a comparison of the tabled datums with PROJ. The comparison compiles in the
// library's own table, so a code leads to a row, the row to an EPSG number, and that number to a
// PROJ operation run on the same places as CalcCorrections. Places are kept in degrees and
// multiplied by this factor for CalcCorrections, whose arc seconds are divided by 3600 before
// comparing.
constexpr double kDeg = std::numbers::pi / 180.0;

// The table the library is built from, for the EPSG transformation each row was made from.
struct DatumRow {
    const char* name;
    // 0 marks a row without a transformation, which the comparison skips.
    int epsgTransformation;
    double a, f, dx, dy, dz;
};
// Row order must follow the codes, code 1 being element 0; the comparison checks the name before
// it uses a row.
const DatumRow kRows[] = {
#include "platform/geodesy/DatumTable.inc"
};

// Owns the PROJ context, so it is released even when a fatal assertion or a skip leaves the test
// early.
struct ProjContext {
    PJ_CONTEXT* ctx = proj_context_create();
    ~ProjContext() { proj_context_destroy(ctx); }
};

TEST(DatumShiftTest, ListHasWgs72AndWgs84FirstAndDistinctNames)
{
    EXPECT_STREQ(GetGeodeticDatumTypeName(1), "WGS 72");
    EXPECT_STREQ(GetGeodeticDatumTypeName(2), "WGS 84");
    EXPECT_STREQ(GetGeodeticDatumTypeName(0), "");
    EXPECT_STREQ(GetGeodeticDatumTypeName(kGeodeticDatumCount + 1), "");
    std::set<std::string> names;
    for (int code = 1; code <= kGeodeticDatumCount; ++code)
        EXPECT_TRUE(names.insert(GetGeodeticDatumTypeName(code)).second) << code;

    // Starting from 9 shows that the zeros below were written by the call and not left over.
    double dLat = 9.0, dLon = 9.0;
    EXPECT_EQ(CalcCorrections(2, 0.7, -2.0, &dLat, &dLon, 0), 0);
    EXPECT_EQ(dLat, 0.0);
    EXPECT_EQ(dLon, 0.0);
    dLat = dLon = 9.0;
    EXPECT_NE(CalcCorrections(kGeodeticDatumCount + 1, 0.7, 0.1, &dLat, &dLon, 0), 0);
    EXPECT_EQ(dLat, 0.0);
    EXPECT_EQ(dLon, 0.0);
    EXPECT_NE(CalcCorrections(3, std::nan(""), 0.1, &dLat, &dLon, 0), 0);
    EXPECT_NE(CalcCorrections(3, 0.1, 0.1, nullptr, &dLon, 0), 0);
}

// Every datum at the middle of its transformation's area and near a corner of it; WGS 72 at a table of
// places including the antimeridian and high latitudes.
TEST(DatumShiftTest, ShiftsAgreeWithProjToAMillimetre)
{
    ProjContext proj;
    int compared = 0;
    for (int code = 1; code <= kGeodeticDatumCount; ++code) {
        const std::string name = GetGeodeticDatumTypeName(code);
        ASSERT_EQ(name, kRows[code - 1].name);
        const int epsg = kRows[code - 1].epsgTransformation;
        if (epsg == 0) // WGS 84 itself
            continue;
        PJ* op = proj_create_from_database(proj.ctx, "EPSG", std::to_string(epsg).c_str(),
                                           PJ_CATEGORY_COORDINATE_OPERATION, 0, nullptr);
        if (!op)
            GTEST_SKIP() << "PROJ's EPSG database is not installed";
        PJ* lonLat = proj_normalize_for_visualization(proj.ctx, op);
        ASSERT_NE(lonLat, nullptr) << name;
        double west = -180.0, south = -80.0, east = 180.0, north = 80.0;
        proj_get_area_of_use(proj.ctx, op, &west, &south, &east, &north, nullptr);
        // An area from 170 to -170 gets east 190, so its middle is 180 and its second place 172,
        // both inside it.
        if (east < west)
            east += 360.0;
        std::vector<std::pair<double, double>> places = {
            {(west + east) / 2, (south + north) / 2},
            {west + 0.1 * (east - west), south + 0.9 * (north - south)}};
        if (code == 1)
            places = {{179.9, 10.0}, {-179.9, -45.0}, {20.0, 84.0}, {-60.0, -80.0}, {0.0, 0.0}};
        for (auto [lon, lat] : places) {
            lon = std::remainder(lon, 360.0);
            // The normalized operation takes and gives longitude first, in degrees, so lp.lam and
            // lp.phi are degrees here.
            const PJ_COORD out = proj_trans(lonLat, PJ_FWD, proj_coord(lon, lat, 0, 0));
            double dLat = 0.0, dLon = 0.0;
            ASSERT_EQ(CalcCorrections(code, lat * kDeg, lon * kDeg, &dLat, &dLon, 0), 0);
            // 1e-8 degree of latitude is about 1.1 mm on the ground.
            EXPECT_NEAR(lat + dLat / 3600.0, out.lp.phi, 1e-8) << name << " at " << lon << ", " << lat;
            EXPECT_NEAR(std::remainder(lon + dLon / 3600.0 - out.lp.lam, 360.0), 0.0, 1e-8)
                << name << " at " << lon << ", " << lat;
            ++compared;
        }
        proj_destroy(lonLat);
        proj_destroy(op);
    }
    // Guards against a loop that compares almost nothing: 129 datums at two places and WGS 72 at
    // five make 263.
    EXPECT_GT(compared, 250);
}

} // namespace
