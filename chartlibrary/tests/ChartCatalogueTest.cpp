// The catalogue list: builds over a real chart database, rectangle searches across 180 degrees, area tests;
// the outline drawer: its builds, what it tells of its cells, and its labels where the view cuts an outline.
#include "chartlibrary/ChartCatalogue.h"

#include "chartlibrary/CXChartCatalogue.h"
#include "chartlibrary/ChartCatalog.h"

#include "devtools/testsupport/TestSupport.h"
#include "engine/ChartEngineClasses.h"
#include "engine/IGeoDatabase2.h"
#include "engine/import/Importer.h"
#include "engine/store/ChartStore.h"
#include "engine/store/DatabaseRegistry.h"
#include "engine/tests/EngineObjects.h"
#include "platform/com/ClassRegistry.h"
#include "platform/geodesy/cmgbase.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <array>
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
    // The import works on the store directly; the tests then reach the same folder through the
    // registry and the database object, by the name "(Demo)".
    void SetUp() override
    {
        const QString folder = dir.filePath("demo");
        {
            std::string error;
            // The store lives only in this block, so it is closed before the folder is installed
            // and opened as a database.
            auto store = ce::ChartStore::Open(folder, true, &error);
            ASSERT_TRUE(store) << error;
            ce::Importer importer(*store);
            for (const auto& r : importer.Import(QStringLiteral(CORVI_DEMO_CHARTS_DIR)))
                ASSERT_FALSE(r.Refused()) << r.Summary();
        }
        ASSERT_TRUE(ce::DatabaseRegistry::Install("(Demo)", folder, 1));
        // The classes must be registered first, since CoCreateInstance finds the database class by
        // its identifier.
        RegisterChartEngineClasses();
        ASSERT_EQ(CoCreateInstance(CLSID_GeoDatabase, &db), S_OK);
        ASSERT_EQ(db->Open(u"(Demo)"), S_OK);
    }
    // Band and agency of a demo cell's record.
    std::pair<std::int32_t, std::int32_t> BandAndAgency(const char* cell)
    {
        GUID key{};
        // A dataset key is eight zero bytes followed by the cell name. Eight bytes are copied
        // whatever the length, so the name passed in must have eight characters.
        std::memcpy(reinterpret_cast<char*>(&key) + 8, cell, 8);
        SAFEARRAY* info = nullptr;
        EXPECT_EQ(db->GetDataSetInfo(key, &info), S_OK);
        SafeArrayHolder hold(info);
        std::int32_t band = 0, agency = 0;
        // The information record is a packed byte array: the band lies at byte 20 and the agency
        // at byte 52, each four bytes long.
        std::memcpy(&band, info->data.data() + 20, 4);
        std::memcpy(&agency, info->data.data() + 52, 4);
        return {band, agency};
    }

    // Members are destroyed in reverse order: the catalogue and the database reference go before
    // the temporary folder that holds the database's files.
    testsupport::TempProgramFolder home;
    QTemporaryDir dir;
    RefPtr<IGeoDatabase2> db;
    cChartCatalogue catalogue;
};

SAFEARRAY* Area(const std::vector<GeoPoint>& points)
{
    // Two 32-bit integers for each point, so the element count is twice the number of points and
    // the data takes eight bytes a point. The caller owns the array.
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
    // Index 2 is the first one past the end of a list of two.
    EXPECT_FALSE(catalogue.GetDataSetInfo(2, &info));

    // A mask of 0 selects no band. The build still succeeds, with an empty list and the database
    // remembered.
    EXPECT_TRUE(catalogue.Build(db.Get(), 0, -1));
    EXPECT_EQ(catalogue.Count(), 0u);
    EXPECT_EQ(catalogue.Database(), db.Get());

    const auto [band, agency] = BandAndAgency("XX4DEMO1");
    const auto [otherBand, otherAgency] = BandAndAgency("XX5DEMO1");
    ASSERT_NE(band, otherBand);
    // Bit n of the mask stands for band n: band 3 would be 0x08. The two demo cells differ in
    // band, so one bit picks out one of them.
    ASSERT_TRUE(catalogue.Build(db.Get(), 1 << band, -1));
    ASSERT_EQ(catalogue.Count(), 1u);
    EXPECT_EQ(catalogue.Cells()[0].Name(), "XX4DEMO1");
    // The same mask with that one bit cleared leaves the other cell.
    ASSERT_TRUE(catalogue.Build(db.Get(), 0xFF & ~(1 << band), -1));
    EXPECT_EQ(catalogue.Count(), 1u);
    ASSERT_TRUE(catalogue.Build(db.Get(), 0xFF, agency));
    EXPECT_GE(catalogue.Count(), 1u);
    // The sum of both agency codes plus 12345 matches neither of them, as long as the codes are
    // not negative.
    ASSERT_TRUE(catalogue.Build(db.Get(), 0xFF, agency + otherAgency + 12345));
    EXPECT_EQ(catalogue.Count(), 0u);

    catalogue.Clear();
    // Clear forgets the database too, unlike a build that finds nothing.
    EXPECT_EQ(catalogue.Database(), nullptr);
    EXPECT_FALSE(catalogue.Build(nullptr, 0xFF, -1));
}

