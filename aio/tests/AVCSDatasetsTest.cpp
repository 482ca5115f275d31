// The AVCS cells a picture shows, from the picture's record of its databases, and where a notice may be
// drawn: the union of its affected cells' shown areas cut to the drawing rectangle.
#include "aio/data/AVCSDatasets.h"
#include "aio/data/AIOClipping.h"
#include "aio/tests/AIOTestKit.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "engine/ChartEngineClasses.h"
#include "engine/IGeoDatabase2.h"
#include "engine/IGeoInfoRecorder.h"
#include "engine/import/Importer.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "engine/store/ObjectId.h"
#include "platform/com/ClassRegistry.h"

#include <QRegion>

namespace {

using aiotest::AIOFixture;
using ostrel::AVCSDatasetMap;

// Imports the demo cells into real chart databases, records by hand which areas a picture shows,
// and checks what the overlay makes of that record. The recorder and the geo info are two
// interfaces of one object: Shows writes through the first, and CollectVisibleAVCSDatasets reads
// through the second into a map keyed by cell name. AIOClipping then works on the caller's map
// itself and keeps each computed area there, so the map has to outlive it. Coverage must be
// recorded before the datasets are collected.
const GUID kApproach = ce::MakeDatasetKey(demochart::kApproachCellName);
const GUID kHarbour = ce::MakeDatasetKey(demochart::kHarbourCellName);

class AVCSDatasetsTest : public AIOFixture {
protected:
    void SetUp() override
    {
        // Has to come first: it sets the SDK version code, and with a code of 0
        // OstrelAIOManager::Instance gives no manager.
        AIOFixture::SetUp();
        // Needed before the CoCreateInstance calls here and in Database, which find their classes
        // by registration.
        RegisterChartEngineClasses();
        ASSERT_EQ(CoCreateInstance(CLSID_GeoInfo, &info_), S_OK);
        recorder_ = info_.As<IGeoInfoRecorder>(IID_IGeoInfoRecorder);
        ASSERT_TRUE(recorder_.Get());
        manager_ = ostrel::OstrelAIOManager::Instance();
        ASSERT_TRUE(manager_.Get());
    }

    // The demo cells imported into a chart database installed under `name`, opened by name.
    RefPtr<IGeoDatabase2> Database(const std::string& name)
    {
        // Each name gets its own folder, so two databases in one test hold the same cells but are
        // separate stores.
        const QString folder = home_.file(QString::fromStdString("charts/" + name));
        {
            // The inner block lets go of the importer and the store before the folder is installed
            // and opened again by name.
            std::string error;
            auto store = ce::ChartStore::Open(folder, true, &error);
            EXPECT_TRUE(store) << error;
            // A fatal gtest assertion needs a function returning void, so this one reports with
            // EXPECT and leaves with an empty pointer.
            if (!store)
                return {};
            ce::Importer importer(*store);
            for (const ce::ImportResult& r : importer.Import(QStringLiteral(CORVI_DEMO_CHARTS_DIR)))
                EXPECT_FALSE(r.Refused()) << r.Summary();
        }
        EXPECT_TRUE(ce::DatabaseRegistry::Install(name, folder, 1));
        RefPtr<IGeoDatabase2> db;
        EXPECT_EQ(CoCreateInstance(CLSID_GeoDatabase, &db), S_OK);
        EXPECT_EQ(db->Open(QString::fromStdString(name).toStdU16String().c_str()), S_OK);
        return db;
    }

    // The area is in device pixels of the picture. Recording it is also what brings the database
    // into the picture's list of databases.
    void Shows(IGeoDatabase2* db, const GUID& dataset, const QRegion& area)
    {
        ASSERT_EQ(recorder_->RecordCoverage(db, dataset, area), S_OK);
    }

