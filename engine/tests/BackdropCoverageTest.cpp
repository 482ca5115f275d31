// The no-data backdrop painted only where no chart covers the picture: the picture is the same, pixel for
// pixel, as with the backdrop painted over the whole picture underneath the charts.
#include "ChartDatabases.h"
#include "ChartPictures.h"

#include "devtools/testsupport/TestSupport.h"

#include <QDir>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

namespace {

// Pixels that differ between two pictures of the same size.
int DifferentPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++n;
    return n;
}

std::int64_t Area(const QRegion& region)
{
    std::int64_t n = 0;
    for (const QRect& r : region)
        n += static_cast<std::int64_t>(r.width()) * r.height();
    return n;
}

struct Case {
    const char* name;
    std::int32_t scale;
    double lon;
    double lat;
    double rotation;
    std::int32_t scheme;
    bool depthAreasOff = false; // the depth areas' viewing group switched off: the backdrop everywhere
    enum class Backdrop { Half, Everywhere, Nowhere, Any } backdrop = Backdrop::Half; // where it is painted
};

void ExpectSamePictures(IGeoDatabase2* db, const Case& c)
{
    SCOPED_TRACE(c.name);
    chartpic::ChartView view;
    view.scale = c.scale;
    view.lon = c.lon;
    view.lat = c.lat;
    view.rotation = c.rotation;
    view.scheme = c.scheme;
    if (c.depthAreasOff)
        view.groupsOff = {13030};
    view.width = 640;
    view.height = 400;
    const chartpic::ChartPicture whole = chartpic::DrawChart({db}, view);
    view.backdropWhereUncovered = true;
    const chartpic::ChartPicture open = chartpic::DrawChart({db}, view);
    ASSERT_TRUE(open.image.save(
        QDir(testsupport::TestOutputDir()).filePath(QStringLiteral("backdrop_%1.png").arg(c.name))));
    // Half on the charts, half off: the backdrop is left out under the charts, painted beside them.
    const std::int64_t all = static_cast<std::int64_t>(view.width) * view.height;
    switch (c.depthAreasOff ? Case::Backdrop::Everywhere : c.backdrop) {
    case Case::Backdrop::Half:
        EXPECT_GT(Area(open.backdrop), all / 10);
        EXPECT_LT(Area(open.backdrop), all * 9 / 10);
        break;
    case Case::Backdrop::Everywhere:
        EXPECT_EQ(Area(open.backdrop), all);
        break;
    case Case::Backdrop::Nowhere:
        EXPECT_EQ(Area(open.backdrop), 0);
        break;
    case Case::Backdrop::Any:
        break;
    }
    EXPECT_EQ(DifferentPixels(whole.image, open.image), 0);
}

TEST(BackdropCoverage, DemoCellsHalfCoveredSamePicture)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    // The demo cells' west edge through the middle of the view.
    RefPtr<IGeoDataSetIterator> it;
    GeoRect everywhere{-0x7FFFFFFF, -0x3FFFFFFF, 0x7FFFFFFF, 0x3FFFFFFF};
    GeoCover cover;
    GeoCover__asn_GeoRect(&cover, &everywhere);
    ASSERT_EQ(db->SelectDataSets(&cover, 0, kChartScaleLimit, it.Put()), S_OK);
    GeoRect bounds{0x7FFFFFFF, 0x3FFFFFFF, -0x7FFFFFFF, -0x3FFFFFFF};
    it->Reset();
    GUID key;
    while (it->Next(1, &key, nullptr) == S_OK) {
        SAFEARRAY* info = nullptr;
        ASSERT_EQ(db->GetDataSetInfo(key, &info), S_OK);
        GeoRect r;
        std::memcpy(&r, info->data.data(), sizeof r);
        SafeArrayDestroy(info);
        bounds = {std::min(bounds.west, r.west), std::min(bounds.south, r.south),
                  std::max(bounds.east, r.east), std::max(bounds.north, r.north)};
    }
    const double west = nrm2deg(bounds.west), mid = nrm2deg(bounds.south / 2 + bounds.north / 2);
    for (const Case& c :
         {Case{"demo_day", 20000, west, mid, 0.0, 0}, Case{"demo_night", 20000, west, mid, 0.0, 4},
          Case{"demo_turned", 20000, west, mid, 30.0, 0},
          Case{"demo_depth_areas_off", 20000, west, mid, 0.0, 0, true}})
        ExpectSamePictures(db.Get(), c);
}

TEST(BackdropCoverage, RealCellsHalfCoveredSamePicture)
{
    CORVI_REQUIRE_SHARED(harbour, "enc/US5AK5SI_ENC_ROOT");
    CORVI_REQUIRE_SHARED(approach, "enc/US4AK4PH_ENC_ROOT");
    chartdb::TestDatabase db("Homer", {harbour, approach});
    ASSERT_TRUE(db.Get());
    // The approach cell's west edge (it lies east of -151.8 only) and its
    // south edge, each through the middle of the view.
    for (const Case& c : {Case{"approach_west_edge", 22000, -151.80, 59.55, 0.0, 0},
                          Case{"approach_south_edge", 90000, -151.5, 59.40, 0.0, 3}})
        ExpectSamePictures(db.Get(), c);
}

// Coastal and approach cells with their many coverage polygons: at the coastal cell's edges, and at an
// approach cell's edge inside the coastal cell, which fills in beside it (no backdrop at all).
TEST(BackdropCoverage, CoastalAndApproachCellsSamePicture)
{
    CORVI_REQUIRE_SHARED(coastal, "enc/US3AK12M_ENC_ROOT");
    CORVI_REQUIRE_SHARED(west, "enc/US4AK4OG_ENC_ROOT");
    CORVI_REQUIRE_SHARED(east, "enc/US4AK4PH_ENC_ROOT");
    chartdb::TestDatabase db("Cook", {coastal, west, east});
    ASSERT_TRUE(db.Get());
    for (const Case& c :
         {Case{"coastal_east_edge", 200000, -150.745, 59.5, 0.0, 0},
          Case{"coastal_north_edge_turned", 200000, -152.5, 60.29, 20.0, 4, false, Case::Backdrop::Any},
          Case{"approach_cells_meeting", 45000, -152.4, 59.25, 0.0, 0, false, Case::Backdrop::Nowhere}})
        ExpectSamePictures(db.Get(), c);
}

} // namespace