TEST_F(CatalogueOfDatabase, BuildFromNames)
{
    ASSERT_TRUE(catalogue.BuildFromNames(db.Get(), u"XX4DEMO1;XX5DEMO1;"));
    EXPECT_EQ(catalogue.Count(), 2u);
    // A name counts only when a semicolon closes it, so the last one is dropped here.
    ASSERT_TRUE(catalogue.BuildFromNames(db.Get(), u"XX4DEMO1;XX5DEMO1"));
    EXPECT_EQ(catalogue.Count(), 1u);
    // A name shorter than eight characters and a name not in the database are passed over without
    // failing the build.
    ASSERT_TRUE(catalogue.BuildFromNames(db.Get(), u"XX4DEM;XX5DEMO1;NOSUCHCL;"));
    ASSERT_EQ(catalogue.Count(), 1u);
    EXPECT_EQ(catalogue.Cells()[0].Name(), "XX5DEMO1");
    EXPECT_FALSE(catalogue.BuildFromNames(db.Get(), nullptr));
}

TEST_F(CatalogueOfDatabase, BuildForArea)
{
    ASSERT_TRUE(catalogue.Build(db.Get(), 0xFF, -1));
    ASSERT_EQ(catalogue.Count(), 2u);
    // A copy, because the later builds replace the list it comes from.
    const cCatalogueCell cell = catalogue.Cells()[0];
    // A closed area around the whole of both cells, with no vertex in them.
    std::int32_t west = cell.west, south = cell.south, east = cell.east, north = cell.north;
    for (const cCatalogueCell& c : catalogue.Cells()) {
        west = std::min(west, c.west);
        south = std::min(south, c.south);
        east = std::max(east, c.east);
        north = std::max(north, c.north);
    }
    // Half a degree of margin on each side keeps the corners out of the cells; they can be found
    // only by lying inside the area.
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
    // The last point no longer equals the first, so the line encloses nothing. It still runs half
    // a degree outside the cells, and so meets neither.
    open.back() = {west - m, south};
    SafeArrayHolder openArea(Area(open));
    EXPECT_FALSE(catalogue.BuildForArea(db.Get(), openArea.Get(), 0xFF, -1));
    EXPECT_EQ(catalogue.Count(), 0u);
    EXPECT_EQ(catalogue.Database(), db.Get());

    // A single integer is half a point and makes no area. A null area, as in the next call, means
    // no limit by area, and both cells are taken.
    SafeArrayHolder empty(SafeArrayCreateVector(VT_I4, 0, 1));
    EXPECT_FALSE(catalogue.BuildForArea(db.Get(), empty.Get(), 0xFF, -1));
    EXPECT_TRUE(catalogue.BuildForArea(db.Get(), nullptr, 0xFF, -1));
    EXPECT_EQ(catalogue.Count(), 2u);
}

