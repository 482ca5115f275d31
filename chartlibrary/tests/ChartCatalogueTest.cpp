// The catalogue list: builds over a real chart database, rectangle searches across 180 degrees, area tests.
#include "chartlibrary/ChartCatalogue.h"

#include "devtools/testsupport/TestSupport.h"
#include "platform/chartengine/ChartEngineClasses.h"
#include "platform/chartengine/IGeoDatabase2.h"
#include "platform/chartengine/import/Importer.h"
#include "platform/chartengine/store/ChartStore.h"
#include "platform/chartengine/store/DatabaseRegistry.h"
#include "platform/com/ClassRegistry.h"
#include "platform/geodesy/cmgbase.h"

#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>

namespace {

std::int32_t Eu(double degrees)
{
    return deg2nrm(degrees);
}

// The demo cells imported into a database installed as "(Demo)" and opened.
class CatalogueOfDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = dir.filePath("demo");
        {
            std::string error;
            auto store = ce::ChartStore::Open(folder, true, &error);
            ASSERT_TRUE(store) << error;
            ce::Importer importer(*store);
            for (const auto& r : importer.Import(QStringLiteral(CORVI_DEMO_CHARTS_DIR)))
                ASSERT_FALSE(r.Refused()) << r.Summary();
        }
        ASSERT_TRUE(ce::DatabaseRegistry::Install("(Demo)", folder, 1));
        RegisterChartEngineClasses();
        ASSERT_EQ(CoCreateInstance(CLSID_GeoDatabase, &db), S_OK);
        ASSERT_EQ(db->Open(u"(Demo)"), S_OK);
    }
    // Band and agency of a demo cell's record.
    std::pair<std::int32_t, std::int32_t> BandAndAgency(const char* cell)
    {
        GUID key{};
        std::memcpy(reinterpret_cast<char*>(&key) + 8, cell, 8);
        SAFEARRAY* info = nullptr;
        EXPECT_EQ(db->GetDataSetInfo(key, &info), S_OK);
        SafeArrayHolder hold(info);
        std::int32_t band = 0, agency = 0;
        std::memcpy(&band, info->data.data() + 20, 4);
        std::memcpy(&agency, info->data.data() + 52, 4);
        return {band, agency};
    }

    testsupport::TempProgramFolder home;
    QTemporaryDir dir;
    RefPtr<IGeoDatabase2> db;
    cChartCatalogue catalogue;
};

SAFEARRAY* Area(const std::vector<GeoPoint>& points)
{
    SAFEARRAY* area = SafeArrayCreateVector(VT_I4, 0, static_cast<std::uint32_t>(points.size() * 2));
    std::memcpy(area->data.data(), points.data(), points.size() * 8);
    return area;
}

} // namespace

TEST_F(CatalogueOfDatabase, BuildByBandAndAgency)
{
    ASSERT_TRUE(catalogue.Build(db.Get(), 0xFF, -1));
    ASSERT_EQ(catalogue.Count(), 2u);
    EXPECT_EQ(catalogue.Database(), db.Get());
    EXPECT_EQ(catalogue.Cells()[0].Name(), "XX4DEMO1");
    EXPECT_EQ(catalogue.Cells()[0].text, "XX4DEMO1.000");
    SAFEARRAY* info = nullptr;
    EXPECT_TRUE(catalogue.GetDataSetInfo(1, &info));
    SafeArrayDestroy(info);
    EXPECT_FALSE(catalogue.GetDataSetInfo(2, &info));

    EXPECT_TRUE(catalogue.Build(db.Get(), 0, -1));
    EXPECT_EQ(catalogue.Count(), 0u);
    EXPECT_EQ(catalogue.Database(), db.Get());

    const auto [band, agency] = BandAndAgency("XX4DEMO1");
    const auto [otherBand, otherAgency] = BandAndAgency("XX5DEMO1");
    ASSERT_NE(band, otherBand);
    ASSERT_TRUE(catalogue.Build(db.Get(), 1 << band, -1));
    ASSERT_EQ(catalogue.Count(), 1u);
    EXPECT_EQ(catalogue.Cells()[0].Name(), "XX4DEMO1");
    ASSERT_TRUE(catalogue.Build(db.Get(), 0xFF & ~(1 << band), -1));
    EXPECT_EQ(catalogue.Count(), 1u);
    ASSERT_TRUE(catalogue.Build(db.Get(), 0xFF, agency));
    EXPECT_GE(catalogue.Count(), 1u);
    ASSERT_TRUE(catalogue.Build(db.Get(), 0xFF, agency + otherAgency + 12345));
    EXPECT_EQ(catalogue.Count(), 0u);

    catalogue.Clear();
    EXPECT_EQ(catalogue.Database(), nullptr);
    EXPECT_FALSE(catalogue.Build(nullptr, 0xFF, -1));
}

TEST_F(CatalogueOfDatabase, BuildFromNames)
{
    ASSERT_TRUE(catalogue.BuildFromNames(db.Get(), u"XX4DEMO1;XX5DEMO1;"));
    EXPECT_EQ(catalogue.Count(), 2u);
    ASSERT_TRUE(catalogue.BuildFromNames(db.Get(), u"XX4DEMO1;XX5DEMO1"));
    EXPECT_EQ(catalogue.Count(), 1u);
    ASSERT_TRUE(catalogue.BuildFromNames(db.Get(), u"XX4DEM;XX5DEMO1;NOSUCHCL;"));
    ASSERT_EQ(catalogue.Count(), 1u);
    EXPECT_EQ(catalogue.Cells()[0].Name(), "XX5DEMO1");
    EXPECT_FALSE(catalogue.BuildFromNames(db.Get(), nullptr));
}