    RefPtr<IGeoInfo> info_;
    RefPtr<IGeoInfoRecorder> recorder_;
    sdk::SDKRefPtr<ostrel::OstrelAIOManager> manager_;
};

// Comparing the whole set of names catches a surplus cell as well as a missing one.
std::set<std::wstring> Keys(const AVCSDatasetMap& m)
{
    std::set<std::wstring> out;
    for (const auto& entry : m)
        out.insert(entry.first);
    return out;
}

TEST_F(AVCSDatasetsTest, CellsOfTheAVCSDatabasesShown)
{
    // Both databases are filled from the same demo cells, so only the name can make the difference
    // in what is collected.
    auto caes = Database("CAES");
    auto world = Database("World");
    ASSERT_TRUE(caes.Get() && world.Get());
    AVCSDatasetMap map;
    // Nothing drawn yet: no databases, success.
    EXPECT_EQ(ostrel::CollectVisibleAVCSDatasets(info_, manager_.Get(), &map), 0);
    EXPECT_TRUE(map.empty());

    Shows(world.Get(), kApproach, QRegion(0, 0, 100, 100));
    EXPECT_EQ(ostrel::CollectVisibleAVCSDatasets(info_, manager_.Get(), &map), 0);
    EXPECT_TRUE(map.empty()) << "a database that is no AVCS database contributes nothing";

    Shows(caes.Get(), kApproach, QRegion(0, 0, 200, 100));
    Shows(caes.Get(), kHarbour, QRegion(50, 20, 40, 40));
    ASSERT_EQ(ostrel::CollectVisibleAVCSDatasets(info_, manager_.Get(), &map), 0);
    EXPECT_EQ(Keys(map), (std::set<std::wstring>{L"XX4DEMO1", L"XX5DEMO1"}));
    const ostrel::AVCSDatasetInfo& approach = map.at(L"XX4DEMO1");
    EXPECT_EQ(approach.datasetGuid, kApproach);
    // World still shows this same cell in the picture, so the entry has to point to the CAES
    // object.
    EXPECT_EQ(approach.database, static_cast<IUnknown*>(caes.Get()));
    EXPECT_EQ(approach.geoInfo.Get(), info_.Get());
    EXPECT_TRUE(approach.dataset.Get());
    // Collecting leaves the area unset; AIOClipping computes it on first request.
    EXPECT_FALSE(approach.boundsPath);

    // The map still holds two cells from the call above, and a refused call must empty it too.
    EXPECT_EQ(ostrel::CollectVisibleAVCSDatasets({}, manager_.Get(), &map), sdkr::kNullPointer);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(ostrel::CollectVisibleAVCSDatasets(info_, nullptr, &map), sdkr::kNotInitialized);
}

// The same cell in both AVCS databases: the database listed later wins.
TEST_F(AVCSDatasetsTest, LaterAVCSDatabaseWins)
{
    auto caes = Database("CAES");
    auto uk = Database("(S63-GB)");
    Shows(caes.Get(), kHarbour, QRegion(0, 0, 10, 10));
    Shows(uk.Get(), kHarbour, QRegion(0, 0, 20, 20));
    AVCSDatasetMap map;
    ASSERT_EQ(ostrel::CollectVisibleAVCSDatasets(info_, manager_.Get(), &map), 0);
    // Both databases supply the same cell name as key, so one entry remains, not two.
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->second.database, static_cast<IUnknown*>(uk.Get()));
}