TEST(ChartCatalogue, SearchAcrossTheDateLine)
{
    cChartCatalogue catalogue;
    std::uint8_t record[16];
    // The record begins with west, south, east and north. This box runs from 178 east across 180
    // degrees to 178 west, so its west is greater than its east and it is four degrees wide.
    const std::int32_t box[4] = {Eu(178), Eu(10), Eu(-178), Eu(12)};
    std::memcpy(record, box, 16);
    ASSERT_TRUE(catalogue.AddCell("GB100001", record, "GB100001.000"));
    const std::int32_t narrow[4] = {Eu(10), Eu(10), Eu(11), Eu(11)};
    std::memcpy(record, narrow, 16);
    ASSERT_TRUE(catalogue.AddCell("GB100002", record, "GB100002.000"));

    // FindNext takes the start index, then west, north, east and south. This query crosses 180
    // degrees as well and lies within the first entry.
    EXPECT_EQ(catalogue.FindNext(0, Eu(179.5), Eu(11), Eu(-179.5), Eu(10.5)), 0);
    // The query ends at 175 degrees, three degrees short of the entry's west side.
    EXPECT_EQ(catalogue.FindNext(0, Eu(170), Eu(11), Eu(175), Eu(10.5)), -1);
    // The search starts at the given index, so the match at 0 is not seen from 1.
    EXPECT_EQ(catalogue.FindNext(1, Eu(179.5), Eu(11), Eu(-179.5), Eu(10.5)), -1);
    // A wide query holding one end of the entry, and an entry holding the whole query.
    EXPECT_EQ(catalogue.FindNext(0, Eu(5), Eu(20), Eu(10.5), Eu(0)), 1);
    // A GeoRect lists west, south, east and north, unlike the argument order of FindNext.
    EXPECT_EQ(catalogue.FindNextInRect(0, GeoRect{Eu(10.2), Eu(10.2), Eu(10.4), Eu(10.4)}), 1);
    // The longitudes fit the second entry, but the query begins at latitude 12.5 and the entry
    // ends at 11.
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
    // The ring passes round the box without meeting its sides. Only the test for lying inside
    // finds it, and that is made when the last argument says the line is closed.
    EXPECT_TRUE(PolylineTouchesRect(box, around.data(), 5, true));
    EXPECT_FALSE(PolylineTouchesRect(box, around.data(), 5, false));
    // Neither end lies in the box, so the crossing segment itself has to be noticed.
    const std::vector<GeoPoint> through{{Eu(0), Eu(1.5)}, {Eu(3), Eu(1.5)}};
    EXPECT_TRUE(PolylineTouchesRect(box, through.data(), 2, false));
    // One point makes no segment, yet it counts when it lies in the box.
    const std::vector<GeoPoint> inside{{Eu(1.5), Eu(1.5)}};
    EXPECT_TRUE(PolylineTouchesRect(box, inside.data(), 1, false));
    const std::vector<GeoPoint> away{{Eu(5), Eu(5)}, {Eu(6), Eu(5)}, {Eu(6), Eu(6)}, {Eu(5), Eu(5)}};
    EXPECT_FALSE(PolylineTouchesRect(box, away.data(), 4, true));

    const GeoRect bounds = GeoRectOfPoints(around.data(), 5);
    EXPECT_EQ(bounds, (GeoRect{Eu(0), Eu(0), Eu(3), Eu(3)}));
    // Across 180 degrees the bounds take the short way round: from 178 to -179 is three degrees,
    // where plain minimum and maximum would give 358.
    const std::vector<GeoPoint> dateLine{{Eu(179), Eu(0)}, {Eu(-179), Eu(1)}, {Eu(178), Eu(-1)}};
    EXPECT_EQ(GeoRectOfPoints(dateLine.data(), 3), (GeoRect{Eu(178), Eu(-1), Eu(-179), Eu(1)}));

    int crossings = 0;
    // The segment falls from latitude 3 to 0 while staying west of longitude 1, where the box
    // begins. It does not touch, but it is counted as one crossing.
    EXPECT_FALSE(SegmentTouchesRect(box, {Eu(0), Eu(3)}, {Eu(0.5), Eu(0)}, &crossings));
    EXPECT_EQ(crossings, 1);
}

namespace {

RefPtr<CXChartCatalogue> NewDrawer()
{
    // The new object is written straight into the pointer's slot, so the reference that the RefPtr
    // gives back at its end is taken by hand.
    RefPtr<CXChartCatalogue> drawer;
    *drawer.Put() = new CXChartCatalogue();
    drawer->AddRef();
    return drawer;
}

} // namespace

