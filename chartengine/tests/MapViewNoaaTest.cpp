// A view over a real NOAA cell (shared data; skipped when absent).
#include "ViewHarness.h"

#include "ChartDatabases.h"

#include "chartengine/DatasetFields.h"
#include "devtools/testsupport/TestSupport.h"
#include "engine/IGeoDataSetIterator.h"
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
    // The database gets the directory of the cell, not the file. It is declared before the harness
    // and so outlives the view that draws from it.
    chartdb::TestDatabase db("NOAA", {QFileInfo(base).absolutePath()});
    ASSERT_NE(db.Get(), nullptr);

    // Centred on the cell at its compilation scale.
    viewtest::ViewHarness h(1024, 768);
    ASSERT_TRUE(h.InitAndAttach());
    std::uint32_t scale = 0;
    h.ShowFirstDataset(db.Get(), &scale);
    const QImage image = h.Picture();
    image.save(QDir(testsupport::TestOutputDir()).filePath("mapview-noaa.png"));
    std::set<QRgb> colours;
    // Samples each fifth pixel in both directions. A picture of background alone would give one
    // colour, so more than five mean that chart content was drawn.
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 5u);
    std::vector<TMapViewScaleLevel> levels;
    EXPECT_TRUE(h.view.GetScaleLevels(&levels, false, nullptr));
    // Without a position the view reports the scale of the dataset it was just centred on.
    EXPECT_EQ(h.view.GetChartScaleAt(nullptr), scale);
}
