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
    if (c.depthAreasOff) {
        EXPECT_EQ(Area(open.backdrop), all);
    } else {
        EXPECT_GT(Area(open.backdrop), all / 10);
        EXPECT_LT(Area(open.backdrop), all * 9 / 10);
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

} // namespace
