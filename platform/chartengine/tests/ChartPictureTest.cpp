// Whole chart pictures from imported cells, drawn as a chart view draws them: colours at known places of
// the demo harbour in day, dusk and night at harbour and approach scales, symbols of hazards and lights,
// viewing groups, a real cell, the empty chart and two pictures drawn at once. Pictures go to the test
// output folder.
#include "platform/chartengine/IGeoDataSet.h"
#include "platform/chartengine/IGeoInfoOverlap.h"
#include "platform/chartengine/IGeoObject.h"
#include "platform/chartengine/IGeoObjectIterator.h"
#include "platform/chartengine/present/S57Codes.h"
#include "platform/chartengine/store/MetricsBlob.h"
#include "platform/chartengine/store/ObjectId.h"

#include "ChartDatabases.h"
#include "ChartPictures.h"
#include "EngineFakes.h"
#include "devtools/demochart/DemoChartPlaces.h"
#include "devtools/testsupport/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <thread>

using namespace chartpic;
using present::S52Colour;
namespace dc = demochart;

namespace {

// Creates the output folder first, since QImage::save does not make missing folders. A failed save
// is reported with EXPECT, so the colour checks that follow in the caller still run.
void Save(const ChartPicture& pic, const QString& name)
{
    const QString dir = testsupport::TestOutputDir();
    QDir().mkpath(dir);
    EXPECT_TRUE(pic.image.save(QDir(dir).filePath(name)));
}

// Centres the view on kStartCentre, which the expectations at the picture's centre rely on. Safety
// and deep depth are not set here, so the expected depth colours rest on the defaults of
// ChartView.
ChartView DemoView(std::int32_t scale, std::int32_t scheme)
{
    ChartView v;
    v.scale = scale;
    v.lon = dc::kStartCentre.lon;
    v.lat = dc::kStartCentre.lat;
    v.scheme = scheme;
    return v;
}

// Every fill colour of areas, for telling symbols from the ground they stand on.
std::vector<QRgb> AreaColours(std::int32_t scheme)
{
    // OtherPixels is given this list as the ground to disregard. A fill missing from it would be
    // counted as part of a symbol, and the checks for wreck and lights could then pass on bare
    // ground.
    std::vector<QRgb> out;
    for (present::ColourToken t : {present::DEPIT, present::DEPVS, present::DEPMS, present::DEPMD,
                                   present::DEPDW, present::LANDA, present::NODTA, present::CHBRN})
        out.push_back(S52Colour(scheme, t));
    return out;
}

// The colours of the no-data backdrop: the fill and its hatching.
std::vector<QRgb> NoDataColours(std::int32_t scheme)
{
    return {S52Colour(scheme, present::NODTA), S52Colour(scheme, present::CHGRD)};
}

void ExpectLayersOfEveryPicture(const ChartPicture& pic)
{
    // Only presence is checked, so the layers may come in another order, more than once or among
    // others. The failure message names the layer that is missing.
    for (std::int32_t layer : {4100, 5100, 8100})
        EXPECT_NE(std::find(pic.layers.begin(), pic.layers.end(), layer), pic.layers.end()) << layer;
}

TEST(ChartPicture, DemoHarbourColoursAndSymbols)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());

    struct Case {
        std::int32_t scale;
        std::int32_t scheme;
        const char* file;
        bool harbourCellShown; // the 1:12,000 cell is drawn (over the approach cell)
    };
    // Two scales in three colour schemes. At 1:20,000 both demo cells contribute to the picture,
    // at 1:60,000 the approach cell alone, and harbourCellShown drives the record checks further
    // down.
    const Case cases[] = {
        {20000, 0, "demo-20000-day.png", true},   {20000, 3, "demo-20000-dusk.png", true},
        {20000, 4, "demo-20000-night.png", true}, {60000, 0, "demo-60000-day.png", false},
        {60000, 3, "demo-60000-dusk.png", false}, {60000, 4, "demo-60000-night.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ChartPicture pic = DrawChart({db.Get()}, DemoView(c.scale, c.scheme));
        Save(pic, c.file);
        EXPECT_EQ(pic.queryDraw, S_OK);
        EXPECT_EQ(pic.play, S_OK);
        ExpectLayersOfEveryPicture(pic);

        // Sets the alpha byte, so an expected value is a fully opaque pixel and reads like one in
        // the hexadecimal failure message.
        const auto colour = [&](present::ColourToken t) { return S52Colour(c.scheme, t) | 0xFF000000u; };
        struct Place {
            dc::GeoPoint at;
            present::ColourToken expected;
            const char* what;
            bool approachScale; // checked at 1:60,000 too (the town's name covers the town there)
        };
        const Place places[] = {
            {dc::kIslandLand, present::LANDA, "island", true},
            {dc::kTownLand, present::CHBRN, "built-up area of the town", false},
            {dc::kHarbourDeepWater, present::DEPDW, "deep water in the harbour cell", true},
            {dc::kShallowWater, present::DEPMS, "bank inside the safety contour", true},
            {dc::kStartCentre, present::DEPMD, "fairway between safety and deep contour", true},
        };
        for (const Place& p : places) {
            // A place that falls outside the image is skipped without a message, because the same
            // list serves both scales. Reading its pixel would go beyond the picture.
            const QPoint px = pic.Pixel(p.at.lon, p.at.lat);
            if (!pic.image.rect().contains(px) || (c.scale == 60000 && !p.approachScale))
                continue;
            EXPECT_TRUE(SameColour(pic.At(p.at.lon, p.at.lat), colour(p.expected)))
                << p.what << " at " << px.x() << "," << px.y() << ": " << std::hex
                << pic.At(p.at.lon, p.at.lat) << " expected " << colour(p.expected);
        }
        // Checked at the small scale alone and without a bounds test, so kApproachDeepWater has to
        // lie within the picture at 1:60,000.
        if (c.scale == 60000) {
            EXPECT_TRUE(SameColour(pic.At(dc::kApproachDeepWater.lon, dc::kApproachDeepWater.lat),
                                   colour(present::DEPDW)));
        }

        // The wreck and the lights leave marks that are no area colour around their positions.
        const std::vector<QRgb> ground = AreaColours(c.scheme);
        // Asks for at least ten pixels of a colour outside the ground list within a reach of 12
        // pixels. A count is used rather than a certain colour, so the check holds in each of the
        // three schemes and does not depend on the symbol's exact shape.
        for (const dc::GeoPoint& at : {dc::kWreck, dc::kIslandLight, dc::kSectorLight}) {
            const QPoint px = pic.Pixel(at.lon, at.lat);
            EXPECT_GE(OtherPixels(pic.image, px, 12, ground), 10) << at.lon << " " << at.lat;
        }

        // The picture record: the datasets drawn, the one shown at the centre, no overlapping data.
        std::int32_t count = 0;
        // The picture record tells databases apart by their IUnknown pointer. COM guarantees that
        // asking one object for IID_IUnknown gives the same pointer each time, which other
        // interface pointers do not promise. The reference taken here is given back at the end of
        // the loop body.
        IUnknown* identity = nullptr;
        ASSERT_EQ(db->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
        EXPECT_EQ(pic.info->GetDataSetCount(identity, &count), S_OK);
        // At 1:20,000 the approach cell is still counted beneath the harbour cell, hence 2 and not
        // 1.
        EXPECT_EQ(count, c.harbourCellShown ? 2 : 1);
        GUID at;
        EXPECT_EQ(pic.info->GetDataSetAt(identity, 960, 540, &at), S_OK);
        EXPECT_EQ(ce::CellNameOf(at), c.harbourCellShown ? dc::kHarbourCellName : dc::kApproachCellName);
        // This position is covered by the approach cell but not by the harbour cell, so the answer
        // must be the approach cell even when the harbour cell is shown at the centre. It may be
        // off the picture at the larger scale, hence the bounds test.
        const QPoint approachOnly = pic.Pixel(dc::kApproachDeepWater.lon, dc::kApproachDeepWater.lat);
        if (pic.image.rect().contains(approachOnly)) {
            EXPECT_EQ(pic.info->GetDataSetAt(identity, approachOnly.x(), approachOnly.y(), &at), S_OK);
            EXPECT_EQ(ce::CellNameOf(at), dc::kApproachCellName);
        }
        // Starts at -1 so that a call which returns S_OK without writing the output cannot pass
        // for "no overlap".
        std::int32_t overlap = -1;
        RefPtr<IGeoInfoOverlap> overlapIface = pic.info.As<IGeoInfoOverlap>();
        ASSERT_TRUE(overlapIface);
        EXPECT_EQ(overlapIface->GetOverlap(&overlap), S_OK);
        EXPECT_EQ(overlap, 0);
        Variant contour;
        EXPECT_EQ(pic.info->GetValue(identity, ce::MakeDatasetKey(dc::kApproachCellName),
                                     kGeoInfoSafetyContour, &contour),
                  S_OK);
        EXPECT_EQ(contour.ToDouble(), 10.0);
        identity->Release();
    }
}

TEST(ChartPicture, SwitchedOffViewingGroupsAreNotDrawn)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    const std::vector<QRgb> ground = AreaColours(0);
    ChartView v = DemoView(20000, 0);
    const ChartPicture all = DrawChart({db.Get()}, v);
    // Only the switched-off group differs between the two views, so the pixel computed from the
    // first picture is valid for the second as well.
    v.groupsOff = {27070}; // lights
    const ChartPicture noLights = DrawChart({db.Get()}, v);
    const QPoint light = all.Pixel(dc::kIslandLight.lon, dc::kIslandLight.lat);
    // The full picture must show the light first. The next comparison asks for fewer foreign
    // pixels rather than none, as marks of other groups may remain near the light.
    EXPECT_GE(OtherPixels(all.image, light, 12, ground), 10);
    EXPECT_LT(OtherPixels(noLights.image, light, 12, ground), OtherPixels(all.image, light, 12, ground));

    // Every group off: the coverage is still recorded, nothing else is drawn over the backdrop.
    v.groupsOff.clear();
    // The single group was cleared before, so this switch alone has to suppress the drawing.
    v.allGroupsOff = true;
    const ChartPicture none = DrawChart({db.Get()}, v);
    Save(none, "demo-groups-off.png");
    // The radius of 1000 exceeds the distances from the centre pixel (960, 540) to the left and
    // upper edges, so the search spans the picture and not just its middle.
    EXPECT_EQ(OtherPixels(none.image, none.image.rect().center(), 1000, NoDataColours(0)), 0);
    std::int32_t count = 0;
    EXPECT_EQ(none.info->GetDatabaseCount(&count), S_OK);
    EXPECT_EQ(count, 1);
}