TEST_F(CatalogueOfDatabase, BuildForArea)
{
    ASSERT_TRUE(catalogue.Build(db.Get(), 0xFF, -1));
    ASSERT_EQ(catalogue.Count(), 2u);
    const cCatalogueCell cell = catalogue.Cells()[0];
    // A closed area around the whole of both cells, with no vertex in them.
    std::int32_t west = cell.west, south = cell.south, east = cell.east, north = cell.north;
    for (const cCatalogueCell& c : catalogue.Cells()) {
        west = std::min(west, c.west);
        south = std::min(south, c.south);
        east = std::max(east, c.east);
        north = std::max(north, c.north);
    }
    const std::int32_t m = Eu(0.5);
    const std::vector<GeoPoint> ring{{west - m, south - m},
                                     {east + m, south - m},
                                     {east + m, north + m},
                                     {west - m, north + m},
                                     {west - m, south - m}};
    SafeArrayHolder area(Area(ring));
    EXPECT_TRUE(catalogue.BuildForArea(db.Get(), area.Get(), 0xFF, -1));
    EXPECT_EQ(catalogue.Count(), 2u);

    // The same points as an open polyline do not touch the cells.
    std::vector<GeoPoint> open = ring;
    open.back() = {west - m, south};
    SafeArrayHolder openArea(Area(open));
    EXPECT_FALSE(catalogue.BuildForArea(db.Get(), openArea.Get(), 0xFF, -1));
    EXPECT_EQ(catalogue.Count(), 0u);
    EXPECT_EQ(catalogue.Database(), db.Get());

    SafeArrayHolder empty(SafeArrayCreateVector(VT_I4, 0, 1));
    EXPECT_FALSE(catalogue.BuildForArea(db.Get(), empty.Get(), 0xFF, -1));
    EXPECT_TRUE(catalogue.BuildForArea(db.Get(), nullptr, 0xFF, -1));
    EXPECT_EQ(catalogue.Count(), 2u);
}

TEST(ChartCatalogue, SearchAcrossTheDateLine)
{
    cChartCatalogue catalogue;
    std::uint8_t record[16];
    const std::int32_t box[4] = {Eu(178), Eu(10), Eu(-178), Eu(12)};
    std::memcpy(record, box, 16);
    ASSERT_TRUE(catalogue.AddCell("GB100001", record, "GB100001.000"));
    const std::int32_t narrow[4] = {Eu(10), Eu(10), Eu(11), Eu(11)};
    std::memcpy(record, narrow, 16);
    ASSERT_TRUE(catalogue.AddCell("GB100002", record, "GB100002.000"));

    EXPECT_EQ(catalogue.FindNext(0, Eu(179.5), Eu(11), Eu(-179.5), Eu(10.5)), 0);
    EXPECT_EQ(catalogue.FindNext(0, Eu(170), Eu(11), Eu(175), Eu(10.5)), -1);
    EXPECT_EQ(catalogue.FindNext(1, Eu(179.5), Eu(11), Eu(-179.5), Eu(10.5)), -1);
    // A wide query holding one end of the entry, and an entry holding the whole query.
    EXPECT_EQ(catalogue.FindNext(0, Eu(5), Eu(20), Eu(10.5), Eu(0)), 1);
    EXPECT_EQ(catalogue.FindNextInRect(0, GeoRect{Eu(10.2), Eu(10.2), Eu(10.4), Eu(10.4)}), 1);
    EXPECT_EQ(catalogue.FindNextInRect(0, GeoRect{Eu(10.2), Eu(12.5), Eu(10.4), Eu(13)}), -1);
    // Growth keeps the entries.
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(catalogue.AddCell("GB100003", record, "x"));
    EXPECT_EQ(catalogue.Count(), 3002u);
    EXPECT_EQ(catalogue.Cells()[0].text, "GB100001.000");
}

TEST(ChartCatalogue, AreaTests)
{
    const GeoRect box{Eu(1), Eu(1), Eu(2), Eu(2)};
    const std::vector<GeoPoint> around{
        {Eu(0), Eu(0)}, {Eu(3), Eu(0)}, {Eu(3), Eu(3)}, {Eu(0), Eu(3)}, {Eu(0), Eu(0)}};
    EXPECT_TRUE(PolylineTouchesRect(box, around.data(), 5, true));
    EXPECT_FALSE(PolylineTouchesRect(box, around.data(), 5, false));
    const std::vector<GeoPoint> through{{Eu(0), Eu(1.5)}, {Eu(3), Eu(1.5)}};
    EXPECT_TRUE(PolylineTouchesRect(box, through.data(), 2, false));
    const std::vector<GeoPoint> inside{{Eu(1.5), Eu(1.5)}};
    EXPECT_TRUE(PolylineTouchesRect(box, inside.data(), 1, false));
    const std::vector<GeoPoint> away{{Eu(5), Eu(5)}, {Eu(6), Eu(5)}, {Eu(6), Eu(6)}, {Eu(5), Eu(5)}};
    EXPECT_FALSE(PolylineTouchesRect(box, away.data(), 4, true));

    const GeoRect bounds = GeoRectOfPoints(around.data(), 5);
    EXPECT_EQ(bounds, (GeoRect{Eu(0), Eu(0), Eu(3), Eu(3)}));
    const std::vector<GeoPoint> dateLine{{Eu(179), Eu(0)}, {Eu(-179), Eu(1)}, {Eu(178), Eu(-1)}};
    EXPECT_EQ(GeoRectOfPoints(dateLine.data(), 3), (GeoRect{Eu(178), Eu(-1), Eu(-179), Eu(1)}));

    int crossings = 0;
    EXPECT_FALSE(SegmentTouchesRect(box, {Eu(0), Eu(3)}, {Eu(0.5), Eu(0)}, &crossings));
    EXPECT_EQ(crossings, 1);
}