TEST_F(CatalogueOfDatabase, DrawerBuildsByNameAndAreaAndTellsItsCells)
{
    const RefPtr<CXChartCatalogue> drawer = NewDrawer();
    ASSERT_EQ(drawer->BuildFromNames(db.Get(), u"XX5DEMO1;"), S_OK);
    // The mask starts at -1, so the 0 expected below must come from the drawer: a build from names
    // sets no bands.
    std::int32_t count = 0, mask = -1;
    drawer->GetCount(&count);
    drawer->GetBandMask(&mask);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(mask, 0);
    RefPtr<IGeoDatabase> held;
    ASSERT_EQ(drawer->GetDatabase(held.Put()), S_OK);
    EXPECT_EQ(held.Get(), static_cast<IGeoDatabase*>(db.Get()));
    std::string name, text;
    EXPECT_EQ(drawer->GetItemName(0, &name), S_OK);
    EXPECT_EQ(drawer->GetItemText(0, &text), S_OK);
    EXPECT_EQ(name, "XX5DEMO1");
    EXPECT_EQ(text, "XX5DEMO1.000");
    // One past the end is an error for the text, whereas GetItem answers S_FALSE for the same
    // index further down.
    EXPECT_EQ(drawer->GetItemText(1, &text), E_FAIL);
    // The information record carries the box the list holds.
    Variant item = Variant::I4(7);
    // The variant holds a number beforehand, to show that GetItem replaces what it finds.
    ASSERT_EQ(drawer->GetItem(0, &item), S_OK);
    ASSERT_EQ(item.vt, VT_ARRAY | VT_UI1);
    ASSERT_GE(item.parray->data.size(), 16u);
    std::int32_t box[4];
    std::memcpy(box, item.parray->data.data(), 16);
    std::int32_t west = 0, north = 0, east = 0, south = 0;
    ASSERT_EQ(drawer->GetItemRect(0, &west, &north, &east, &south), S_OK);
    // The record has the order west, south, east, north; GetItemRect returns west, north, east,
    // south. The values are put in the record's order before they are compared.
    EXPECT_EQ((std::vector<std::int32_t>(box, box + 4)),
              (std::vector<std::int32_t>{west, south, east, north}));
    EXPECT_EQ(drawer->GetItem(1, &item), S_FALSE);
    // The call past the end has cleared the variant, which serves below as the case of no area.
    EXPECT_TRUE(item.IsEmpty());

    // An area given by reference around the cell; one far away takes nothing and forgets the database.
    const std::int32_t m = Eu(0.1);
    Variant ring = Variant::Array(Area({{west - m, south - m},
                                        {east + m, south - m},
                                        {east + m, north + m},
                                        {west - m, north + m},
                                        {west - m, south - m}}));
    // This refers to the ring without holding it, so the ring has to outlive it.
    const Variant byReference = Variant::RefToVariant(&ring);
    ASSERT_EQ(drawer->BuildForArea(db.Get(), byReference, 0xFF, -1), S_OK);
    drawer->GetBandMask(&mask);
    EXPECT_EQ(mask, 0xFF);
    drawer->GetCount(&count);
    EXPECT_GE(count, 1);
    Variant far = Variant::Array(Area({{Eu(100), Eu(-40)}, {Eu(101), Eu(-41)}}));
    // Finding nothing counts as a failure here and resets the bands and the database. The
    // catalogue class by itself keeps the database in that case.
    EXPECT_EQ(drawer->BuildForArea(db.Get(), far, 0xFF, -1), E_FAIL);
    drawer->GetBandMask(&mask);
    EXPECT_EQ(mask, 0);
    ASSERT_EQ(drawer->GetDatabase(held.Put()), S_OK);
    EXPECT_EQ(held.Get(), nullptr);

    // Wrong kinds of area and no database are refused, each leaving the drawer empty.
    Variant doubles = Variant::Array(SafeArrayCreateVector(VT_R8, 0, 4));
    struct Case {
        const char* what;
        IGeoDatabase* database;
        const Variant* area;
        HRESULT result;
    } cases[] = {
        {"doubles", db.Get(), &doubles, E_FAIL},
        {"no area", db.Get(), &item, E_FAIL},
        {"no database", nullptr, &ring, E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is filled before each case, so the count of 0 afterwards shows that the refused
        // call emptied it.
        ASSERT_EQ(drawer->Build(db.Get(), 0xFF, -1), S_OK);
        EXPECT_EQ(drawer->BuildForArea(c.database, *c.area, 0xFF, -1), c.result);
        drawer->GetCount(&count);
        EXPECT_EQ(count, 0);
    }
    // Emptied with no database: the last build's database and bands are kept.
    ASSERT_EQ(drawer->Build(db.Get(), 0xFF, -1), S_OK);
    // With no database the drawer's Build succeeds and only empties the list, while the
    // catalogue's own Build returns false.
    EXPECT_EQ(drawer->Build(nullptr, 0, -1), S_OK);
    drawer->GetCount(&count);
    drawer->GetBandMask(&mask);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(mask, 0xFF);
    ASSERT_EQ(drawer->GetDatabase(held.Put()), S_OK);
    EXPECT_EQ(held.Get(), static_cast<IGeoDatabase*>(db.Get()));
}

namespace {

constexpr QRgb kOutline = 0xFFFF0000, kLabel = 0xFF0000FF;

// Labels need fonts, and fonts an application; one serves the whole test program.
void EnsureApplication()
{
    // QApplication keeps references to the argument count and array, so they must live as long as
    // it does; hence static.
    static int argc = 1;
    static char name[] = "chartlibrary_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // The platform must be chosen before the application is made. "offscreen" lets the test
        // run without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
}

struct Picture {
    int outline = 0; // outline pixels
    QRect label;     // where label pixels lie; null when none
};

// The drawer's picture of a view of `size` pixels centred at `centre` with the projection's scale.
Picture DrawView(CXChartCatalogue* drawer, IGeoProjection2* projection, GeoPoint centre, std::int32_t scale,
                 QSize size)
{
    // State fills in the scale, and the wanted centre is put in afterwards. The projection stays
    // changed after the call, so each view sets it anew.
    TGeoProjectionInit init = State(scale, 0, 0);
    init.centre = centre;
    EXPECT_EQ(projection->PutInit(&init), S_OK);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        EXPECT_GE(drawer->Draw(&painter, projection, nullptr, 0, 0, size.width(), size.height(), kOutline,
                               kLabel, 0xFF00FF00),
                  0);
    }
    Picture p;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Outlines are matched by their exact colour. Letters have edges blended with the
            // white ground, so a clear excess of blue is enough: half blended, blue 255 against
            // red 128 counts, while a paler 255 against 192 does not.
            const QRgb c = image.pixel(x, y);
            if (c == kOutline)
                ++p.outline;
            else if (c != 0xFFFFFFFF && qBlue(c) > qRed(c) + 100)
                p.label |= QRect(x, y, 1, 1);
        }
    return p;
}

} // namespace

