// Coverage, dataset and scale-level questions of a view over the demo charts.
#include "ViewHarness.h"

#include "DemoDatabase.h"
#include "devtools/demochart/DemoChartPlaces.h"

#include <gtest/gtest.h>

#include <cfloat>

using viewtest::Deg;
using viewtest::ViewHarness;

namespace {

// Asks a chart view which charts lie at a position and how its scale relates to theirs. Each test
// starts from the fixture's view, bound to the demo database at 1:20,000 and waited for until
// idle, because the answers depend on the charts loaded. The demo places are given in degrees and
// are converted here to the view's own position units. Two overlapping cells carry the
// expectations: an approach cell at 1:45,000 and, inside it, a harbour cell at 1:12,000. Tests
// that move the view read the result back through GetState.
GeoPoint At(demochart::GeoPoint p)
{
    return Deg(p.lon, p.lat);
}

class CoverageView : public cetest::DemoDatabaseSuite {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests may rely on a
        // bound view.
        ASSERT_NE(Database(), nullptr);
        ASSERT_TRUE(h.InitAndAttach());
        TMapViewInitialValues v;
        // Lies between the two cells' scales, 12000 and 45000, so the view is too coarse for one
        // and too fine for the other.
        v.scale = 20000;
        v.centreLon = At(demochart::kStartCentre).lon;
        v.centreLat = At(demochart::kStartCentre).lat;
        h.Bind(Database(), v);
        ASSERT_TRUE(h.WaitForPictures(1));
        h.WaitUntilIdle();
    }
    ViewHarness h{800, 600};
};

} // namespace

TEST_F(CoverageView, ScaleLevelsOfBothCellsAtTheCentre)
{
    std::vector<TMapViewScaleLevel> levels;
    // With no position given the view answers for its centre, where both cells lie.
    ASSERT_TRUE(h.view.GetScaleLevels(&levels, false, nullptr));
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].band, 5); // usage bands of the dataset record: approach 5, harbour 6
    EXPECT_EQ(levels[0].scale, 45000u);
    EXPECT_EQ(levels[1].band, 6);
    EXPECT_EQ(levels[1].scale, 12000u);
    EXPECT_TRUE(levels[0].enc && levels[1].enc);
    // Outside the harbour cell only the approach cell is there.
    levels.clear();
    const GeoPoint approach = At(demochart::kApproachDeepWater);
    ASSERT_TRUE(h.view.GetScaleLevels(&levels, false, &approach));
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].scale, 45000u);
}

TEST_F(CoverageView, ChartAndBestScale)
{
    const GeoPoint harbour = At(demochart::kHarbourDeepWater);
    EXPECT_EQ(h.view.GetChartScaleAt(&harbour), 12000u);
    EXPECT_EQ(h.view.GetBestScaleAt(&harbour, false), 12000u);
    const GeoPoint approach = At(demochart::kApproachDeepWater);
    EXPECT_EQ(h.view.GetBestScaleAt(&approach, false), 45000u);
    EXPECT_EQ(h.view.CompareScaleAt(&harbour, nullptr), -1); // 1:20,000 is smaller than the chart's scale
    EXPECT_EQ(h.view.GetOverscaleState(), 1);                // but larger than the approach cell's
}

TEST_F(CoverageView, NoChartsAtAPosition)
{
    const GeoPoint nowhere = Deg(-30.0, 10.0);
    // Without a chart the chart scale falls back to the view's own 1:20,000, while the best scale
    // reports 0.
    EXPECT_EQ(h.view.GetChartScaleAt(&nowhere), 20000u);
    EXPECT_EQ(h.view.GetBestScaleAt(&nowhere, false), 0u);
    EXPECT_EQ(h.view.ZoomToBestScale(false, &nowhere), 0);
    std::vector<std::string> dbs, cells;
    EXPECT_FALSE(h.view.GetDatabasesAtPosition(&nowhere, &dbs, &cells, false, false, false));
    EXPECT_FALSE(h.view.HasEncAt(&nowhere));
}

TEST_F(CoverageView, ScaleZeroAndBestTakeTheChartAtTheCentre)
{
    double s = 0;
    std::int32_t lon, lat;
    // The centre is read first and handed back unchanged, so that PutState changes the scale
    // alone.
    h.view.GetState(nullptr, &lon, &lat, nullptr, nullptr);
    // DBL_MAX stands for the best scale at the centre, here the harbour cell's 12000.
    h.view.PutState(DBL_MAX, lon, lat, 0.0, 0);
    // Starts at 1 so that the 0 expected below must have been written by GetState.
    std::uint32_t sel = 1;
    h.view.GetState(&s, nullptr, nullptr, nullptr, &sel);
    EXPECT_EQ(s, 12000.0);
    EXPECT_EQ(sel, 0u); // the charts still follow the display scale
    EXPECT_EQ(h.view.ZoomToChartScale(nullptr), 12000);
}