TEST(ChartPicture, EmptyDatabaseDrawsTheBackdropAndEveryLayer)
{
    // A database that opens but holds no cells, as opposed to the next case, where the list of
    // databases itself is empty.
    chartdb::TestDatabase db("Empty", {});
    ASSERT_TRUE(db.Get());
    const ChartPicture pic = DrawChart({db.Get()}, DemoView(20000, 0));
    Save(pic, "empty-chart.png");
    EXPECT_EQ(pic.queryDraw, S_OK);
    EXPECT_EQ(pic.play, S_OK);
    ExpectLayersOfEveryPicture(pic);
    // Nothing but the no-data colour and its hatching.
    EXPECT_EQ(OtherPixels(pic.image, pic.image.rect().center(), 1000, NoDataColours(0)), 0);
    std::int32_t count = -1;
    EXPECT_EQ(pic.info->GetDatabaseCount(&count), S_OK);
    // With no cells there is no coverage to record, so the database does not count. With all
    // groups off but cells present the same call gives 1.
    EXPECT_EQ(count, 0);
}

TEST(ChartPicture, NoDatabaseStillReportsEveryLayer)
{
    const ChartPicture pic = DrawChart({}, DemoView(20000, 0));
    // Without a database nothing is queried, yet playing must succeed and report the layers, so
    // they cannot depend on a query having run.
    EXPECT_EQ(pic.queries, 0);
    EXPECT_EQ(pic.play, S_OK);
    ExpectLayersOfEveryPicture(pic);
}