TEST_F(CatalogueOfDatabase, OutlinesCutByTheViewAreLabelledOnlyWhereTheyShowWhole)
{
    EnsureApplication();
    const RefPtr<CXChartCatalogue> drawer = NewDrawer();
    ASSERT_EQ(drawer->BuildFromNames(db.Get(), u"XX4DEMO1;"), S_OK);
    // The views below are placed from the cell's own box, so the test does not depend on where the
    // demo cell lies.
    std::int32_t west = 0, north = 0, east = 0, south = 0;
    ASSERT_EQ(drawer->GetItemRect(0, &west, &north, &east, &south), S_OK);
    const RefPtr<IGeoProjection2> projection = NewProjection();
    const GeoPoint middle{west + (east - west) / 2, south + (north - south) / 2};

    // The scale that shows the cell 200 pixels wide.
    TGeoProjectionInit init = State(100000, 0, 0);
    init.centre = middle;
    ASSERT_EQ(projection->PutInit(&init), S_OK);
    // The cell's width in pixels at scale 100000, measured once; the other scales follow from it.
    const double wide =
        Project(projection.Get(), {east, middle.lat}).x - Project(projection.Get(), {west, middle.lat}).x;
    ASSERT_GT(wide, 0);
    // Width shrinks as the scale number grows: a cell 800 pixels wide at 100000 is 200 wide at
    // 400000.
    const auto scaleFor = [&](double pixels) { return static_cast<std::int32_t>(100000 * wide / pixels); };
    // The point that stands `dx` pixels east and `dy` pixels south of a place at the scale.
    const auto shifted = [&](GeoPoint from, std::int32_t scale, int dx, int dy) {
        // With the projection centred on the place, offsets count from zero there. Its y grows
        // northwards and pixels grow downwards, so dy changes sign.
        TGeoProjectionInit at = State(scale, 0, 0);
        at.centre = from;
        EXPECT_EQ(projection->PutInit(&at), S_OK);
        return Unproject(projection.Get(), TMSPoint{dx, -dy});
    };
    // The height of ten-point text in pixels: 96 dots per inch give 13. It sets the margins
    // expected of a cut label.
    const int labelHeight = std::max(1, QImage(1, 1, QImage::Format_RGB32).logicalDpiY() * 10 / 72);

    // Whole in the view: outlined and named inside its box.
    Picture p = DrawView(drawer.Get(), projection.Get(), middle, scaleFor(200), QSize(400, 300));
    EXPECT_GT(p.outline, 0);
    ASSERT_FALSE(p.label.isNull());
    // A cell 200 pixels wide in the middle of a view of 400 spans the columns 100 to 299.
    EXPECT_TRUE(QRect(100, 0, 200, 300).contains(p.label)) << p.label.x() << "," << p.label.y();

    // Reaching past the top-left corner: the name stays clear of the view's edges.
    const std::int32_t big = scaleFor(300);
    const GeoPoint northWest{west, north};
    // The centre stands 250 pixels east and 200 south of the corner, and the view reaches 200 and
    // 150 from its centre. The corner is therefore 50 pixels outside on both sides, and only the
    // east and south sides show.
    p = DrawView(drawer.Get(), projection.Get(), shifted(northWest, big, 250, 200), big, QSize(400, 300));
    EXPECT_GT(p.outline, 0);
    ASSERT_FALSE(p.label.isNull());
    EXPECT_GE(p.label.left(), labelHeight + 2);
    EXPECT_GE(p.label.top(), labelHeight);

    // The view inside the cell: no outline shows, and so no name.
    p = DrawView(drawer.Get(), projection.Get(), middle, scaleFor(4000), QSize(400, 300));
    // At 4000 pixels wide the cell leaves its sides far outside a view of 400 by 300.
    EXPECT_EQ(p.outline, 0);
    EXPECT_TRUE(p.label.isNull());

    // Cut into its northern and southern sides by a view narrower than the cell: no one place for a name.
    const std::int32_t tall = scaleFor(1200);
    // The cell is 1200 pixels wide and the view 400, so the east and west sides fall outside. The
    // height of 6000 brings in the other two, which do not join within the view.
    p = DrawView(drawer.Get(), projection.Get(), middle, tall, QSize(400, 6000));
    EXPECT_GT(p.outline, 0);
    EXPECT_TRUE(p.label.isNull());

    // Only a sliver of the cell's east side shows at the view's left edge: too narrow for the name.
    const GeoPoint northEast{east, north};
    // The centre is 190 pixels east of the corner and the view reaches 200 west, which leaves 10
    // pixels of the cell. Its north side is in view, 50 pixels below the top edge.
    p = DrawView(drawer.Get(), projection.Get(), shifted(northEast, big, 190, 100), big, QSize(400, 300));
    EXPECT_GT(p.outline, 0);
    EXPECT_TRUE(p.label.isNull());
}