TEST_F(CoverageView, CellsEncAndUpdatesAtAPosition)
{
    const GeoPoint harbour = At(demochart::kHarbourDeepWater);
    std::vector<std::string> dbs, cells;
    ASSERT_TRUE(h.view.GetDatabasesAtPosition(&harbour, &dbs, &cells, false, false, false));
    EXPECT_EQ(dbs, std::vector<std::string>{"Demo"});
    EXPECT_EQ(cells, std::vector<std::string>{"XX5DEMO1"});
    dbs.clear();
    cells.clear();
    EXPECT_FALSE(h.view.GetDatabasesAtPosition(&harbour, &dbs, &cells, false, false, true)); // not "(..."
    EXPECT_TRUE(h.view.HasEncAt(&harbour));
    EXPECT_TRUE(h.view.IsEncDatasetAt(&harbour));
    EXPECT_FALSE(h.view.IsBestDatasetOutdated(&harbour));
    EXPECT_TRUE(h.view.IsPointVisible(harbour.lon, harbour.lat));
    EXPECT_FALSE(h.view.IsPointVisible(Deg(11.5, 58.9).lon, Deg(11.5, 58.9).lat));
}

TEST_F(CoverageView, DatasetDrawnAtAPosition)
{
    IGeoDatabase* db = nullptr;
    GUID id{};
    // The database pointer is required. This call takes degrees with the longitude first, unlike
    // ZoomToRect and GeoToScreenDeg below.
    EXPECT_EQ(h.view.FindDatasetAt(10.0, 58.0, nullptr, &id), E_INVALIDARG);
    ASSERT_EQ(
        h.view.FindDatasetAt(demochart::kHarbourDeepWater.lon, demochart::kHarbourDeepWater.lat, &db, &id),
        S_OK);
    EXPECT_EQ(db, Database());
    EXPECT_EQ(id, DatasetKey(cetest::kHarbourCell));
    // The returned database carries a reference that the caller has to give back.
    db->Release();
}

TEST_F(CoverageView, CentreOnADataset)
{
    const GUID key = DatasetKey(cetest::kHarbourCell);
    EXPECT_EQ(h.view.CentreOnDataset("Demo", nullptr), E_INVALIDARG);
    // An unknown database name is not an error code but S_FALSE, so a plain success test would
    // miss it.
    EXPECT_EQ(h.view.CentreOnDataset("Other", &key), S_FALSE);
    ASSERT_EQ(h.view.CentreOnDataset("Demo", &key), S_OK);
    double s = 0;
    std::int32_t lon = 0, lat = 0;
    h.view.GetState(&s, &lon, &lat, nullptr, nullptr);
    EXPECT_EQ(s, 12000.0);
    // The exact centre is left open; it only has to fall inside this box around the harbour cell.
    EXPECT_GT(lon, Deg(10.63, 0).lon);
    EXPECT_LT(lon, Deg(10.69, 0).lon);
    EXPECT_GT(lat, Deg(0, 58.885).lat);
    EXPECT_LT(lat, Deg(0, 58.915).lat);
}

TEST_F(CoverageView, ZoomToARectangleFitsIt)
{
    // Corners are given latitude first: south-west, then north-east. Their middle is 58.9 north,
    // 10.66 east, which the centre must match.
    ASSERT_EQ(h.view.ZoomToRect(58.885, 10.63, 58.915, 10.69, true), S_OK);
    h.view.ApplyState(true);
    double s = 0;
    std::int32_t lon = 0, lat = 0;
    h.view.GetState(&s, &lon, &lat, nullptr, nullptr);
    // Converting and halving whole-number positions may round, hence the tolerance of 2 units.
    EXPECT_NEAR(lon, Deg(10.66, 0).lon, 2);
    EXPECT_NEAR(lat, Deg(0, 58.9).lat, 2);
    // Both corners are on screen and the box fills most of the window's smaller side.
    int x1, y1, x2, y2;
    ASSERT_EQ(h.view.GeoToScreenDeg(58.885, 10.63, &x1, &y1), S_OK);
    ASSERT_EQ(h.view.GeoToScreenDeg(58.915, 10.69, &x2, &y2), S_OK);
    EXPECT_GE(std::min(x1, x2), 0);
    EXPECT_LE(std::max(x1, x2), 800);
    EXPECT_GE(std::min(y1, y2), 0);
    EXPECT_LE(std::max(y1, y2), 600);
    // More than half of the window's 600 pixels of height, so a zoom that merely contains the box
    // is not enough.
    EXPECT_GT(std::max(std::abs(x2 - x1), std::abs(y2 - y1)), 300);
    // Without the fit flag only the centre moves.
    ASSERT_EQ(h.view.ZoomToRect(58.86, 10.60, 58.88, 10.62, false), S_OK);
    double after = 0;
    h.view.GetState(&after, nullptr, nullptr, nullptr, nullptr);
    // Compared exactly, as the scale must not be touched at all.
    EXPECT_EQ(after, s);
}
