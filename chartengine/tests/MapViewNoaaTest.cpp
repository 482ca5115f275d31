// A view over a real NOAA cell (shared data; skipped when absent).
#include "ViewHarness.h"

#include "ChartDatabases.h"

#include "chartengine/DatasetFields.h"
#include "devtools/testsupport/TestSupport.h"
#include "platform/chartengine/IGeoDataSetIterator.h"
#include "platform/com/SafeArray.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

TEST(MapViewNoaa, DrawsARealCellAtItsCompilationScale)
{
    CORVI_REQUIRE_SHARED(base, "enc/US4MD81M/US4MD81M.000");
    chartdb::TestDatabase db("NOAA", {QFileInfo(base).absolutePath()});
    ASSERT_NE(db.Get(), nullptr);

    // The cell's bounds and scale from its dataset record.
    RefPtr<IGeoDataSetIterator> it;
    ASSERT_EQ(db->EnumDataSets(it.Put()), S_OK);
    GUID key;
    ASSERT_EQ(it->Next(1, &key, nullptr), S_OK);
    SAFEARRAY* record = nullptr;
    ASSERT_EQ(db->GetDataSetInfo(key, &record), S_OK);
    std::int32_t bounds[4];
    std::memcpy(bounds, record->data.data(), sizeof bounds);
    DatasetFields fields;
    ASSERT_TRUE(fields.Read(record));
    SafeArrayDestroy(record);

    viewtest::ViewHarness h(1024, 768);
    ASSERT_TRUE(h.InitAndAttach());
    TMapViewInitialValues v;
    v.centreLon = bounds[0] + (bounds[2] - bounds[0]) / 2;
    v.centreLat = static_cast<std::int32_t>((static_cast<std::int64_t>(bounds[1]) + bounds[3]) / 2);
    v.scale = fields.scale;
    h.Bind(db.Get(), v);
    ASSERT_TRUE(h.WaitForPictures(1));
    h.WaitUntilIdle();

    QImage image(h.window.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    ASSERT_EQ(h.view.Paint(&painter), 0);
    painter.end();
    image.save(QDir(testsupport::TestOutputDir()).filePath("mapview-noaa.png"));
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 5u);
    std::vector<TMapViewScaleLevel> levels;
    EXPECT_TRUE(h.view.GetScaleLevels(&levels, false, nullptr));
    EXPECT_EQ(h.view.GetChartScaleAt(nullptr), fields.scale);
}