TEST(ChartPicture, TwoPicturesAtOnceEqualTheSameDrawnAlone)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    const ChartView a = DemoView(20000, 0);
    // The second view differs in scale, colour scheme and rotation, so state shared between two
    // drawings would show as a difference from the picture drawn alone.
    ChartView b = DemoView(60000, 4);
    b.rotation = 30.0;
    const ChartPicture aloneA = DrawChart({db.Get()}, a);
    const ChartPicture aloneB = DrawChart({db.Get()}, b);
    Save(aloneB, "demo-60000-night-rotated.png");
    // Repeated because the interleaving of the threads varies from round to round. Each thread
    // writes its own array element and both are joined before the images are read, so no lock is
    // needed here.
    for (int round = 0; round < 3; ++round) {
        ChartPicture together[2];
        std::thread first([&] { together[0] = DrawChart({db.Get()}, a); });
        std::thread second([&] { together[1] = DrawChart({db.Get()}, b); });
        first.join();
        second.join();
        EXPECT_EQ(together[0].image, aloneA.image);
        EXPECT_EQ(together[1].image, aloneB.image);
    }
}

TEST(ChartPicture, DrawObjectPaintsOneObject)
{
    chartdb::TestDatabase db("Demo", chartdb::DemoCells());
    ASSERT_TRUE(db.Get());
    // Declared outside the block on purpose: dataset and iterator are released at its end, and the
    // object must stay usable without them.
    RefPtr<IGeoObject> wreck;
    {
        RefPtr<IGeoDataSet> ds;
        ASSERT_EQ(db->OpenDataSet(ce::MakeDatasetKey(dc::kHarbourCellName), ds.Put()), S_OK);
        RefPtr<IGeoObjectIterator> it;
        ASSERT_EQ(ds->GetObjectIterator(present::s57::WRECKS, 0, it.Put()), S_OK);
        // Takes the first wreck the iterator yields. The projection is centred on kWreck, so the
        // cell's first wreck has to be that one for the symbol to land in the middle.
        ASSERT_EQ(it->Next(1, wreck.Put(), nullptr), S_OK);
    }
    RefPtr<IGeoPresentationSet> set = testpresentation::NewPresentationSet();
    RefPtr<IGeoPresentationLibrary> library;
    RefPtr<IGeoDraw> drawer;
    ASSERT_EQ(set->LoadLibrary(nullptr, "S52", nullptr, library.Put()), S_OK);
    ASSERT_EQ(set->GetDrawer(drawer.Put()), S_OK);
    RefPtr<IGeoProjection2> projection = NewProjection();
    const TGeoProjectionInit init = State(20000, dc::kWreck.lon, dc::kWreck.lat);
    ASSERT_EQ(projection->PutInit(&init), S_OK);
    // The image is 200 x 120 and the context spans -100 to 100 and 60 to -60, so one logical unit
    // is one pixel, y points up and the origin falls on pixel (100, 60).
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    GeoDrawContext context;
    context.device = &painter;
    context.image = &image;
    context.left = -100;
    context.top = 60;
    context.right = 100;
    context.bottom = -60;
    context.drawer = drawer.Get();
    context.projection = projection.Get();

    EXPECT_EQ(library->DrawObject(wreck.Get(), &context, nullptr), S_OK);
    // Has the class of a wreck but no geometry, so the refusal comes from the missing geometry and
    // not from an unknown class.
    RefPtr<StubGeoObject> stub = MakeComObject<StubGeoObject>(present::s57::WRECKS);
    EXPECT_EQ(library->DrawObject(stub.Get(), &context, nullptr), E_INVALIDARG); // no geometry
    EXPECT_EQ(library->DrawObject(nullptr, &context, nullptr), E_INVALIDARG);
    EXPECT_EQ(library->DrawObject(wreck.Get(), nullptr, nullptr), E_POINTER);
    // Painting happens here, after the refused calls, so the pixel checks below also show that
    // those calls left no marks at the places examined.
    ASSERT_EQ(drawer->Play(&context, nullptr), S_OK);
    drawer->End();
    painter.end();
    // The wreck's symbol at the centre, nothing else anywhere.
    const std::vector<QRgb> white = {qRgb(255, 255, 255)};
    EXPECT_GE(OtherPixels(image, QPoint(100, 60), 12, white), 10);
    EXPECT_EQ(OtherPixels(image, QPoint(20, 20), 15, white), 0);
}