TEST_F(AVCSDatasetsTest, ClippingToTheAffectedCellsShown)
{
    auto caes = Database("CAES");
    // Along x the approach cell covers 0 to 100 and the harbour cell 150 to 250, leaving a gap
    // from 100 to 150. Cut to the drawing rectangle, 50 to 200, they leave 50 to 100 and 150 to
    // 200, so the probe at 120 tells the union from the full rectangle.
    Shows(caes.Get(), kApproach, QRegion(0, 0, 100, 100));
    Shows(caes.Get(), kHarbour, QRegion(150, 0, 100, 100));
    AVCSDatasetMap map;
    ASSERT_EQ(ostrel::CollectVisibleAVCSDatasets(info_, manager_.Get(), &map), 0);
    // A cell known to the map whose picture shows nothing of it.
    map[L"XX9EMPTY"] = map.at(L"XX4DEMO1");
    // The copied entry keeps a valid database and geo info; only the key changes, to one without
    // recorded coverage. The lookup therefore succeeds and yields no area.
    map[L"XX9EMPTY"].datasetGuid = ce::MakeDatasetKey("XX9EMPTY");

    const TMSRect draw{50, 0, 200, 80}; // left, top, right, bottom in picture pixels
    ostrel::AIOClipping clipping(map);
    struct Case {
        const char* what;
        ostrel::AffectedDatasets affected;
        std::vector<QPointF> inside, outside;
    } cases[] = {
        {"no affected cells: the rectangle", {}, {{60, 10}, {120, 10}, {190, 70}}, {{40, 10}, {60, 90}}},
        {"one cell", {L"XX4DEMO1"}, {{60, 10}, {99, 70}}, {{120, 10}, {160, 10}, {20, 10}}},
        {"two cells: their union", {L"XX4DEMO1", L"XX5DEMO1"}, {{60, 10}, {160, 10}}, {{120, 10}, {210, 10}}},
        {"a cell showing nothing counts for nothing", {L"XX9EMPTY"}, {{60, 10}, {120, 10}}, {{210, 10}}},
        {"with a cell showing nothing", {L"XX9EMPTY", L"XX5DEMO1"}, {{160, 10}}, {{60, 10}}},
    };
    // One clipping object serves all cases, so areas computed for an earlier case are reused in
    // later ones. If no affected cell has an area, the whole rectangle is the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPainterPath path;
        ASSERT_EQ(clipping.GetClippingPath(c.affected, draw, &path), 0);
        for (const QPointF& p : c.inside)
            EXPECT_TRUE(path.contains(p)) << p.x() << "," << p.y();
        for (const QPointF& p : c.outside)
            EXPECT_FALSE(path.contains(p)) << p.x() << "," << p.y();
    }
    // Each cell's area asked once in the pass (the empty one each time: nothing cached).
    EXPECT_EQ(clipping.BoundsRequests(), 4);

    QPainterPath path;
    // A name absent from the map is a failure, unlike a known cell that shows nothing.
    EXPECT_EQ(clipping.GetClippingPath({L"XX0NOTON"}, draw, &path), sdkr::kInternal);
    std::optional<QPainterPath> bounds;
    EXPECT_EQ(clipping.GetAVCSDatasetBoundsPath(L"", &bounds), sdkr::kWrongArgument);
    // The kept path has to go first; otherwise it would answer the request and the missing geo
    // info would not be noticed.
    map.at(L"XX4DEMO1").boundsPath.reset();
    map.at(L"XX4DEMO1").geoInfo = nullptr;
    EXPECT_EQ(clipping.GetAVCSDatasetBoundsPath(L"XX4DEMO1", &bounds), sdkr::kInternal);
}

TEST_F(AVCSDatasetsTest, RectanglePathIsOneClosedFigure)
{
    AVCSDatasetMap map;
    ostrel::AIOClipping clipping(map);
    QPainterPath path;
    ASSERT_EQ(clipping.GetClipRectanglePath({10, 20, 110, 220}, &path), 0);
    const QList<QPolygonF> figures = path.toSubpathPolygons();
    ASSERT_EQ(figures.size(), 1);
    // The figure starts at bottom left, runs through bottom right, top right and top left, and
    // repeats its first point, which makes five points for four corners.
    EXPECT_EQ(figures[0], QPolygonF({{10, 220}, {110, 220}, {110, 20}, {10, 20}, {10, 220}}));
    // Made once a pass: a second rectangle gets the first one's path.
    QPainterPath again;
    // A clipping object therefore belongs to one drawing rectangle; another rectangle needs a new
    // object.
    ASSERT_EQ(clipping.GetClipRectanglePath({0, 0, 5, 5}, &again), 0);
    EXPECT_EQ(again, path);
}

// Device pixels of the picture become the painter's logical coordinates.
TEST_F(AVCSDatasetsTest, CellAreasInLogicalCoordinates)
{
    auto caes = Database("CAES");
    Shows(caes.Get(), kApproach, QRegion(100, 100, 50, 50));
    AVCSDatasetMap map;
    ASSERT_EQ(ostrel::CollectVisibleAVCSDatasets(info_, manager_.Get(), &map), 0);
    // Moving by -100 takes the area from 100..150 to 0..50. So (10, 10) is inside, while (110,
    // 110), inside in device pixels, is now outside.
    ostrel::AIOClipping clipping(map, QTransform::fromTranslate(-100, -100));
    std::optional<QPainterPath> bounds;
    ASSERT_EQ(clipping.GetAVCSDatasetBoundsPath(L"XX4DEMO1", &bounds), 0);
    ASSERT_TRUE(bounds);
    EXPECT_TRUE(bounds->contains(QPointF(10, 10)));
    EXPECT_FALSE(bounds->contains(QPointF(110, 110)));
    EXPECT_TRUE(map.at(L"XX4DEMO1").boundsPath); // kept for the rest of the pass
}

} // namespace
