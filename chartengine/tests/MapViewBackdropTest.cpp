// A chart view half on the charts, half off: the no-data backdrop is painted only beside the charts, and the
// picture is the same, pixel for pixel, as with the backdrop painted over the whole picture underneath them
// (as it is while an object filter is on, which may leave gaps in the charts).
#include "ViewHarness.h"

#include "DemoDatabase.h"

#include "chartengine/DatasetFields.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/present/S52Colours.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class MapViewBackdrop : public cetest::DemoDatabaseSuite {};

int DifferentPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++n;
    return n;
}

TEST_F(MapViewBackdrop, HalfOnTheChartsSamePictureAsTheWholeBackdrop)
{
    ASSERT_NE(Database(), nullptr);
    // The approach cell's west edge through the middle of the view, at the cell's compilation scale.
    SAFEARRAY* record = nullptr;
    ASSERT_EQ(Database()->GetDataSetInfo(DatasetKey(cetest::kApproachCell), &record), S_OK);
    std::int32_t bounds[4];
    std::memcpy(bounds, record->data.data(), sizeof bounds);
    DatasetFields fields;
    ASSERT_TRUE(fields.Read(record));
    SafeArrayDestroy(record);

    viewtest::ViewHarness h(800, 600);
    ASSERT_TRUE(h.InitAndAttach());
    TMapViewInitialValues v;
    v.centreLon = bounds[0];
    v.centreLat = static_cast<std::int32_t>((static_cast<std::int64_t>(bounds[1]) + bounds[3]) / 2);
    v.scale = fields.scale;
    h.Bind(Database(), v);
    ASSERT_TRUE(h.WaitForPictures(1));
    h.WaitUntilIdle();
    const QImage beside = h.Picture();
    ASSERT_TRUE(beside.save(QDir(testsupport::TestOutputDir()).filePath("mapview-backdrop-half.png")));

    // An object filter that changes nothing: the backdrop goes under the whole picture again.
    const int before = h.Pictures();
    TMapObjectClassFilter filter;
    filter.Clear();
    filter.flags[1 - 1] = 1; // administration areas shown, as they are anyway
    ASSERT_TRUE(h.view.PutObjectClassFilter(&filter));
    ASSERT_TRUE(h.WaitForPictures(before + 1));
    h.WaitUntilIdle();
    const QImage whole = h.Picture();
    ASSERT_TRUE(whole.save(QDir(testsupport::TestOutputDir()).filePath("mapview-backdrop-whole.png")));

    EXPECT_EQ(DifferentPixels(beside, whole), 0);
    // Both halves show: the backdrop west of the cell, the cell's water east of it.
    const QRgb west = beside.pixel(100, 300) | 0xFF000000u, east = beside.pixel(700, 300) | 0xFF000000u;
    EXPECT_TRUE(west == present::S52Colour(0, present::NODTA) ||
                west == present::S52Colour(0, present::CHGRD));
    EXPECT_NE(east, west);
}

} // namespace