// The chart library's tree line names its dataset by the second word: the cell name, at most 8 characters.
TEST(ChartLibraryListing, TheDatasetKeyComesFromTheSecondWordOfTheLine)
{
    // The cases cover leading blanks, a remark after the name, a short name, a name of nine
    // characters cut to eight, and a line with no second word.
    const struct {
        const char* line;
        const char* cell;
    } kCases[] = {
        {"US5AK5SI.000    US5AK5SI", "US5AK5SI"},
        {"  A.000   XX4DEMO1 (Withdrawn)", "XX4DEMO1"},
        {"AB.000 AB", "AB"},
        {"LONGNAME.000 LONGNAME9", "LONGNAME"},
        {"ALONE.000", ""},
    };
    for (const auto& c : kCases) {
        const GUID key = chartcatalog::KeyOfDisplayText(QString::fromLatin1(c.line));
        // The ninth byte stays zero and ends a name of eight characters. A shorter name ends
        // earlier because the rest of the key is zero.
        char cell[9] = {};
        std::memcpy(cell, reinterpret_cast<const std::uint8_t*>(&key) + 8, 8);
        EXPECT_STREQ(cell, c.cell) << c.line;
        // The first half of the key must be zero, as in the keys the database is asked with.
        EXPECT_EQ(std::memcmp(&key, std::array<std::uint8_t, 8>{}.data(), 8), 0) << c.line;
    }
}

TEST(ChartCatalog, ListingEstimateByProduct)
{
    // The estimates are fixed figures chosen by product name; no database is opened to count
    // charts.
    EXPECT_EQ(chartcatalog::ListingEstimate("World"), 18000);
    EXPECT_EQ(chartcatalog::ListingEstimate("ENC"), 5000);
    EXPECT_EQ(chartcatalog::ListingEstimate("(S57)"), 1000);
}