// ---- a real cell ----

// Points well inside areas of one class (and a depth range) of the dataset, on a grid over each area.
std::vector<GeoPoint> InsidePoints(IGeoDatabase2* db, const char* cell, std::int32_t objl,
                                   const std::function<bool(IGeoObject*)>& accept, const GeoRect& window)
{
    std::vector<GeoPoint> out;
    RefPtr<IGeoDataSet> ds;
    // A cell that cannot be opened gives an empty list, which the caller turns into a failure by
    // asking for at least five points.
    if (FAILED(db->OpenDataSet(ce::MakeDatasetKey(cell), ds.Put())))
        return out;
    RefPtr<IGeoObjectIterator> it;
    EXPECT_EQ(ds->GetObjectIterator(objl, 0, it.Put()), S_OK);
    RefPtr<IGeoObject> o;
    while (it->Next(1, o.Put(), nullptr) == S_OK) {
        std::int32_t type = 0;
        o->GetGeometryType(&type);
        if (type != kGeoMetricsArea || !accept(o.Get()))
            continue;
        // The caller owns the array. It is destroyed before the result of decoding is looked at,
        // so both outcomes free it, and the decoded geometry must therefore not point into it.
        SAFEARRAY* blob = nullptr;
        if (o->GetMetricsBlob(&blob) != S_OK || !blob)
            continue;
        ce::MetricsGeometry g;
        const bool ok = ce::DecodeMetrics(blob->data.data(), blob->data.size(), &g);
        SafeArrayDestroy(blob);
        if (!ok)
            continue;
        ce::CoveragePolygon polygon;
        for (const auto& face : g.faces)
            for (const auto& ring : face.rings) {
                std::vector<GeoPoint> points;
                for (const auto& e : ring.edges) {
                    // An edge is stored in one direction and flagged when the ring runs along it
                    // the other way. Stored points A, B, C then have to be added as C, B, A, or
                    // the outline would jump back and forth.
                    if (e.word & kEdgeReversed)
                        points.insert(points.end(), e.points.rbegin(), e.points.rend());
                    else
                        points.insert(points.end(), e.points.begin(), e.points.end());
                }
                polygon.push_back(points);
            }
        GeoRect box;
        if (!ce::GeometryBounds(g, &box))
            continue;
        // A grid of 12 x 12 over the area; points whose neighbourhood (~30 m) lies inside.
        const std::int32_t margin = deg2nrm(0.0003);
        // Starting at 1 and ending at 11 leaves out the edges of the box and gives up to 121
        // candidates for each area.
        for (int i = 1; i < 12; ++i)
            for (int j = 1; j < 12; ++j) {
                // Widened to 64 bits because the difference of two coordinates, multiplied by up
                // to 11, can exceed 32 bits. For a box from 0 to 1200 the steps are 100, 200 and
                // so on to 1100.
                const GeoPoint p{
                    box.west + static_cast<std::int32_t>((std::int64_t(box.east) - box.west) * i / 12),
                    box.south + static_cast<std::int32_t>((std::int64_t(box.north) - box.south) * j / 12)};
                const GeoRect near{p.lon - margin, p.lat - margin, p.lon + margin, p.lat + margin};
                if (cross__GeoPoint_GeoRect(&p, &window) && ce::PolygonContainsRect(polygon, near))
                    out.push_back(p);
            }
    }
    return out;
}

TEST(ChartPicture, RealHarbourCell)
{
    CORVI_REQUIRE_SHARED(harbour, "enc/US5AK5SI_ENC_ROOT");
    CORVI_REQUIRE_SHARED(approach, "enc/US4AK4PH_ENC_ROOT");
    chartdb::TestDatabase db("Homer", {harbour, approach});
    ASSERT_TRUE(db.Get());
    ChartView v;
    // Safety and deep depth are both set to 10 below, so no band remains between them and water of
    // 10 m or more has the single colour DEPDW that the depth check expects.
    v.scale = 20000;
    v.lon = -151.425;
    v.lat = 59.5875;
    v.safety = 10.0;
    v.deep = 10.0;
    const ChartPicture pic = DrawChart({db.Get()}, v);
    Save(pic, "US5AK5SI-20000-day.png");
    EXPECT_EQ(pic.queryDraw, S_OK);
    ExpectLayersOfEveryPicture(pic);

    GeoRect window;
    // Somewhat smaller than the picture, whose centre is at pixel (960, 540), so the sampled
    // points keep clear of its edges.
    TMSRect all{-900, 500, 900, -500};
    ASSERT_EQ(pic.projection->ProjRectToGeo(&all, &window, 1), S_OK);
    // A missing or unreadable depth becomes -1, which fails the test for 10 or more and leaves the
    // area out.
    const auto drval1 = [](IGeoObject* o) {
        RefPtr<IGeoAttribute> a;
        Variant value;
        if (FAILED(o->GetAttribute(present::s57::DRVAL1, a.Put())) || FAILED(a->GetValue(&value)))
            return -1.0;
        return value.ToDouble(-1.0);
    };
    struct Check {
        std::int32_t objl;
        std::function<bool(IGeoObject*)> accept;
        present::ColourToken colour;
    };
    const Check checks[] = {
        {present::s57::LNDARE, [](IGeoObject*) { return true; }, present::LANDA},
        {present::s57::DEPARE, [&](IGeoObject* o) { return drval1(o) >= 10.0; }, present::DEPDW},
    };
    for (const Check& c : checks) {
        const std::vector<GeoPoint> points = InsidePoints(db.Get(), "US5AK5SI", c.objl, c.accept, window);
        // Guards the share computed below: with no points, 0 of 0 would satisfy it.
        ASSERT_GE(points.size(), 5u) << c.objl;
        // Counts hits for a required share of 70 percent, compared in whole numbers: of 10 points
        // 7 are enough, as 7 * 10 reaches 10 * 7, while 6 are not.
        int matching = 0;
        for (const GeoPoint& p : points)
            matching += SameColour(pic.At(nrm2deg(p.lon), nrm2deg(p.lat)), S52Colour(0, c.colour)) ? 1 : 0;
        // Soundings, texts and symbols stand on some of the places.
        EXPECT_GE(matching * 10, static_cast<int>(points.size()) * 7)
            << c.objl << ": " << matching << " of " << points.size();
    }
}

} // namespace
